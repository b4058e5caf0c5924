/*
 * Passes the game screen's seven behaviour types to the given registry. It keeps no record of
 * earlier calls, so each call hands all seven to add again.
 */
#include "game/screen/register.h"

#include "engine/core/registry.h"
#include "game/screen/escape_back.h"
#include "game/screen/game_ui_controller.h"
#include "game/screen/map_move.h"
#include "game/screen/map_wheel_zoom.h"
#include "game/screen/ray_camera.h"
#include "game/screen/screen_audo_change.h"
#include "game/screen/unit_manager.h"

namespace town {

void registerScreenComponents(engine::ComponentRegistry& registry) {
    registry.add<GameUIController>();
    registry.add<MapMove>();
    registry.add<MapWheelZoom>();
    registry.add<RayCamera>();
    registry.add<ScreenAudoChange>();
    registry.add<EscapeBack>();
    registry.add<UnitManager>();
}

}  // namespace town
