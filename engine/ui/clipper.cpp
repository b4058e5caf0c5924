/*
 * Pushes the rectangle's screen bounds as a clip before the children draw and pops it after them.
 * pushed_ remembers the push, so the pop matches it even if the clipper is switched off in
 * between.
 */
#include "engine/ui/clipper.h"

#include "engine/core/object.h"
#include "engine/ui/ui_geometry.h"

namespace engine {

void Clipper::beginChildren(Painter& painter, const Affine2& objectToScreen) {
    pushed_ = false;
    if (!isActiveAndEnabled()) return;
    painter.pushClip(screenBounds(objectToScreen, transform().localRect()));
    pushed_ = true;
}

void Clipper::endChildren(Painter& painter) {
    if (!pushed_) return;
    painter.popClip();
    pushed_ = false;
}

bool Clipper::allows(Vec2 localPoint) const { return transform().localRect().contains(localPoint); }

}  // namespace engine
