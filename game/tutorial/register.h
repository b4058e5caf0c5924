#pragma once
// Registers the tutorial's behaviours so that its overlay template can name
// them (the tutorial and the pulse of its markers).

namespace engine {
class ComponentRegistry;
}

namespace town {

void registerTutorialComponents(engine::ComponentRegistry& registry);

}  // namespace town
