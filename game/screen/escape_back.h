#pragma once
// EscapeBack: on a desktop, the Escape key does what the back button of the
// screen does. It sits on the back button's object and presses the button
// when Escape goes down, as long as the button is shown. (On a phone the
// back key is the system's: the screens keep their own buttons for that.)

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/ui/button.h"

namespace town {

class EscapeBack : public engine::Behaviour {
    ENGINE_COMPONENT(EscapeBack)
  public:
    engine::ComponentRef<engine::Button> button;

    void start() override;
    void update() override;
    void visitFields(engine::FieldVisitor& v) override { v.visit("button", button); }
};

}  // namespace town
