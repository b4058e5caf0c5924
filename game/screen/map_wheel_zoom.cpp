/*
 * Turns the mouse wheel into camera zoom while GameManager's ispc() holds, using the size limits
 * MapMove defines for the pinch.
 */
#include "game/screen/map_wheel_zoom.h"

#include <algorithm>

#include "engine/core/context.h"
#include "engine/core/object.h"
#include "engine/input/input.h"
#include "game/core/game_manager.h"
#include "game/screen/map_move.h"

namespace town {

void MapWheelZoom::start() { camera = object().getComponent<engine::Camera>(); }

void MapWheelZoom::update() {
    engine::Camera* lens = camera.get();
    const float wheel = context().single<engine::Input>().mouseWheel();
    if (!lens || wheel == 0 || !GameManager::Of(context()).ispc()) return;
    const float s = lens->orthographicSize;
    const float wanted = s - wheel * kUnitsPerNotch;
    // Only the limit ahead clamps: one notch in from 2.3 wants 1.8 and stops at 2, while from 12
    // it gives 11.5.
    if (wheel > 0 && s > MapMove::kMinSize) {
        lens->orthographicSize = std::max(wanted, MapMove::kMinSize);
    } else if (wheel < 0 && s < MapMove::kMaxSize) {
        lens->orthographicSize = std::min(wanted, MapMove::kMaxSize);
    }
}

}  // namespace town
