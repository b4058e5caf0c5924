#pragma once
// The splash screen shown at launch before the first scene opens: a few
// frames of the bare window for kDefaultSeconds of game time. A start-up
// hook can stop it, from any thread, so the first scene opens at once.

#include <atomic>

namespace engine {

class SplashScreen {
  public:
    static constexpr double kDefaultSeconds = 1.0;

    void stop() { stopped_.store(true, std::memory_order_release); }
    bool isStopped() const { return stopped_.load(std::memory_order_acquire); }
    double seconds() const { return seconds_; }
    void setSeconds(double seconds) { seconds_ = seconds < 0 ? 0 : seconds; }
    // Whether the splash still shows once `elapsed` seconds of it have passed.
    bool showsAfter(double elapsed) const { return !isStopped() && elapsed < seconds_; }

  private:
    std::atomic<bool> stopped_{false};
    double seconds_ = kDefaultSeconds;
};

}  // namespace engine
