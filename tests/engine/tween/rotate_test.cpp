// Rotation tweens turn the short way round and land exactly on the angle asked for.

#include "engine/tween/value_track.h"
#include "tween_fixture.h"

namespace engine::testing {
namespace {

using RotateTween = TweenTest;

TEST_F(RotateTween, TurnsTheShortWay) {
    struct Case {
        float from, to;
        float halfway;  // linear, after half the time
    };
    // From 350 to 10 the plain difference is -340, which becomes a turn of +20, so halfway is 360.
    // A half turn goes upwards in both directions: 180 to 0 passes 270, not 90. From 720 to 10 the
    // turn is +10, halfway 725.
    const Case cases[] = {
        {350, 10, 360}, {10, 350, 0},   {0, 180, 90},      {180, 0, 270}, {90, 0, 45},
        {0, -90, -45},  {720, 10, 725}, {-170, 170, -180}, {45, 45, 45},
    };
    for (const auto& c : cases) {
        box.transform().setLocalRotation(c.from);
        tweens().rotate(box, c.to, 1.0f).ease(Ease::Linear);
        frames(30);
        EXPECT_NEAR(box.transform().localRotation(), c.halfway, 1e-3) << c.from << " -> " << c.to;
        frames(30);
        // Compared exactly: 350 plus a turn of 20 would be 370, but the tween has to finish on the
        // 10 that was asked for.
        EXPECT_EQ(box.transform().localRotation(), c.to) << c.from << " -> " << c.to;
    }
}

TEST(ShortestTurn, StaysWithinHalfATurn) {
    for (float from = -720; from <= 720; from += 37.5f) {
        for (float to = -720; to <= 720; to += 41.25f) {
            // The range is open at -180 and closed at 180, so an exact half turn has just one
            // answer.
            const float turn = shortestTurn(from, to);
            EXPECT_GT(turn, -180.0f);
            EXPECT_LE(turn, 180.0f);
            // The remainder drops whole turns, so landing on 370 when 10 was asked for counts as a
            // hit.
            const float landing = std::remainder(from + turn - to, 360.0f);
            EXPECT_NEAR(landing, 0.0f, 1e-3) << from << " -> " << to;
        }
    }
}

TEST_F(RotateTween, FourQuarterTurnsOfTheDialComeBackToTheStart) {
    for (int i = 0; i < 4; ++i) {
        // Each target is built on the angle just reached, giving 0, -90, -180, -270, -360. This
        // works only because the finished angle is kept as asked for and not folded into one turn.
        const float now = box.transform().localRotation();
        tweens().rotate(box, now - 90, 1.0f).ease(Ease::Linear);
        frames(60);
    }
    EXPECT_NEAR(std::remainder(box.transform().localRotation(), 360.0f), 0.0f, 1e-3);
    EXPECT_EQ(box.transform().localRotation(), -360.0f);
}

}  // namespace
}  // namespace engine::testing
