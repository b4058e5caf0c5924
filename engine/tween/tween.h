#pragma once
// Handle to a tween, and the fluent way to set its options:
//   tweens.scale(button, 1.25f, 0.5f).loops(-1, LoopType::Yoyo);
//   tweens.rotate(dial, angle - 90, 1).ease(Ease::Linear).onComplete(unlock);
// A handle never keeps its tween alive: once the tween has been killed,
// has completed (with auto-kill, the default) or has lost its target, the
// handle reads as inactive and every call on it does nothing.

#include <functional>
#include <memory>

#include "engine/tween/ease.h"
#include "engine/tween/tween_state.h"

namespace engine {

class Tween {
  public:
    Tween() = default;
    explicit Tween(const std::shared_ptr<TweenState>& state) : state_(state) {}

    Tween& ease(Ease ease);
    Tween& delay(float seconds);
    // −1 loops for ever.
    Tween& loops(int count, LoopType type = LoopType::Restart);
    Tween& onComplete(std::function<void()> callback);
    // With auto-kill off a completed tween stays (inactive playing, active
    // handle) so that it can be restarted.
    Tween& setAutoKill(bool autoKill);

    // Stops the tween where it is; with `complete` it first jumps to the
    // end and calls the completion callback.
    void kill(bool complete = false);
    void restart();

    bool isActive() const;
    bool isPlaying() const;

  private:
    std::shared_ptr<TweenState> lock() const { return state_.lock(); }
    std::weak_ptr<TweenState> state_;
};

}  // namespace engine
