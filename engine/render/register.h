#pragma once
// The render module's entry points: its components by the names templates
// use, and the render step of the frame.

namespace engine {

class ComponentRegistry;
class Context;
class RenderBackend;
class RenderSystem;

void registerRenderComponents(ComponentRegistry& registry);

// Registers the components and installs the render step (a RenderSystem
// single and the frame's render hook) drawing through `backend`, which must
// outlive the context's frames. Installing again switches to the new backend.
RenderSystem& installRender(Context& context, RenderBackend& backend);

}  // namespace engine
