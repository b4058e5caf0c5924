#include "engine/ui/click_event.h"

#include <algorithm>
#include <utility>

namespace engine {

ClickEvent::ListenerId ClickEvent::addListener(Listener listener) {
    const ListenerId id = nextId_++;
    listeners_.push_back({id, std::move(listener)});
    return id;
}

void ClickEvent::removeListener(ListenerId id) {
    std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
}

void ClickEvent::removeAllListeners() { listeners_.clear(); }

// A listener may add or remove listeners, or destroy the button: the copy
// keeps this invocation's list (and the listeners themselves) alive.
void ClickEvent::invoke() {
    const std::vector<Entry> snapshot = listeners_;
    for (const Entry& e : snapshot) {
        if (e.listener) e.listener();
    }
}

}  // namespace engine
