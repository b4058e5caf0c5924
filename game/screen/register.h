#pragma once
// Registers the game screen's behaviours so that scenes and templates can
// name them: the controller of the tool bar, the camera's pan, zoom and
// animal taps, the canvas fit, Escape as back, and the motion helper.

namespace engine {
class ComponentRegistry;
}

namespace town {

void registerScreenComponents(engine::ComponentRegistry& registry);

}  // namespace town
