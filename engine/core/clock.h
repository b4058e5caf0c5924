#pragma once
// The scaled game clock. It advances once at the start of each frame and is
// constant within the frame. Physics runs in fixed steps of fixedDeltaTime
// owed by the scaled clock.

#include <cstdint>

namespace engine {

class GameClock {
  public:
    static constexpr double kFixedDeltaTime = 0.02;

    double time() const { return time_; }
    double deltaTime() const { return inFixedStep_ ? kFixedDeltaTime : deltaTime_; }
    double unscaledTime() const { return unscaledTime_; }
    double unscaledDeltaTime() const { return unscaledDeltaTime_; }
    double timeScale() const { return timeScale_; }
    void setTimeScale(double scale) { timeScale_ = scale < 0 ? 0 : scale; }
    std::int64_t frameCount() const { return frameCount_; }
    double fixedTime() const { return fixedTime_; }
    bool inFixedStep() const { return inFixedStep_; }

    // Frame loop only.
    void beginFrame(double unscaledDelta);
    // Number of fixed steps owed now; consumes them from the accumulator.
    int takeFixedSteps();
    void setInFixedStep(bool inStep) { inFixedStep_ = inStep; }
    void advanceFixedTime() { fixedTime_ += kFixedDeltaTime; }

  private:
    double time_ = 0;
    double deltaTime_ = 0;
    double unscaledTime_ = 0;
    double unscaledDeltaTime_ = 0;
    double timeScale_ = 1;
    double fixedAccumulator_ = 0;
    double fixedTime_ = 0;
    std::int64_t frameCount_ = 0;
    bool inFixedStep_ = false;
};

}  // namespace engine
