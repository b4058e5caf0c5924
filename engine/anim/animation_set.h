#pragma once
// The named frame animations of one armature, read from asset data:
//   { "fps": 12,
//     "animations": {
//       "zou": { "frames": ["Animals/猫/zou_0", "Animals/猫/zou_1"], "fps": 8, "loop": true },
//       "hd_1": { "frames": [...], "playTimes": 1 } } }
// An animation's frame rate is its own "fps", else the top-level "fps",
// else 12. Its default play count is "playTimes" (0 = for ever), else
// for ever when "loop" is true or absent and once when it is false. Other
// keys are ignored. Entries that break these rules are left out, each with
// a line in `problems`; a set with no usable animation is no set.

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/sprite_resolver.h"
#include "engine/core/assets.h"

namespace engine {

struct AnimationClip {
    std::string name;
    std::vector<std::string> framePaths;
    std::vector<SpriteRef> frames;  // none where a path did not resolve
    float fps = 12;
    int playTimes = 0;  // 0 = for ever

    double duration() const { return static_cast<double>(frames.size()) / fps; }
};

class AnimationSet {
  public:
    static constexpr float kDefaultFps = 12;

    static std::optional<AnimationSet> parse(const nlohmann::json& data,
                                             const SpriteResolver::Resolve& resolve,
                                             std::vector<std::string>& problems);

    const AnimationClip* find(std::string_view name) const;
    // The first animation by name: what an armature shows before anything plays.
    const AnimationClip& first() const { return clips_.front(); }
    const std::vector<AnimationClip>& clips() const { return clips_; }

  private:
    std::vector<AnimationClip> clips_;  // sorted by name
};

}  // namespace engine
