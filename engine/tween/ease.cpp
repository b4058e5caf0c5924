/*
 * Maps tween progress to eased progress with one closed formula per curve, keeping no state.
 * evaluateEase() settles both ends first, so the formulas only see values strictly between 0 and
 * 1.
 */
#include "engine/tween/ease.h"

#include <cmath>

#include "engine/core/math.h"

namespace engine {

namespace {

// Makes the back curves overshoot by about 10% of the range.
constexpr float kBackOvershoot = 1.70158f;
constexpr float kElasticPeriod = 0.3f;

// Four parabolas of equal steepness, split at 1/d, 2/d and 2.5/d; the added constants are the low
// points of the later bounces. At t = 0.5 the second applies: t becomes about -0.045 and the
// result is about 0.766.
float outBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

float outElastic(float t) {
    // A quarter period makes the sine -1 at t = 0, cancelling the + 1. At t = 1 the formula gives
    // about 1.0005, which evaluateEase() avoids by returning 1 itself.
    const float shift = kElasticPeriod / 4;
    return std::pow(2.0f, -10 * t) * std::sin((t - shift) * 2 * kPi / kElasticPeriod) + 1;
}

}  // namespace

float evaluateEase(Ease ease, float t) {
    // The ends are exact whatever the curve's arithmetic gives there.
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return t * (2 - t);
        case Ease::InOutQuad:
            // The halves meet at 0.5: 2 * 0.25 and 1 - 2 * 0.25 agree.
            return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic: {
            const float u = 1 - t;
            return 1 - u * u * u;
        }
        case Ease::InOutCubic: {
            if (t < 0.5f) return 4 * t * t * t;
            const float u = 1 - t;
            return 1 - 4 * u * u * u;
        }
        case Ease::InSine:
            return 1 - std::cos(t * kPi / 2);
        case Ease::OutSine:
            return std::sin(t * kPi / 2);
        case Ease::InOutSine:
            return 0.5f * (1 - std::cos(t * kPi));
        case Ease::InBack:
            // Negative until t reaches about 0.63, so the value first moves backwards.
            return t * t * ((kBackOvershoot + 1) * t - kBackOvershoot);
        case Ease::OutBack: {
            const float u = t - 1;
            return u * u * ((kBackOvershoot + 1) * u + kBackOvershoot) + 1;
        }
        case Ease::OutBounce:
            return outBounce(t);
        case Ease::OutElastic:
            return outElastic(t);
    }
    return t;
}

}  // namespace engine
