#pragma once
// The listeners of a button's click. Each listener added gets an id by
// which it can be removed again. invoke() runs the listeners present when it
// starts, in the order they were added: one added during a click runs from
// the next click on, and one removed during a click still runs in that click.

#include <functional>
#include <vector>

namespace engine {

class ClickEvent {
  public:
    using Listener = std::function<void()>;
    using ListenerId = int;

    ListenerId addListener(Listener listener);
    // Removing an id that is not (or no longer) there does nothing.
    void removeListener(ListenerId id);
    void removeAllListeners();
    void invoke();

  private:
    struct Entry {
        ListenerId id;
        Listener listener;
    };
    std::vector<Entry> listeners_;
    ListenerId nextId_ = 1;
};

}  // namespace engine
