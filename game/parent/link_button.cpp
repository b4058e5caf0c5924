#include "game/parent/link_button.h"

#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "game/parent/links.h"

namespace town::CPNS::UI {

void LinkButton::visitFields(engine::FieldVisitor& v) {
    v.visit("link", link);
    v.visit("behindGate", behindGate);
}

void LinkButton::start() {
    engine::Handle<LinkButton> self(this);
    if (auto* button = object().getComponent<engine::Button>()) {
        button->onClick.addListener([self] {
            LinkButton* b = self.get();
            if (!b) return;
            if (b->behindGate) OpenBehindGate(b->context(), b->link, false);
            else OpenURL(b->context(), b->link);
        });
    }
}

}  // namespace town::CPNS::UI
