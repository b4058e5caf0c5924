/*
 * Decides whether a graphic is drawn and in what colour, then leaves the painting to drawGraphic.
 * Canvases and groups are found by walking up the parents at each call, so moving the object or
 * changing a group takes effect without any notice to the graphic.
 */
#include "engine/ui/graphic.h"

#include "engine/core/object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/mask.h"

namespace engine {

Color multiply(const Color& a, const Color& b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

void Graphic::visitFields(FieldVisitor& v) {
    v.visit("color", color);
    v.visit("raycastTarget", raycastTarget);
}

Canvas* Graphic::canvas() const {
    Canvas* root = nullptr;
    for (Object* o = &object(); o; o = o->parent()) {
        // The walk goes on past the first canvas found, so with nested canvases the outermost one
        // wins.
        if (Canvas* c = o->getComponent<Canvas>()) root = c;
    }
    return root;
}

bool Graphic::insideEnabledCanvas() const {
    bool found = false;
    for (const Object* o = &object(); o; o = o->parent()) {
        const Canvas* c = o->getComponent<Canvas>();
        if (!c) continue;
        // One disabled canvas above is enough to hide the graphic, even when a nearer one is
        // enabled.
        if (!c->enabled()) return false;
        found = true;
    }
    return found;
}

Color Graphic::drawColor() const {
    Color c = multiply(color, tint_);
    for (const Object* o = &object(); o; o = o->parent()) {
        if (const CanvasGroup* g = o->getComponent<CanvasGroup>(); g && g->enabled()) {
            // Two groups of alpha 0.5 above an opaque, untinted graphic leave it at 0.25.
            c.a *= g->alpha;
        }
    }
    return c;
}

bool Graphic::hitTest(Vec2 localPoint) const {
    return transform().localRect().contains(localPoint);
}

void Graphic::draw(Painter& painter, const Affine2& objectToScreen) {
    if (!insideEnabledCanvas()) return;
    if (const Mask* mask = object().getComponent<Mask>();
        mask && mask->enabled() && !mask->showMaskGraphic) {
        return;
    }
    const Color c = drawColor();
    if (c.a <= 0) return;
    drawGraphic(painter, objectToScreen, c);
}

}  // namespace engine
