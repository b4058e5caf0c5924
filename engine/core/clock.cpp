#include "engine/core/clock.h"

namespace engine {

void GameClock::beginFrame(double unscaledDelta) {
    if (unscaledDelta < 0) unscaledDelta = 0;
    unscaledDeltaTime_ = unscaledDelta;
    unscaledTime_ += unscaledDelta;
    deltaTime_ = unscaledDelta * timeScale_;
    time_ += deltaTime_;
    fixedAccumulator_ += deltaTime_;
    ++frameCount_;
}

int GameClock::takeFixedSteps() {
    // A small tolerance keeps 1/60 s frames from drifting by a step through rounding.
    constexpr double kTolerance = 1e-9;
    int steps = 0;
    while (fixedAccumulator_ + kTolerance >= kFixedDeltaTime) {
        fixedAccumulator_ -= kFixedDeltaTime;
        ++steps;
    }
    return steps;
}

}  // namespace engine
