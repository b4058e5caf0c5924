#pragma once
// The UI module's entry points: its components by the names templates use,
// and the UI's place in the frame.

namespace engine {

class ComponentRegistry;
class Context;
class EventSystem;

void registerUiComponents(ComponentRegistry& registry);

// Registers the components, makes the EventSystem a context single, and
// hooks the UI into the frame: layout and pointer events in the UI event
// stage, layout again first thing in the render stage.
EventSystem& installUi(Context& context);

}  // namespace engine
