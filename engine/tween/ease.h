#pragma once
// Easing curves for tweens: progress 0..1 in, eased progress out. Every
// curve starts exactly at 0 and ends exactly at 1; the back and elastic
// curves overshoot in between.

namespace engine {

enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
    InBack,
    OutBack,
    OutBounce,
    OutElastic
};

// The default ease of every tween except shakes.
constexpr Ease kDefaultEase = Ease::OutQuad;

float evaluateEase(Ease ease, float t);

}  // namespace engine
