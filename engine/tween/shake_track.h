#pragma once
// A track that shakes a 2D position around the place it had when the shake
// started. The shake is a chain of straight moves between random offsets,
// `vibrato` offsets per second, each within `strength` on its axis. Each
// new direction turns back from the previous one by 180° give or take at
// most `randomness` degrees, so a low randomness shakes to and fro along
// one line. Fading out shrinks the offsets linearly to zero. The last move
// always ends exactly on the starting place.

#include <functional>
#include <vector>

#include "engine/core/math.h"
#include "engine/tween/tween_track.h"

namespace engine {

class Random;

struct ShakeOptions {
    Vec2 strength{1, 1};    // largest offset on each axis
    float vibrato = 10;     // offsets per second
    float randomness = 90;  // degrees, 0..180
    bool snapping = false;  // positions rounded to whole numbers
    bool fadeOut = true;    // offsets shrink to zero over the shake
};

class ShakeTrack final : public TweenTrack {
  public:
    using Getter = std::function<Vec2()>;
    using Setter = std::function<void(Vec2)>;

    ShakeTrack(Getter get, Setter set, Random& random, float duration, ShakeOptions options);

    void start() override;
    void apply(float eased, int wholeChanges) override;

    // The offsets the shake passes through, starting and ending at zero.
    const std::vector<Vec2>& waypoints() const { return waypoints_; }

  private:
    Getter get_;
    Setter set_;
    Random& random_;
    float duration_;
    ShakeOptions options_;
    Vec2 origin_;
    std::vector<Vec2> waypoints_;
};

}  // namespace engine
