/*
 * Adds the game screen's seven behaviours to the context's component registry, behind a
 * first-install guard keyed by a name.
 */
#include "game/screen/install.h"

#include "engine/core/context.h"
#include "engine/core/install_once.h"
#include "game/core/unit_manager.h"
#include "game/screen/escape_back.h"
#include "game/screen/game_ui_controller.h"
#include "game/screen/map_move.h"
#include "game/screen/map_wheel_zoom.h"
#include "game/screen/ray_camera.h"
#include "game/screen/screen_audo_change.h"

namespace town::screen {

void install(engine::Context& context) {
    // The guard must come before the first add: when it answers false, the call leaves the
    // registry as it is.
    if (!engine::firstInstall(context, "game/screen")) return;
    context.registry().add<GameUIController>();
    context.registry().add<MapMove>();
    context.registry().add<MapWheelZoom>();
    context.registry().add<RayCamera>();
    context.registry().add<ScreenAudoChange>();
    context.registry().add<EscapeBack>();
    context.registry().add<UnitManager>();
}

}  // namespace town::screen
