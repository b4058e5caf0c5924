#pragma once
// Registers the collection book's behaviours so that its canvas template can
// name them (the manager, the tabs, the pages and the entry buttons).

namespace engine {
class ComponentRegistry;
}

namespace town {

void registerBookComponents(engine::ComponentRegistry& registry);

}  // namespace town
