/*
 * Registers the five road and water tile behaviours in the context's component registry, unless
 * the first-install check turns the call down.
 */
#include "game/tiles/install.h"

#include "engine/core/context.h"
#include "engine/core/install_once.h"
#include "game/tiles/road_sprite_change.h"
#include "game/tiles/road_tree_sprite_change.h"
#include "game/tiles/road_unit_sprite_change.h"
#include "game/tiles/water_sprite_change.h"
#include "game/tiles/water_trigger.h"

namespace town::tiles {

void install(engine::Context& context) {
    // The check comes ahead of the adds, so a refused call changes nothing in the registry.
    if (!engine::firstInstall(context, "game/tiles")) return;
    context.registry().add<RoadSpriteChange>();
    context.registry().add<RoadTreeSpriteChange>();
    context.registry().add<RoadUnitSpriteChange>();
    context.registry().add<WaterSpriteChange>();
    context.registry().add<WaterTrigger>();
}

}  // namespace town::tiles
