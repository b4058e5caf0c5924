#include "engine/ui/button.h"

#include "engine/core/object.h"
#include "engine/ui/canvas_group.h"

namespace engine {

void Button::visitFields(FieldVisitor& v) {
    v.visit("interactable", interactable);
    v.visit("targetGraphic", targetGraphic);
    v.visit("normalColor", normalColor);
    v.visit("pressedColor", pressedColor);
    v.visit("disabledColor", disabledColor);
}

void Button::awake() {
    if (!targetGraphic) targetGraphic = object().getComponent<Graphic>();
}

void Button::onEnable() { applyTint(); }

// A disabled button leaves its graphic untinted, as if it were not there.
void Button::onDisable() {
    pressed_ = false;
    if (Graphic* g = target()) g->setTransitionTint({1, 1, 1, 1});
}

// Polled so that changes of interactable, by code or by a canvas group,
// show in the frame they are made.
void Button::lateUpdate() { applyTint(); }

bool Button::isInteractable() const {
    if (!interactable) return false;
    for (const Object* o = &object(); o; o = o->parent()) {
        if (const CanvasGroup* g = o->getComponent<CanvasGroup>();
            g && g->enabled() && !g->interactable) {
            return false;
        }
    }
    return true;
}

void Button::press() {
    if (!isActiveAndEnabled() || !isInteractable()) return;
    onClick.invoke();
}

void Button::onPointerDown(const PointerEvent&) {
    pressed_ = isInteractable();
    applyTint();
}

void Button::onPointerUp(const PointerEvent&) {
    pressed_ = false;
    applyTint();
}

void Button::onPointerClick(const PointerEvent&) { press(); }

Graphic* Button::target() const { return targetGraphic.get(); }

void Button::applyTint() {
    Graphic* g = target();
    if (!g) return;
    if (!isInteractable()) {
        g->setTransitionTint(disabledColor);
    } else {
        g->setTransitionTint(pressed_ ? pressedColor : normalColor);
    }
}

}  // namespace engine
