#pragma once
// The scenes subsystem's entry points: its behaviours by the names scenes
// give them (the intro, the start screen, the map list and its buttons),
// and its start-up hook (the splash skip).

namespace engine {
class ComponentRegistry;
class Context;
}  // namespace engine

namespace town {

void registerScenesComponents(engine::ComponentRegistry& registry);
// Adds the splash skip to the context's start-up hooks.
void installScenes(engine::Context& context);

}  // namespace town
