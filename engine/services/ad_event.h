#pragma once
// An event of an ad object: handlers are added and removed on the main
// thread and raised by the ads service, on its own thread or, when the
// service is told to, on the main thread. Raising runs the handlers present
// when it starts, in the order they were added.

#include <functional>
#include <mutex>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class AdEvent {
  public:
    using Handler = std::function<void(Args...)>;
    using HandlerId = int;

    HandlerId add(Handler handler) {
        std::lock_guard lock(mutex_);
        handlers_.push_back({nextId_, std::move(handler)});
        return nextId_++;
    }
    void remove(HandlerId id) {
        std::lock_guard lock(mutex_);
        std::erase_if(handlers_, [id](const Entry& e) { return e.id == id; });
    }
    void clear() {
        std::lock_guard lock(mutex_);
        handlers_.clear();
    }
    void raise(Args... args) {
        std::vector<Entry> present;
        {
            std::lock_guard lock(mutex_);
            present = handlers_;
        }
        for (auto& entry : present) entry.handler(args...);
    }

  private:
    struct Entry {
        HandlerId id;
        Handler handler;
    };
    std::mutex mutex_;
    std::vector<Entry> handlers_;
    HandlerId nextId_ = 1;
};

}  // namespace engine
