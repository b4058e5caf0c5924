#include "game/parent/for_parents.h"

#include "engine/core/object.h"

namespace town::CPNS {

void ForParents::visitFields(engine::FieldVisitor& v) { v.visit("btnHome", btnHome); }

void ForParents::start() {
    engine::Handle<ForParents> self(this);
    if (engine::Button* home = btnHome.get()) {
        home->onClick.addListener([self] {
            if (ForParents* page = self.get()) page->object().setActive(false);
        });
    }
}

void ForParents::Show() { object().setActive(true); }

}  // namespace town::CPNS
