/*
 * Attaches a tap listener that sends the link either through the parental gate or straight to the
 * URL opener.
 */
#include "game/parent/link_button.h"

#include "engine/core/object.h"
#include "engine/core/weak_call.h"
#include "engine/ui/button.h"
#include "game/parent/links.h"

namespace town::CPNS::UI {

void LinkButton::visitFields(engine::FieldVisitor& v) {
    v.visit("link", link);
    v.visit("behindGate", behindGate);
}

void LinkButton::start() {
    if (auto* button = object().getComponent<engine::Button>()) {
        // Link and flag are read at the tap, so changes made after start still count.
        button->onClick.addListener(engine::weakCall(*this, [](LinkButton& b) {
            if (b.behindGate)
                OpenBehindGate(b.context(), b.link, false);
            else
                OpenURL(b.context(), b.link);
        }));
    }
}

}  // namespace town::CPNS::UI
