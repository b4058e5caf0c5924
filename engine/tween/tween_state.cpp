/*
 * Keeps one tween's clock and turns elapsed time into a loop number and a progress for its track.
 * advance() and complete() both start the track before writing, and both end through finish(). The
 * killed, finished and started flags decide which calls still have an effect.
 */
#include "engine/tween/tween_state.h"

#include <algorithm>
#include <cmath>

#include "engine/core/object.h"

namespace engine {

namespace {
// Frame times are sums of fractions like 1/60 s; a tween of one second
// should end on the 60th such frame, not the 61st.
constexpr double kTimeTolerance = 1e-6;
}  // namespace

// hasComponent_ remembers that a component was given, so an empty handle later means it has gone.
// It reads the member, as the parameter has already been moved from.
TweenState::TweenState(Handle<Object> target, Handle<Component> component,
                       std::unique_ptr<TweenTrack> track, float duration, Ease ease)
    : target_(std::move(target)),
      component_(std::move(component)),
      hasComponent_(static_cast<bool>(component_)),
      track_(std::move(track)),
      duration_(duration > 0 ? duration : 0),
      ease_(ease) {}

void TweenState::setLoops(int count, LoopType type) {
    loops_ = count < 0 ? -1 : std::max(count, 1);
    loopType_ = type;
}

bool TweenState::isAlive() const {
    if (killed_ || !target_) return false;
    return !hasComponent_ || static_cast<bool>(component_);
}

Object* TweenState::targetObject() const { return target_.get(); }

void TweenState::advance(double deltaTime) {
    if (!isAlive() || finished_) return;
    elapsed_ += deltaTime;
    if (elapsed_ + kTimeTolerance < delay_) return;
    startTrack();
    // The tolerance can let the track start just before the delay is over, which would make t
    // negative.
    const double t = std::max(0.0, elapsed_ - delay_);
    if (duration_ <= 0) {
        // Without a duration even an endless tween finishes at once.
        finish(loops_ < 0 ? 0 : loops_ - 1);
        return;
    }
    if (loops_ > 0 && t + kTimeTolerance >= duration_ * loops_) {
        finish(loops_ - 1);
        return;
    }
    const int loop = currentLoop();
    // With a duration of 2 and t = 5, loop is 2 and progress (5 - 4) / 2 = 0.5. The clamp catches
    // a loop number rounded up by the tolerance.
    applyLoop(loop, std::clamp((t - loop * duration_) / duration_, 0.0, 1.0));
}

void TweenState::complete() {
    if (!isAlive() || finished_) return;
    startTrack();
    finish(loops_ < 0 ? currentLoop() : loops_ - 1);
}

void TweenState::restart() {
    if (!isAlive()) return;
    elapsed_ = 0;
    finished_ = false;
    // The start value is not read again, and a killed tween is not revived.
    if (started_) applyLoop(0, 0);
}

void TweenState::startTrack() {
    if (started_) return;
    started_ = true;
    track_->start();
}

int TweenState::currentLoop() const {
    if (duration_ <= 0) return 0;
    const double t = std::max(0.0, elapsed_ - delay_);
    return static_cast<int>(std::floor((t + kTimeTolerance) / duration_));
}

void TweenState::applyLoop(int loop, double progress) {
    const auto p = static_cast<float>(progress);
    switch (loopType_) {
        case LoopType::Restart:
            track_->apply(evaluateEase(ease_, p), 0);
            return;
        // With two loops the last index is 1, so the tween ends on its start value.
        case LoopType::Yoyo:
            // A backward loop runs the forward curve in reverse.
            track_->apply(evaluateEase(ease_, loop % 2 == 0 ? p : 1 - p), 0);
            return;
        case LoopType::Incremental:
            track_->apply(evaluateEase(ease_, p), loop);
            return;
    }
}

void TweenState::finish(int lastLoop) {
    applyLoop(lastLoop, 1.0);
    // The flags are set before the callback, so a nested complete() returns at once.
    finished_ = true;
    if (autoKill_) killed_ = true;
    // The callback may start, kill or complete other tweens, this one included.
    auto callback = onComplete_;
    if (callback) callback();
}

}  // namespace engine
