/*
 * Plays one clip of an animation set on an object and tells which picture to show. play() selects
 * a clip and resets the clock, update() advances time_ and announces completion, and
 * currentSprite() derives the picture from time_ on demand. The set is loaded lazily by
 * animations(), and clip_ points into the set held by set_, so the two must change together.
 */
#include "engine/anim/armature.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/animation_library.h"
#include "engine/anim/armature_renderer.h"
#include "engine/core/context.h"
#include "engine/core/object.h"

namespace engine {

namespace {
// Frame times are sums of fractions like 1/60 s; an animation of one
// second should end on the 60th such frame, not the 61st.
constexpr double kTimeTolerance = 1e-6;
}  // namespace

void Armature::visitFields(FieldVisitor& visitor) {
    visitor.visit("animationData", animationData_);
    visitor.visit("animationName", animationName_);
    visitor.visit("playTimes", playTimesField_);
    visitor.visit("flipX", flipX_);
    visitor.visit("timeScale", timeScale_);
}

void Armature::setAnimationData(std::string path) {
    animationData_ = std::move(path);
    clip_ = nullptr;
    playing_ = false;
    completed_ = false;
}

const AnimationSet* Armature::animations() {
    // Comparing paths also catches a change made through visitFields(), which bypasses
    // setAnimationData(). clip_ is cleared before its set is released.
    if (!loaded_ || loadedPath_ != animationData_) {
        loaded_ = true;
        loadedPath_ = animationData_;
        clip_ = nullptr;
        set_ = animationData_.empty()
                   ? nullptr
                   : context().single<AnimationLibrary>().load(context(), animationData_);
    }
    return set_.get();
}

void Armature::awake() {
    if (!object().getComponent<ArmatureRenderer>()) object().addComponent<ArmatureRenderer>();
    // An animation already started or finished before awake() is not restarted.
    if (!animationName_.empty() && !playing_ && !completed_) play(animationName_, playTimesField_);
}

void Armature::play(const std::string& name, int playTimes) {
    const AnimationSet* set = animations();
    const AnimationClip* clip = set ? set->find(name) : nullptr;
    if (!clip) {
        context().log().warning("Armature on " + object().path() + ": no animation \"" + name +
                                "\" in \"" + animationData_ + "\"; it keeps what it shows");
        return;
    }
    clip_ = clip;
    lastAnimationName_ = name;
    // A negative count means the clip's own default; 0 repeats without end.
    playTimes_ = playTimes < 0 ? clip->playTimes : playTimes;
    time_ = 0;
    startFrame_ = context().clock().frameCount();
    playing_ = true;
    completed_ = false;
}

// clip_ and time_ are kept, so the current frame stays on show.
void Armature::stop() { playing_ = false; }

void Armature::addEventListener(std::string_view type, Listener listener) {
    listeners_.emplace_back(std::string(type), std::move(listener));
}

void Armature::update() {
    if (!playing_ || !clip_) return;
    // Started during this frame: the first frame stays for a whole frame.
    if (context().clock().frameCount() == startFrame_) return;
    // Template values bypass setTimeScale: time never runs backwards.
    time_ += context().clock().deltaTime() * std::max(0.0f, timeScale_);
    // Two plays of 6 frames at 12 fps end at 2 * 0.5 = 1 second.
    if (playTimes_ == 0 || time_ + kTimeTolerance < playTimes_ * clip_->duration()) return;
    time_ = playTimes_ * clip_->duration();
    playing_ = false;
    completed_ = true;
    // The state is final before listeners run, so a play() called from one of them is not
    // overwritten here.
    dispatch(kCompleteEvent);
}

void Armature::dispatch(std::string_view type) {
    // Copies: a listener may add listeners, play again or deactivate the object.
    const std::string name = lastAnimationName_;
    const auto listeners = listeners_;
    for (const auto& [listenerType, listener] : listeners) {
        if (listenerType == type) listener(ArmatureEvent{type, name, *this});
    }
}

const AnimationClip* Armature::shownClip() {
    const AnimationSet* set = animations();
    if (!set) return nullptr;
    if (clip_) return clip_;
    const AnimationClip* named = animationName_.empty() ? nullptr : set->find(animationName_);
    // With nothing played, the named animation is shown, or the set's first if that name is empty
    // or unknown.
    return named ? named : &set->first();
}

int Armature::currentFrame() {
    const AnimationClip* clip = shownClip();
    if (!clip) return -1;
    const int count = static_cast<int>(clip->frames.size());
    // At the end time the modulo below would wrap to frame 0, so a finished clip is held on its
    // last frame.
    if (completed_ && clip == clip_) return count - 1;
    if (clip != clip_) return 0;
    // For 2 frames at 8 fps, 0.3 s gives floor(2.4) = 2, which wraps to frame 0.
    const auto index = static_cast<long long>(std::floor((time_ + kTimeTolerance) * clip->fps));
    return static_cast<int>(index % count);
}

SpriteRef Armature::currentSprite() {
    const int frame = currentFrame();
    return frame < 0 ? nullptr : shownClip()->frames[frame];
}

}  // namespace engine
