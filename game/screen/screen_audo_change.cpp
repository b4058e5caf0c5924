/*
 * Chooses whether a canvas scaler fits width or height by comparing two width-to-height ratios:
 * start computes the reference ratio once, and update calls fit again when the screen size differs
 * from the one last fitted.
 */
#include "game/screen/screen_audo_change.h"

#include "engine/core/context.h"
#include "engine/core/object.h"
#include "engine/ui/screen_info.h"

namespace town {

void ScreenAudoChange::visitFields(engine::FieldVisitor& v) {
    v.visit("canvas", canvas);
    v.visit("screen", screen);
    v.visit("rescreen", rescreen);
    v.visit("oldscreen", oldscreen);
}

void ScreenAudoChange::start() {
    canvas = object().getComponent<engine::CanvasScaler>();
    engine::CanvasScaler* scaler = canvas.get();
    if (!scaler) {
        context().log().error("ScreenAudoChange on " + object().name() +
                              " has no canvas scaler: the canvas keeps its fit");
        return;
    }
    const engine::Vec2 reference = scaler->referenceResolution;
    screen = reference.y > 0 ? reference.x / reference.y : 0;
    fit();
}

void ScreenAudoChange::update() {
    if (!canvas) return;
    const engine::Vec2 size = engine::ScreenInfo::current(context());
    if (size.x != oldscreen.x || size.y != oldscreen.y) fit();
}

void ScreenAudoChange::fit() {
    // Used below without a test, so callers must have found a scaler first, as start and update
    // do.
    engine::CanvasScaler* scaler = canvas.get();
    const engine::Vec2 size = engine::ScreenInfo::current(context());
    rescreen = size.y > 0 ? size.x / size.y : 0;
    // For a 1920 by 1080 reference, a 2400 by 1080 screen gives 2.22 against 1.78, hence 1, the
    // height.
    scaler->matchWidthOrHeight = rescreen > screen ? 1.0f : 0.0f;
    oldscreen = size;
}

}  // namespace town
