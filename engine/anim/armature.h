#pragma once
// The skeletal-animation stand-in: plays named frame animations from an
// animation set (animationData, a resource path) and raises "complete"
// when an animation has played its number of times. What it shows is drawn
// by the ArmatureRenderer on the same object, which the armature adds on
// creation when the object has none.
//
// Timing: an animation started with play() shows its first frame at once
// and advances from the next frame's per-frame step on, by the scaled
// frame time times timeScale; so play(name, N) completes N × (frames / fps)
// seconds later. An inactive armature does not advance. A finished
// animation stays on its last frame. Before anything plays the armature
// shows the first frame of animationName, or else of its first animation by
// name.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animation_set.h"
#include "engine/core/component.h"

namespace engine {

class Armature;

struct ArmatureEvent {
    std::string_view type;
    const std::string& animationName;
    Armature& armature;
};

class Armature final : public Behaviour {
    ENGINE_COMPONENT(Armature)
  public:
    static constexpr std::string_view kCompleteEvent = "complete";
    using Listener = std::function<void(const ArmatureEvent&)>;

    // animationData, animationName (played on creation), playTimes (for
    // it; −1 = the animation's own), flipX, timeScale.
    void visitFields(FieldVisitor& visitor) override;

    // Starts an animation from its first frame; playTimes 0 loops for ever,
    // N plays N times, −1 uses the animation's own count. An unknown name
    // is logged and changes nothing.
    void play(const std::string& name, int playTimes = -1);
    // Holds the current frame without completing.
    void stop();
    bool isPlaying() const { return playing_; }
    bool isCompleted() const { return completed_; }
    const std::string& lastAnimationName() const { return lastAnimationName_; }

    // "complete" is the event an armature raises.
    void addEventListener(std::string_view type, Listener listener);

    bool flipX() const { return flipX_; }
    void setFlipX(bool flip) { flipX_ = flip; }
    float timeScale() const { return timeScale_; }
    void setTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
    const std::string& animationData() const { return animationData_; }
    void setAnimationData(std::string path);

    // The picture shown now (none without data or when its frame did not
    // resolve) and its index in the current animation (−1 without data).
    SpriteRef currentSprite();
    int currentFrame();
    // The set in use, loaded on first need; nullptr when it is unusable.
    const AnimationSet* animations();

    void awake() override;
    void update() override;

  private:
    const AnimationClip* shownClip();
    void dispatch(std::string_view type);

    std::string animationData_;
    std::string animationName_;
    int playTimesField_ = -1;
    bool flipX_ = false;
    float timeScale_ = 1;

    std::shared_ptr<const AnimationSet> set_;
    std::string loadedPath_;
    bool loaded_ = false;
    const AnimationClip* clip_ = nullptr;  // inside set_
    std::string lastAnimationName_;
    int playTimes_ = 0;
    double time_ = 0;
    std::int64_t startFrame_ = -1;
    bool playing_ = false;
    bool completed_ = false;
    std::vector<std::pair<std::string, Listener>> listeners_;
};

}  // namespace engine
