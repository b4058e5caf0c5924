// Values of the easing curves at chosen points, and exact ends.

#include "engine/tween/ease.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// One point on a curve: t is the progress put in, expected the eased progress that comes out,
// which can lie below 0 or above 1 for curves that overshoot.
struct EaseCase {
    Ease ease;
    float t;
    float expected;
};

TEST(Ease, CurvesPassThroughTheirKnownValues) {
    // OutQuad at 0.25 gives 1 - 0.75 * 0.75 = 0.4375, and InOutQuad at 0.75 gives 1 - 2 * 0.25 *
    // 0.25 = 0.875. InBack dips below 0 halfway and OutBack passes 1 by the same amount.
    const EaseCase cases[] = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::OutQuad, 0.25f, 0.4375f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::InSine, 0.5f, 0.29289322f},
        {Ease::OutSine, 0.5f, 0.70710678f},
        {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::InOutSine, 0.25f, 0.14644661f},
        {Ease::InBack, 0.5f, -0.0876975f},
        {Ease::OutBack, 0.5f, 1.0876975f},
        {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::OutBounce, 0.2f, 0.3025f},
        {Ease::OutBounce, 0.95f, 0.98453125f},
        {Ease::OutElastic, 0.5f, 1.015625f},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(evaluateEase(c.ease, c.t), c.expected, 1e-5)
            << "ease " << static_cast<int>(c.ease) << " at " << c.t;
    }
}

TEST(Ease, EveryCurveStartsAtZeroAndEndsExactlyAtOne) {
    // Walks the enum by number, so OutElastic has to stay the last curve and the values must have
    // no gaps; a curve placed after it would not be tested.
    for (int e = 0; e <= static_cast<int>(Ease::OutElastic); ++e) {
        const auto ease = static_cast<Ease>(e);
        EXPECT_EQ(evaluateEase(ease, 0.0f), 0.0f) << e;
        EXPECT_EQ(evaluateEase(ease, 1.0f), 1.0f) << e;
        // Progress past the end is held at 1, which matters when a frame oversteps the duration.
        EXPECT_EQ(evaluateEase(ease, 1.5f), 1.0f) << e;
    }
}

}  // namespace
}  // namespace engine
