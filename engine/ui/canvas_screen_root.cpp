/*
 * Answers for order, placement and camera by looking up the canvas on the same object at each
 * call, so nothing is cached; without a canvas the answers are 0, a default transform and null.
 */
#include "engine/ui/canvas_screen_root.h"

#include "engine/core/object.h"
#include "engine/ui/canvas.h"

namespace engine {

int CanvasScreenRoot::sortOrder() const {
    const Canvas* canvas = object().getComponent<Canvas>();
    return canvas ? canvas->sortingOrder : 0;
}

Affine2 CanvasScreenRoot::toScreen() const {
    const Canvas* canvas = object().getComponent<Canvas>();
    if (!canvas) return {};
    return canvas->canvasToScreen().value_or(Affine2{});
}

Camera* CanvasScreenRoot::camera() const {
    const Canvas* canvas = object().getComponent<Canvas>();
    return canvas ? canvas->drawingCamera() : nullptr;
}

}  // namespace engine
