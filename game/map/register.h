#pragma once
// Registers the map subsystem's behaviours so that scenes and templates can
// name them: the two grids, the cell record, fusion and splitting, the
// palette buttons and the effect timer.

namespace engine {
class ComponentRegistry;
}

namespace town {

void registerMapComponents(engine::ComponentRegistry& registry);

}  // namespace town
