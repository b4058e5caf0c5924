#pragma once
// A button: a click on its object (or on any graphic below it that has no
// handler of its own) runs the onClick listeners, if the button is
// interactable. While the pointer holds it down its target graphic is tinted
// by pressedColor; while it is not interactable (itself or through a canvas
// group above) by disabledColor; otherwise by normalColor. The tint
// multiplies the graphic's own colour and leaves that colour as it is.
//
// The target graphic is the one named by the template, or the graphic on
// the button's own object when none is named.

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/ui/click_event.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_handler.h"

namespace engine {

class Button : public Behaviour, public PointerHandler {
    ENGINE_COMPONENT(Button)
  public:
    bool interactable = true;
    ComponentRef<Graphic> targetGraphic;
    Color normalColor{1, 1, 1, 1};
    Color pressedColor{0.784f, 0.784f, 0.784f, 1};
    Color disabledColor{0.784f, 0.784f, 0.784f, 0.502f};
    ClickEvent onClick;

    void visitFields(FieldVisitor& v) override;
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void lateUpdate() override;

    // interactable, and no canvas group above forbids it.
    bool isInteractable() const;
    bool isPressed() const { return pressed_; }
    // Runs the listeners as a click would (nothing when not interactable).
    void press();

    void onPointerDown(const PointerEvent& event) override;
    void onPointerUp(const PointerEvent& event) override;
    void onPointerClick(const PointerEvent& event) override;

  private:
    Graphic* target() const;
    void applyTint();

    bool pressed_ = false;
};

}  // namespace engine
