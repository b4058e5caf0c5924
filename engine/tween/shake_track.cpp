/*
 * Turns a shake into a fixed path of offsets in start(), then has apply() walk that path by eased
 * progress. start() must run first, since it records the origin and draws all the random numbers;
 * apply() draws none, so equal progress gives equal positions.
 */
#include "engine/tween/shake_track.h"

#include <algorithm>
#include <cmath>

#include "engine/core/random.h"

namespace engine {

namespace {
constexpr double kMostPerSecond = 240;
constexpr double kMostMoves = 100000;
}  // namespace

ShakeTrack::ShakeTrack(Getter get, Setter set, Random& random, float duration, ShakeOptions options)
    : get_(std::move(get)),
      set_(std::move(set)),
      random_(random),
      duration_(duration),
      options_(options) {}

void ShakeTrack::start() {
    origin_ = get_();
    // At least one offset and the way back, however short the shake; no
    // more offsets than frames could ever show.
    const double perSecond = std::clamp<double>(options_.vibrato, 0, kMostPerSecond);
    const double wanted = std::clamp<double>(perSecond * duration_, 2, kMostMoves);
    const int moves = static_cast<int>(std::lround(wanted));
    const float randomness = std::clamp(options_.randomness, 0.0f, 180.0f);
    waypoints_.assign(1, Vec2{});
    float angle = random_.uniform(0.0f, 360.0f);
    for (int i = 1; i < moves; ++i) {
        // With randomness 90 the next direction lies 90° to 270° from the last.
        if (i > 1) angle += 180.0f + random_.uniform(-randomness, randomness);
        // For 5 moves the four offsets reach 0.8, 0.6, 0.4 and 0.2 of the strength.
        const float reach = options_.fadeOut ? static_cast<float>(moves - i) / moves : 1.0f;
        const float radians = angle * kDegToRad;
        waypoints_.push_back({std::cos(radians) * options_.strength.x * reach,
                              std::sin(radians) * options_.strength.y * reach});
    }
    waypoints_.push_back(Vec2{});
}

void ShakeTrack::apply(float eased, int /*wholeChanges*/) {
    // Progress of 1 would read past the last waypoint below, and curves that overshoot leave the
    // range altogether; both rest on the origin.
    if (eased <= 0.0f || eased >= 1.0f || waypoints_.size() < 2) {
        set_(origin_);
        return;
    }
    // With 6 waypoints, 0.5 gives 2.5: halfway from waypoint 2 to waypoint 3.
    const float along = eased * static_cast<float>(waypoints_.size() - 1);
    const auto index = static_cast<std::size_t>(along);
    const Vec2 offset = Vec2::lerp(waypoints_[index], waypoints_[index + 1], along - index);
    Vec2 position = origin_ + offset;
    if (options_.snapping) position = {std::round(position.x), std::round(position.y)};
    set_(position);
}

}  // namespace engine
