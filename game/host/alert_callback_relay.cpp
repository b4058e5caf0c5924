/*
 * Takes at most one raised id per frame and drops it if its callback is gone or empty.
 */
#include "game/host/alert_callback_relay.h"

namespace town {

void AlertCallbackRelay::update() {
    auto pending = slot_->take();
    if (!pending) return;
    if (const Callback* callback = callbacks_.find(pending->id); callback && *callback)
        (*callback)(pending->value);
}

}  // namespace town
