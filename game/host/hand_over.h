#pragma once
// How a host callback reaches the main thread without a lock. The callback
// itself never crosses threads: the main thread files each callback it
// hands to the host under a number (CallbackTable), and the host thread
// publishes only that number and the callback's int argument, packed in one
// atomic word (HandOverSlot, release). The relay's next frame takes the word
// (acquire, exchange with 0), so each publication runs at most once, and a
// later publication before that frame replaces the earlier one.

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <utility>

namespace town {

class HandOverSlot {
  public:
    struct Pending {
        std::uint32_t id;
        std::int32_t value;
    };

    // Host thread. `id` is never 0.
    void publish(std::uint32_t id, std::int32_t value) {
        word_.store((std::uint64_t(id) << 32) | std::uint32_t(value), std::memory_order_release);
    }
    // Main thread.
    std::optional<Pending> take() {
        const std::uint64_t word = word_.exchange(0, std::memory_order_acquire);
        if (word == 0) return std::nullopt;
        return Pending{std::uint32_t(word >> 32), std::int32_t(std::uint32_t(word))};
    }
    bool raised() const { return word_.load(std::memory_order_acquire) != 0; }

  private:
    std::atomic<std::uint64_t> word_{0};
};

// Main thread only. Keeps the last few callbacks filed, so one the host
// read just before it was replaced can still be found.
template <class Callback>
class CallbackTable {
  public:
    static constexpr std::uint32_t kKept = 8;

    std::uint32_t remember(Callback callback) {
        const std::uint32_t id = next_++;
        callbacks_[id] = std::move(callback);
        while (callbacks_.size() > kKept) callbacks_.erase(callbacks_.begin());
        return id;
    }
    const Callback* find(std::uint32_t id) const {
        auto it = callbacks_.find(id);
        return it == callbacks_.end() ? nullptr : &it->second;
    }

  private:
    std::map<std::uint32_t, Callback> callbacks_;
    std::uint32_t next_ = 1;
};

}  // namespace town
