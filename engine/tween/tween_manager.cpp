/*
 * Turns target values and accessors into tweens and steps them all from a single list. The
 * factories wrap a getter and a setter in a track, and add() puts that track into a shared state,
 * appends it to tweens_ and returns a Tween for it. The list grows only in add() and shrinks only
 * in update(), which erases dead states after its loop. Killing a tween therefore only marks it;
 * the state keeps its place until that sweep, which keeps indices valid while callbacks run.
 */
#include "engine/tween/tween_manager.h"

#include <algorithm>

#include "engine/core/context.h"
#include "engine/core/object.h"
#include "engine/tween/value_track.h"

namespace engine {

namespace {

// Getters and setters reach the transform through a handle, so that a
// track can never touch an object that has gone.
template <class T, class Read, class Write>
std::unique_ptr<TweenTrack> transformTrack(
    Object& target, T to, Read read, Write write,
    typename ValueTrack<T>::Difference difference = &TweenValue<T>::difference) {
    Handle<Object> handle = target.handle();
    // read and write are captured by value because the track calls them long after this function
    // has returned.
    return std::make_unique<ValueTrack<T>>(
        [handle, read]() -> T {
            Object* o = handle.get();
            // The getter has to return something, so a target that has gone reads as a default T;
            // the setter below simply does nothing.
            return o ? read(o->transform()) : T{};
        },
        [handle, write](const T& value) {
            if (Object* o = handle.get()) write(o->transform(), value);
        },
        to, difference);
}

}  // namespace

// The factories all end here. A null component means that the tween depends on the object alone;
// otherwise the state watches both handles. The start value is not read yet: that waits until the
// delay has passed, so options can still be set on the returned Tween.
Tween TweenManager::add(Object& target, Component* component, std::unique_ptr<TweenTrack> track,
                        float duration, Ease ease) {
    auto state = std::make_shared<TweenState>(target.handle(), Handle<Component>(component),
                                              std::move(track), duration, ease);
    tweens_.push_back(state);
    return Tween(state);
}

Tween TweenManager::scale(Object& target, Vec3 to, float duration) {
    auto track = transformTrack<Vec3>(
        target, to, [](const Transform& t) { return t.localScale(); },
        [](Transform& t, const Vec3& v) { t.setLocalScale(v); });
    return add(target, nullptr, std::move(track), duration, kDefaultEase);
}

Tween TweenManager::scale(Object& target, float to, float duration) {
    return scale(target, Vec3{to, to, to}, duration);
}

Tween TweenManager::localMove(Object& target, Vec3 to, float duration) {
    auto track = transformTrack<Vec3>(
        target, to, [](const Transform& t) { return t.localPosition(); },
        [](Transform& t, const Vec3& v) { t.setLocalPosition(v); });
    return add(target, nullptr, std::move(track), duration, kDefaultEase);
}

// Only x is animated. The setter reads the position afresh on every write and replaces just x, so
// a localMoveY running at the same time, or code that changes y or z, is not overwritten.
Tween TweenManager::localMoveX(Object& target, float to, float duration) {
    auto track = transformTrack<float>(
        target, to, [](const Transform& t) { return t.localPosition().x; },
        [](Transform& t, const float& x) {
            Vec3 p = t.localPosition();
            p.x = x;
            t.setLocalPosition(p);
        });
    return add(target, nullptr, std::move(track), duration, kDefaultEase);
}

Tween TweenManager::localMoveY(Object& target, float to, float duration) {
    auto track = transformTrack<float>(
        target, to, [](const Transform& t) { return t.localPosition().y; },
        [](Transform& t, const float& y) {
            Vec3 p = t.localPosition();
            p.y = y;
            t.setLocalPosition(p);
        });
    return add(target, nullptr, std::move(track), duration, kDefaultEase);
}

Tween TweenManager::anchorMove(Object& target, Vec2 to, float duration) {
    auto track = transformTrack<Vec2>(
        target, to, [](const Transform& t) { return t.anchoredPosition(); },
        [](Transform& t, const Vec2& v) { t.setAnchoredPosition(v); });
    return add(target, nullptr, std::move(track), duration, kDefaultEase);
}

// shortestTurn replaces plain subtraction. From 350 to 10 the change is +20, so the written angles
// climb from 350 towards 370, and full progress then writes exactly 10.
Tween TweenManager::rotate(Object& target, float degrees, float duration) {
    auto track = transformTrack<float>(
        target, degrees, [](const Transform& t) { return t.localRotation(); },
        [](Transform& t, const float& r) { t.setLocalRotation(r); }, &shortestTurn);
    return add(target, nullptr, std::move(track), duration, kDefaultEase);
}

Tween TweenManager::shakePosition(Object& target, float duration, ShakeOptions options) {
    Handle<Object> handle = target.handle();
    auto get = [handle]() -> Vec2 {
        Object* o = handle.get();
        if (!o) return {};
        const Transform& t = o->transform();
        // The kind of transform is tested on every call, in the getter and the setter alike, so
        // both must choose the same position for a rectangle or the shake would write back a value
        // from another space.
        return t.isRect() ? t.anchoredPosition() : t.localPosition().xy();
    };
    auto set = [handle](Vec2 p) {
        Object* o = handle.get();
        if (!o) return;
        Transform& t = o->transform();
        if (t.isRect()) {
            t.setAnchoredPosition(p);
            return;
        }
        // The shake is two-dimensional, so z is taken from the current position and stays as it
        // is.
        t.setLocalPosition({p.x, p.y, t.localPosition().z});
    };
    auto track =
        std::make_unique<ShakeTrack>(get, set, target.context().random(), duration, options);
    return add(target, nullptr, std::move(track), duration, Ease::Linear);
}

// Neither function is guarded here; TweenState checks isAlive() before it uses the track. Both are
// kept and called in later frames, so whatever they capture must live as long as the target or the
// tween.
Tween TweenManager::tweenFloat(Object& target, std::function<float()> get,
                               std::function<void(float)> set, float to, float duration) {
    auto track = std::make_unique<ValueTrack<float>>(
        std::move(get), [set = std::move(set)](const float& v) { set(v); }, to);
    return add(target, nullptr, std::move(track), duration, kDefaultEase);
}

Tween TweenManager::tweenFloat(Component& target, std::function<float()> get,
                               std::function<void(float)> set, float to, float duration) {
    auto track = std::make_unique<ValueTrack<float>>(
        std::move(get), [set = std::move(set)](const float& v) { set(v); }, to);
    // Passing the component as well ends the tween when either it or its object goes. The owner is
    // still the target object, which is how killTweensOf() and isTweening() find component tweens.
    return add(target.object(), &target, std::move(track), duration, kDefaultEase);
}

// The four channels are interpolated separately and without clamping, so an overshooting ease can
// hand the setter values beyond either end colour.
Tween TweenManager::tweenColor(Object& target, std::function<Color()> get,
                               std::function<void(Color)> set, Color to, float duration) {
    auto track = std::make_unique<ValueTrack<Color>>(
        std::move(get), [set = std::move(set)](const Color& v) { set(v); }, to);
    return add(target, nullptr, std::move(track), duration, kDefaultEase);
}

Tween TweenManager::tweenColor(Component& target, std::function<Color()> get,
                               std::function<void(Color)> set, Color to, float duration) {
    auto track = std::make_unique<ValueTrack<Color>>(
        std::move(get), [set = std::move(set)](const Color& v) { set(v); }, to);
    return add(target.object(), &target, std::move(track), duration, kDefaultEase);
}

int TweenManager::killTweensOf(const Object& target, bool complete) {
    int count = 0;
    // Completion callbacks may add tweens; those are not this call's business.
    const std::size_t existing = tweens_.size();
    for (std::size_t i = 0; i < existing; ++i) {
        // The copy keeps the state valid if a completion callback adds a tween and the vector
        // reallocates.
        std::shared_ptr<TweenState> state = tweens_[i];
        // Tested at each step because an earlier callback may have killed this tween; it is then
        // neither completed nor counted.
        if (!state->isAlive() || state->targetObject() != &target) continue;
        ++count;
        if (complete) state->complete();
        // Needed even after complete(), since a tween with auto-kill off stays alive when it
        // finishes.
        state->kill();
    }
    return count;
}

bool TweenManager::isTweening(const Object& target) const {
    return std::any_of(tweens_.begin(), tweens_.end(), [&](const auto& state) {
        return state->isPlaying() && state->targetObject() == &target;
    });
}

// Counts finished tweens that were kept by turning auto-kill off, which isTweening() leaves out.
std::size_t TweenManager::activeCount() const {
    return static_cast<std::size_t>(std::count_if(
        tweens_.begin(), tweens_.end(), [](const auto& state) { return state->isAlive(); }));
}

void TweenManager::update(double deltaTime) {
    const std::size_t existing = tweens_.size();
    for (std::size_t i = 0; i < existing; ++i) {
        // A copy: callbacks may add tweens and so move the list.
        std::shared_ptr<TweenState> state = tweens_[i];
        state->advance(deltaTime);
    }
    // Erasing waits until the loop is over, because removing entries earlier would shift the
    // indices still to be visited.
    std::erase_if(tweens_, [](const auto& state) { return !state->isAlive(); });
}

}  // namespace engine
