#pragma once
// Runs the coroutines of all behaviours. Each coroutine has an owner; it is
// resumed in the coroutine step of the frame (or after rendering, for
// end-of-frame waits) and destroyed without resuming when its owner's object
// is destroyed or deactivated.

#include <vector>

#include "engine/core/coroutine.h"
#include "engine/core/handle.h"

namespace engine {

class Behaviour;
class GameClock;

class Scheduler {
  public:
    explicit Scheduler(const GameClock& clock) : clock_(clock) {}
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Adopts the coroutine and runs it up to its first wait.
    void start(Behaviour& owner, Coroutine::Handle coroutine);
    // The coroutine step: next-frame, seconds and condition waits.
    void runFrameStep();
    // After rendering: end-of-frame waits.
    void runEndOfFrameStep();
    void stopOwnedBy(const Behaviour& owner);
    std::size_t count() const;

  private:
    struct Entry {
        Handle<Behaviour> owner;
        Coroutine::Handle coroutine;
        bool cancelled = false;
        std::int64_t startedFrame = 0;
    };
    void runStep(bool endOfFrame);
    bool ready(const Entry& entry, bool endOfFrame) const;
    void resume(std::size_t index);
    void collect();

    const GameClock& clock_;
    std::vector<Entry> entries_;
    int depth_ = 0;  // > 0 while resuming; destruction waits until it is 0
};

}  // namespace engine
