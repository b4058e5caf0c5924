// Touch phases across frames: each case feeds events before a frame's sample
// and states the touches that frame must report.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/input/input.h"

namespace engine {
namespace {

// One touch as a frame must report it; delta is the change in position since the previous frame.
struct Expected {
    int fingerId;
    TouchPhase phase;
    Vec2 position;
    Vec2 delta;
};

// One step of a case: feed queues events, then a single sample must yield exactly these touches,
// in this order. An empty list means no touch is reported.
struct Frame {
    std::function<void(Input&)> feed;
    std::vector<Expected> touches;
};

struct PhaseCase {
    std::string name;
    std::vector<Frame> frames;
};

// For frames without new events. They are still sampled, which is what moves a touch from Began to
// Stationary or removes one that has ended.
void nothing(Input&) {}

std::vector<PhaseCase> phaseCases() {
    using P = TouchPhase;
    return {
        {"HeldTouchMovesAndRests",
         {{[](Input& in) {
               in.feedTouchDown(0, {10, 20});
           },
           {{0, P::Began, {10, 20}, {0, 0}}}},
          {nothing, {{0, P::Stationary, {10, 20}, {0, 0}}}},
          {[](Input& in) {
               // The delta is (15 - 10, 18 - 20) = (5, -2).
               in.feedTouchMove(0, {15, 18});
           },
           {{0, P::Moved, {15, 18}, {5, -2}}}},
          {nothing, {{0, P::Stationary, {15, 18}, {0, 0}}}},
          {[](Input& in) {
               // A release has its own position, so the last frame can report movement, here (1,
               // 0), along with Ended.
               in.feedTouchUp(0, {16, 18});
           },
           {{0, P::Ended, {16, 18}, {1, 0}}}},
          {nothing, {}}}},
        {"DownAndUpInOneFrameStillGetsADownFrameAndAnUpFrame",
         {{[](Input& in) {
               in.feedTouchDown(3, {5, 5});
               // Held back until the next sample, so the finger is seen as Began at (5, 5) first
               // and then as Ended at (7, 5) with a delta of (2, 0).
               in.feedTouchUp(3, {7, 5});
           },
           {{3, P::Began, {5, 5}, {0, 0}}}},
          {nothing, {{3, P::Ended, {7, 5}, {2, 0}}}},
          {nothing, {}}}},
        {"CancelledTouchIsListedOnceAsCanceled",
         {{[](Input& in) {
               in.feedTouchDown(0, {1, 1});
           },
           {{0, P::Began, {1, 1}, {0, 0}}}},
          {[](Input& in) { in.feedTouchCancel(0); }, {{0, P::Canceled, {1, 1}, {0, 0}}}},
          {nothing, {}}}},
        {"DownAndCancelInOneFrame",
         {{[](Input& in) {
               in.feedTouchDown(0, {1, 1});
               // A cancel waits behind its press just as a release does.
               in.feedTouchCancel(0);
           },
           {{0, P::Began, {1, 1}, {0, 0}}}},
          {nothing, {{0, P::Canceled, {1, 1}, {0, 0}}}},
          {nothing, {}}}},
        {"TwoFingersLandingInOneFrameBothBegin",
         {{[](Input& in) {
               in.feedTouchDown(0, {100, 100});
               // Different fingers do not delay each other: both begin in the same frame, listed
               // in the order they landed.
               in.feedTouchDown(1, {200, 100});
           },
           {{0, P::Began, {100, 100}, {0, 0}}, {1, P::Began, {200, 100}, {0, 0}}}},
          {[](Input& in) {
               in.feedTouchMove(1, {210, 100});
           },
           {{0, P::Stationary, {100, 100}, {0, 0}}, {1, P::Moved, {210, 100}, {10, 0}}}}}},
        {"SecondFingerLiftsWhileTheFirstStays",
         {{[](Input& in) {
               in.feedTouchDown(0, {0, 0});
               in.feedTouchDown(1, {9, 9});
           },
           {{0, P::Began, {0, 0}, {0, 0}}, {1, P::Began, {9, 9}, {0, 0}}}},
          {[](Input& in) {
               // The lifted finger is listed once more as Ended and then dropped, without
               // disturbing the finger that stays.
               in.feedTouchUp(1, {9, 9});
           },
           {{0, P::Stationary, {0, 0}, {0, 0}}, {1, P::Ended, {9, 9}, {0, 0}}}},
          {nothing, {{0, P::Stationary, {0, 0}, {0, 0}}}}}},
        {"DoubleTapQueuedAtOnceBecomesTwoTaps",
         {{[](Input& in) {
               // Each of these four events changes the finger's phase, so they are spread over
               // four samples: Began, Ended, Began, Ended. The second tap cannot begin in the
               // frame that reports the first one's end.
               in.feedTouchDown(0, {1, 1});
               in.feedTouchUp(0, {1, 1});
               in.feedTouchDown(0, {2, 2});
               in.feedTouchUp(0, {2, 2});
           },
           {{0, P::Began, {1, 1}, {0, 0}}}},
          {nothing, {{0, P::Ended, {1, 1}, {0, 0}}}},
          {nothing, {{0, P::Began, {2, 2}, {0, 0}}}},
          {nothing, {{0, P::Ended, {2, 2}, {0, 0}}}},
          {nothing, {}}}},
        {"MovingAwayAndBackWithinAFrameIsStationary",
         {{[](Input& in) {
               in.feedTouchDown(0, {4, 4});
           },
           {{0, P::Began, {4, 4}, {0, 0}}}},
          {[](Input& in) {
               // The phase comes from the net change over the frame: from (4, 4) back to (4, 4) is
               // no movement, despite the detour.
               in.feedTouchMove(0, {40, 40});
               in.feedTouchMove(0, {4, 4});
           },
           {{0, P::Stationary, {4, 4}, {0, 0}}}}}},
        {"EventsForUnknownFingersAreIgnored",
         {{[](Input& in) {
               // None of these fingers has landed, so no touch may be created for them.
               in.feedTouchMove(5, {1, 1});
               in.feedTouchUp(6, {1, 1});
               in.feedTouchCancel(7);
           },
           {}}}},
    };
}

class TouchPhaseTable : public ::testing::TestWithParam<PhaseCase> {};

// One Input serves all the frames of a case, so each frame's result builds on the state left by
// those before it.
TEST_P(TouchPhaseTable, ReportsThePhasesOfEveryFrame) {
    Input input;
    const auto& frames = GetParam().frames;
    for (std::size_t f = 0; f < frames.size(); ++f) {
        frames[f].feed(input);
        input.sample();
        // Failure messages count frames from 1, matching a case read from top to bottom.
        SCOPED_TRACE("frame " + std::to_string(f + 1));
        const auto& expected = frames[f].touches;
        // The count is required before touch(i) is called, so a missing touch ends the test
        // instead of being indexed.
        ASSERT_EQ(input.touchCount(), static_cast<int>(expected.size()));
        for (std::size_t i = 0; i < expected.size(); ++i) {
            const Touch& t = input.touch(static_cast<int>(i));
            EXPECT_EQ(t.fingerId, expected[i].fingerId);
            EXPECT_EQ(t.phase, expected[i].phase);
            EXPECT_EQ(t.position, expected[i].position);
            EXPECT_EQ(t.deltaPosition, expected[i].delta);
        }
    }
}

// The case's name becomes part of the test's name, so it must be unique and contain only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Input, TouchPhaseTable, ::testing::ValuesIn(phaseCases()),
                         [](const auto& info) { return info.param.name; });

// Without emulation, a mouse press must reach the button state and produce no touch.
TEST(InputTouchFromMouse, LeftButtonIsFingerZeroOnlyWhenEmulating) {
    Input desktop;
    desktop.feedMouseButton(0, true, {30, 40});
    desktop.sample();
    EXPECT_EQ(desktop.touchCount(), 0);
    EXPECT_TRUE(desktop.mouseButtonDown(0));

    Input phone;
    phone.setEmulateTouchFromMouse(true);
    phone.feedMouseButton(0, true, {30, 40});
    // The emulated finger follows the same rule as a real one: a click within a frame is spread
    // over a Began and an Ended frame.
    phone.feedMouseButton(0, false, {30, 40});
    phone.sample();
    ASSERT_EQ(phone.touchCount(), 1);
    EXPECT_EQ(phone.touch(0).fingerId, Input::kMouseFinger);
    EXPECT_EQ(phone.touch(0).phase, TouchPhase::Began);
    phone.sample();
    ASSERT_EQ(phone.touchCount(), 1);
    EXPECT_EQ(phone.touch(0).phase, TouchPhase::Ended);

    // Moves drag the finger only while the button is held; other buttons are no finger.
    phone.feedMouseMove({50, 50});
    phone.feedMouseButton(1, true, {50, 50});
    phone.sample();
    EXPECT_EQ(phone.touchCount(), 0);
    // The left button makes a finger again at (50, 50), and the move that follows gives a delta of
    // (10, 5).
    phone.feedMouseButton(0, true, {50, 50});
    phone.sample();
    phone.feedMouseMove({60, 55});
    phone.sample();
    ASSERT_EQ(phone.touchCount(), 1);
    EXPECT_EQ(phone.touch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(phone.touch(0).deltaPosition, (Vec2{10, 5}));
}

TEST(InputReleaseAll, CancelsTouchesAndReleasesButtonsAndKeys) {
    Input input;
    input.setEmulateTouchFromMouse(true);
    input.feedTouchDown(4, {1, 1});
    input.feedMouseButton(0, true, {2, 2});
    input.feedKey(Key::Home, true);
    input.sample();
    // The real finger 4 and the finger made by the mouse are tracked side by side.
    ASSERT_EQ(input.touchCount(), 2);

    // Touches end as Canceled, not Ended, so they can be told apart from real lifts, while buttons
    // and keys get an ordinary up frame.
    input.feedReleaseAll();
    input.sample();
    ASSERT_EQ(input.touchCount(), 2);
    EXPECT_EQ(input.touch(0).phase, TouchPhase::Canceled);
    EXPECT_EQ(input.touch(1).phase, TouchPhase::Canceled);
    EXPECT_TRUE(input.mouseButtonUp(0));
    EXPECT_FALSE(input.mouseButton(0));
    EXPECT_TRUE(input.keyUp(Key::Home));
    EXPECT_FALSE(input.key(Key::Home));
    // Cancelled touches are reported for one frame only.
    input.sample();
    EXPECT_EQ(input.touchCount(), 0);

    // After the release the mouse starts a fresh emulated finger.
    input.feedMouseButton(0, true, {3, 3});
    input.sample();
    ASSERT_EQ(input.touchCount(), 1);
    // Began shows that no trace of the cancelled finger is left; a leftover one would be reported
    // with another phase or as a second touch.
    EXPECT_EQ(input.touch(0).phase, TouchPhase::Began);
}

}  // namespace
}  // namespace engine
