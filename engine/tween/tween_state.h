#pragma once
// One running tween: its target, its track, its timing and options. The
// tween manager owns every state; Tween handles only observe them.
//
// Timing: the tween collects the scaled time it is given; the delay comes
// first, then the track starts (reading its start value from the target
// as it is then) and runs `loops` times `duration` seconds. A tween whose
// target (object or component) has been destroyed is dead: it is never
// advanced again and calls nothing.

#include <functional>
#include <memory>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween_track.h"

namespace engine {

class Object;

enum class LoopType {
    Restart,     // every loop runs from the start value to the end value
    Yoyo,        // loops alternate forwards and backwards
    Incremental  // every loop continues from where the previous one ended
};

class TweenState {
  public:
    TweenState(Handle<Object> target, Handle<Component> component,
               std::unique_ptr<TweenTrack> track, float duration, Ease ease);

    // Options, normally set just after creation.
    void setEase(Ease ease) { ease_ = ease; }
    void setDelay(float seconds) { delay_ = seconds > 0 ? seconds : 0; }
    // A count of −1 (or any negative count) loops for ever; 0 counts as 1.
    void setLoops(int count, LoopType type);
    void setOnComplete(std::function<void()> callback) { onComplete_ = std::move(callback); }
    void setAutoKill(bool autoKill) { autoKill_ = autoKill; }

    // Frame step: moves the tween on by `deltaTime` seconds.
    void advance(double deltaTime);
    // Jumps to the end (the end of the current loop when looping for ever)
    // and calls the completion callback. Does nothing once finished.
    void complete();
    void kill() { killed_ = true; }
    // Back to the start value and the start of the delay.
    void restart();

    // Neither killed nor without its target.
    bool isAlive() const;
    // Alive and not yet finished (the delay counts as playing).
    bool isPlaying() const { return isAlive() && !finished_; }
    bool isFinished() const { return finished_; }
    Object* targetObject() const;

  private:
    void startTrack();
    void applyLoop(int loop, double progress);
    void finish(int lastLoop);
    int currentLoop() const;

    Handle<Object> target_;
    Handle<Component> component_;  // set when the tween drives a component
    bool hasComponent_;
    std::unique_ptr<TweenTrack> track_;
    double duration_;
    Ease ease_;
    double delay_ = 0;
    int loops_ = 1;
    LoopType loopType_ = LoopType::Restart;
    bool autoKill_ = true;
    std::function<void()> onComplete_;

    double elapsed_ = 0;  // including the delay
    bool started_ = false;
    bool finished_ = false;
    bool killed_ = false;
};

}  // namespace engine
