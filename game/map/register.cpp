/*
 * Adds the same seven behaviours as town::map::install, but straight to a given registry and
 * without a guard; the two lists are separate, so a new behaviour has to be entered in each.
 */
#include "game/map/register.h"

#include "engine/core/registry.h"
#include "game/map/buy_unit.h"
#include "game/map/fusion.h"
#include "game/map/fusion_back.h"
#include "game/map/game_pos_unit.h"
#include "game/map/game_unit.h"
#include "game/map/jianzhu_unit.h"
#include "game/map/set_game_unit.h"

namespace town {

void registerMapComponents(engine::ComponentRegistry& registry) {
    registry.add<SetGameUnit>();
    registry.add<GamePosUnit>();
    registry.add<GameUnit>();
    registry.add<Fusion>();
    registry.add<FusionBack>();
    registry.add<JianzhuUnit>();
    registry.add<BuyUnit>();
}

}  // namespace town
