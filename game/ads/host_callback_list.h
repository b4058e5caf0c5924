#pragma once
// The receivers of one AdmobExtension callback, called in the order they
// were added. Receivers are added on the main thread and called on the
// host's threads, so the list is guarded: a call works on a copy taken
// under the guard and runs the receivers outside it.

#include <functional>
#include <mutex>
#include <vector>

namespace town {

template <class... Args>
class HostCallbackList {
  public:
    using Receiver = std::function<void(Args...)>;

    void add(Receiver receiver) {
        std::lock_guard lock(mutex_);
        receivers_.push_back(std::move(receiver));
    }
    // Makes `receiver` the only one.
    void set(Receiver receiver) {
        std::lock_guard lock(mutex_);
        receivers_.clear();
        if (receiver) receivers_.push_back(std::move(receiver));
    }
    bool empty() const {
        std::lock_guard lock(mutex_);
        return receivers_.empty();
    }
    void operator()(Args... args) const {
        std::vector<Receiver> present;
        {
            std::lock_guard lock(mutex_);
            present = receivers_;
        }
        for (const auto& receiver : present) receiver(args...);
    }

  private:
    mutable std::mutex mutex_;
    std::vector<Receiver> receivers_;
};

}  // namespace town
