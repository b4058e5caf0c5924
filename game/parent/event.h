#pragma once
// A list of listeners that can be raised and that listeners can leave by
// the id they got. Raising calls a copy of the list, so a listener may
// subscribe or leave while it runs.

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace town {

template <class... Args>
class Event {
  public:
    using Listener = std::function<void(Args...)>;
    using Id = std::uint64_t;

    Id add(Listener listener) {
        listeners_.emplace_back(++lastId_, std::move(listener));
        return lastId_;
    }
    void remove(Id id) {
        std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
    }
    void clear() { listeners_.clear(); }
    bool empty() const { return listeners_.empty(); }
    std::size_t count() const { return listeners_.size(); }

    void raise(Args... args) const {
        const auto copy = listeners_;
        for (const auto& [id, listener] : copy) listener(args...);
    }

  private:
    std::vector<std::pair<Id, Listener>> listeners_;
    Id lastId_ = 0;
};

}  // namespace town
