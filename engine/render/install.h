#pragma once
// The render module in a context: the component types templates can name
// (Camera, SpriteRenderer) and the render step of the frame, which draws
// through the context's RenderSystem once attachRenderBackend
// (render_system.h) has made one; until then frames draw nothing.

namespace engine {
class Context;
}

namespace engine::render {

void install(Context& context);

}  // namespace engine::render
