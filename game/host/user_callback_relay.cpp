/*
 * Each frame takes the pending hand-over, if there is one, and runs its callback, skipping unknown
 * ids and empty functions.
 */
#include "game/host/user_callback_relay.h"

namespace town {

void UserCallbackRelay::update() {
    auto pending = slot_->take();
    if (!pending) return;
    if (const Action* callback = callbacks_.find(pending->id); callback && *callback) (*callback)();
}

}  // namespace town
