/*
 * Checks that game time follows the time scale and yields fixed steps once per frame, and that
 * random draws stay in range and repeat for equal seeds.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/clock.h"
#include "engine/core/random.h"

namespace engine {
namespace {

TEST(GameClockTest, ScaledTimeIsConstantWithinAFrameAndAdvancesByTheScaledDelta) {
    GameClock clock;
    clock.setTimeScale(2);
    clock.beginFrame(0.1);
    EXPECT_DOUBLE_EQ(clock.time(), 0.2);
    EXPECT_DOUBLE_EQ(clock.unscaledTime(), 0.1);
    // The first call uses up the frame's steps, so the second finds none.
    EXPECT_EQ(clock.takeFixedSteps(), 10);
    EXPECT_EQ(clock.takeFixedSteps(), 0);
}

TEST(RandomTest, WholeNumbersIncludeBothEndsAndSeedsRepeat) {
    Random r(7);
    std::set<int> seen;
    // Comparing the whole set catches both a missing end and a value outside 1 to 3.
    for (int i = 0; i < 2000; ++i) seen.insert(r.wholeNumber(1, 3));
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3}));
    Random a(42), b(42);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(a.wholeNumber(0, 1000), b.wholeNumber(0, 1000));
    for (int i = 0; i < 1000; ++i) {
        const float f = r.uniform(2.5f, 7.5f);
        EXPECT_GE(f, 2.5f);
        EXPECT_LE(f, 7.5f);
    }
}

}  // namespace
}  // namespace engine
