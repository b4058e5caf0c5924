/*
 * Makes the map's seven behaviours known to a context's registry, under a guard keyed "game/map"
 * that ends the call before the first add when the map is already installed.
 */
#include "game/map/install.h"

#include "engine/core/context.h"
#include "engine/core/install_once.h"
#include "game/map/buy_unit.h"
#include "game/map/fusion.h"
#include "game/map/fusion_back.h"
#include "game/map/game_pos_unit.h"
#include "game/map/game_unit.h"
#include "game/map/jianzhu_unit.h"
#include "game/map/set_game_unit.h"

namespace town::map {

void install(engine::Context& context) {
    // Must stay ahead of the adds, so that a repeated install leaves the registry as it is.
    if (!engine::firstInstall(context, "game/map")) return;
    context.registry().add<SetGameUnit>();
    context.registry().add<GamePosUnit>();
    context.registry().add<GameUnit>();
    context.registry().add<Fusion>();
    context.registry().add<FusionBack>();
    context.registry().add<JianzhuUnit>();
    context.registry().add<BuyUnit>();
}

}  // namespace town::map
