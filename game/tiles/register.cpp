/*
 * Adds the five road and water tile behaviours to a registry, given either directly or through a
 * context.
 */
#include "game/tiles/register.h"

#include "engine/core/context.h"
#include "engine/core/registry.h"
#include "game/tiles/road_sprite_change.h"
#include "game/tiles/road_tree_sprite_change.h"
#include "game/tiles/road_unit_sprite_change.h"
#include "game/tiles/water_sprite_change.h"
#include "game/tiles/water_trigger.h"

namespace town {

void registerTilesComponents(engine::ComponentRegistry& registry) {
    registry.add<RoadSpriteChange>();
    registry.add<RoadTreeSpriteChange>();
    registry.add<RoadUnitSpriteChange>();
    registry.add<WaterSpriteChange>();
    registry.add<WaterTrigger>();
}

// Has no list of its own, so a behaviour added to the function above reaches this path too.
void installTiles(engine::Context& context) { registerTilesComponents(context.registry()); }

}  // namespace town
