#pragma once
// The tween service of a context (context.single<TweenManager>()). It
// creates tweens on scene objects and advances all of them once per frame,
// in the tween step before the late per-frame hooks (tween::install), by
// the scaled frame time. Tweens advance in creation order, so when two
// tweens drive the same value the newer one wins; tweens created during
// the tween step (from a completion callback) first advance in the next
// frame.
//
// Every tween has a target object (or component); it dies with it: once
// the end-of-frame flush has destroyed the target, the tween reads as
// inactive, is dropped in the next step and calls nothing.
//
// Every tween except shakes eases with out-quad unless told otherwise;
// shakes run linearly in time so that `vibrato` really is per second.

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/tween/shake_track.h"
#include "engine/tween/tween.h"

namespace engine {

class Component;
class Object;

class TweenManager {
  public:
    // Transform tweens.
    Tween scale(Object& target, Vec3 to, float duration);
    Tween scale(Object& target, float to, float duration);  // the same on all axes
    Tween localMove(Object& target, Vec3 to, float duration);
    Tween localMoveX(Object& target, float to, float duration);
    Tween localMoveY(Object& target, float to, float duration);
    Tween anchorMove(Object& target, Vec2 to, float duration);  // rectangle's anchored position
    // Local rotation about z, the short way round from the current angle.
    Tween rotate(Object& target, float degrees, float duration);
    // Shakes the local position (the anchored position of a rectangle).
    Tween shakePosition(Object& target, float duration, ShakeOptions options = {});

    // Any value through a getter and a setter, e.g. an image's alpha. The
    // setter is only called while the target exists.
    Tween tweenFloat(Object& target, std::function<float()> get, std::function<void(float)> set,
                     float to, float duration);
    Tween tweenFloat(Component& target, std::function<float()> get, std::function<void(float)> set,
                     float to, float duration);
    Tween tweenColor(Object& target, std::function<Color()> get, std::function<void(Color)> set,
                     Color to, float duration);
    Tween tweenColor(Component& target, std::function<Color()> get, std::function<void(Color)> set,
                     Color to, float duration);

    // Kills every tween of the object (those on its components included);
    // with `complete` each first jumps to its end and calls back. Returns
    // how many were live.
    int killTweensOf(const Object& target, bool complete = false);
    bool isTweening(const Object& target) const;
    std::size_t activeCount() const;

    // The frame step.
    void update(double deltaTime);

  private:
    Tween add(Object& target, Component* component, std::unique_ptr<TweenTrack> track,
              float duration, Ease ease);

    std::vector<std::shared_ptr<TweenState>> tweens_;
};

}  // namespace engine
