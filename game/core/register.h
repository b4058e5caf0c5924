#pragma once
// Registers the game core's behaviours so that scenes and templates can
// name them (the thumbnail taker).

namespace engine {
class ComponentRegistry;
}

namespace town {

void registerCoreComponents(engine::ComponentRegistry& registry);

}  // namespace town
