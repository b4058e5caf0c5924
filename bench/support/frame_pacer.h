#pragma once
// Frames begun on a 1/60 s tick, as a window's vsync paces them, instead of
// right after the one before: between paced frames the thread sleeps, so its
// caches cool and the CPU may slow down, as in the game. Off, wait() returns
// at once (frames back to back).

#include <chrono>
#include <thread>

namespace bench {

class FramePacer {
  public:
    using Clock = std::chrono::steady_clock;

    void setPaced(bool paced) {
        paced_ = paced;
        restart();
    }
    bool paced() const { return paced_; }
    // The next frame waits a whole tick from now (after work between frames
    // that is not a frame, such as a benchmark's reference).
    void restart() { nextTick_ = Clock::now(); }

    // Sleeps until the next tick; a frame that ran past its tick begins the
    // next at once, and the ticks go on from there.
    void wait() {
        if (!paced_) return;
        nextTick_ += std::chrono::duration_cast<Clock::duration>(
            std::chrono::duration<double>(1.0 / 60.0));
        const auto now = Clock::now();
        if (nextTick_ < now) nextTick_ = now;
        std::this_thread::sleep_until(nextTick_);
    }

  private:
    bool paced_ = false;
    Clock::time_point nextTick_ = Clock::now();
};

}  // namespace bench
