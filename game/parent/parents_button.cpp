/*
 * start ties the click to Open, which asks CPManager to show the gate and goes on to ShowParent
 * only when the answer is true.
 */
#include "game/parent/parents_button.h"

#include "engine/core/context.h"
#include "engine/core/object.h"
#include "engine/core/weak_call.h"
#include "engine/ui/button.h"
#include "game/parent/cp_manager.h"

namespace town::CPNS {

void ParentsButton::start() {
    engine::Button* button = object().getComponent<engine::Button>();
    if (!button) {
        context().log().error("ParentsButton: " + object().name() + " has no button");
        return;
    }
    button->onClick.addListener(engine::weakCall(*this, &ParentsButton::Open));
}

void ParentsButton::Open() {
    CPManager* manager = CPManager::Ensure(context());
    if (!manager) return;
    manager->ShowParentVerify([](bool answered) {
        if (!answered) return;
        // Looked up again because the answer may arrive after Open has returned; with no manager
        // by then nothing opens.
        if (CPManager* current = CPManager::Instance()) current->ShowParent();
    });
}

}  // namespace town::CPNS
