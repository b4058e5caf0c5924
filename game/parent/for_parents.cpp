/*
 * Connects the home button to hiding the page's own object; Show makes that object active again,
 * and an unset button simply gets no listener.
 */
#include "game/parent/for_parents.h"

#include "engine/core/object.h"
#include "engine/core/weak_call.h"

namespace town::CPNS {

void ForParents::visitFields(engine::FieldVisitor& v) { v.visit("btnHome", btnHome); }

void ForParents::start() {
    if (engine::Button* home = btnHome.get()) {
        home->onClick.addListener(
            engine::weakCall(*this, [](ForParents& page) { page.object().setActive(false); }));
    }
}

void ForParents::Show() { object().setActive(true); }

}  // namespace town::CPNS
