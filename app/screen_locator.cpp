/*
 * Locates an object by trying its canvas mapping first and the main camera second.
 */
#include "app/screen_locator.h"

#include "engine/core/context.h"
#include "engine/core/object.h"
#include "engine/render/camera.h"
#include "engine/ui/ui_geometry.h"

namespace app {

std::optional<engine::Rect> uiScreenRect(const engine::Object& object) {
    if (!object.transform().isRect()) return std::nullopt;
    // A rect transform without a canvas mapping yields none, so objectCentreOnScreen then falls
    // back to the camera.
    const auto toScreen = engine::uiObjectToScreen(object);
    if (!toScreen) return std::nullopt;
    return engine::screenBounds(*toScreen, object.transform().localRect());
}

ScreenPoint objectCentreOnScreen(engine::Object& object) {
    if (auto rect = uiScreenRect(object)) return {rect->center(), {}};
    engine::Camera* camera = engine::Camera::main(object.context());
    if (!camera) return {std::nullopt, "no camera shows it and it is not under a canvas"};
    // Nothing here clips the projection, so the point may lie outside the window.
    const engine::Vec3 screen = camera->worldToScreenPoint(object.transform().position());
    return {screen.xy(), {}};
}

}  // namespace app
