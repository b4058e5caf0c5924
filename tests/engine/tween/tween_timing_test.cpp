// How tweens move in time: eased values frame by frame, completion,
// delays, loops of every kind and the scaled clock.

#include <vector>

#include "tween_fixture.h"

namespace engine::testing {
namespace {

// A value expected at a point in time. Frames are counted from the start and not from the sample
// before, so the tests run only the difference to what is already done.
struct Sample {
    int frame;  // frames of 1/60 s run since the tween was made
    float value;
};

using TweenTiming = TweenTest;

TEST_F(TweenTiming, ScaleWithTheDefaultEaseFollowsOutQuadAndCompletesOnceAtTheEnd) {
    int completions = 0;
    int completedAtFrame = -1;
    tweens().scale(box, 1.25f, 1.0f).onComplete([&] {
        ++completions;
        // The context is new for each test, so its frame count is also the number of frames since
        // the tween was made.
        completedAtFrame = static_cast<int>(context.clock().frameCount());
    });
    // At frame 15 a quarter of the time is gone: OutQuad gives 0.4375, and 1 + 0.25 * 0.4375 =
    // 1.109375. Frame 59 is still just short of the end, and frame 90 shows that the scale stays
    // put afterwards.
    const Sample samples[] = {{0, 1.0f},        {15, 1.109375f}, {30, 1.1875f}, {45, 1.234375f},
                              {59, 1.2499305f}, {60, 1.25f},     {90, 1.25f}};
    int done = 0;
    for (const auto& s : samples) {
        frames(s.frame - done);
        done = s.frame;
        const Vec3 scale = box.transform().localScale();
        EXPECT_NEAR(scale.x, s.value, 1e-4) << "frame " << s.frame;
        // A single number scales all three axes alike.
        EXPECT_EQ(scale.x, scale.y);
        EXPECT_EQ(scale.x, scale.z);
    }
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(completedAtFrame, 60);
}

TEST_F(TweenTiming, ChosenEaseShapesTheWay) {
    struct Case {
        Ease ease;
        float atHalf;
    };
    // Each value is 10 times the curve at 0.5. OutBack is beyond its target at that point and has
    // to come back to exactly 10.
    const Case cases[] = {{Ease::Linear, 5.0f},
                          {Ease::InQuad, 2.5f},
                          {Ease::OutBack, 10.876975f},
                          {Ease::OutBounce, 7.65625f}};
    for (const auto& c : cases) {
        // The previous row's tween ended at its 60th frame, so it no longer writes over this
        // reset.
        box.transform().setLocalPosition({0, 0, 0});
        tweens().localMoveX(box, 10.0f, 1.0f).ease(c.ease);
        frames(30);
        EXPECT_NEAR(box.transform().localPosition().x, c.atHalf, 1e-3)
            << "ease " << static_cast<int>(c.ease);
        frames(30);
        EXPECT_EQ(box.transform().localPosition().x, 10.0f);
    }
}

TEST_F(TweenTiming, DelayPostponesTheStartAndTheStartValueIsReadWhenItEnds) {
    int completedAtFrame = -1;
    // The delay takes 30 frames and the tween 60, hence completion at frame 90.
    tweens().scale(box, 2.0f, 1.0f).ease(Ease::Linear).delay(0.5f).onComplete([&] {
        completedAtFrame = static_cast<int>(context.clock().frameCount());
    });
    frames(15);
    // Changed during the delay: the tween starts from here.
    box.transform().setLocalScale({1.5f, 1.5f, 1.5f});
    frames(15);
    // The delay has just run out and the tween is at its very beginning, so the changed scale must
    // still stand.
    EXPECT_FLOAT_EQ(box.transform().localScale().x, 1.5f);
    frames(30);
    // Halfway from 1.5 to 2 is 1.75. Had the start been read when the tween was made, halfway from
    // 1 to 2 would give 1.5.
    EXPECT_NEAR(box.transform().localScale().x, 1.75f, 1e-4);
    frames(30);
    EXPECT_EQ(box.transform().localScale().x, 2.0f);
    EXPECT_EQ(completedAtFrame, 90);
}

TEST_F(TweenTiming, LoopTypesTableOverTwoLoops) {
    struct Case {
        LoopType type;
        std::vector<Sample> samples;  // linear 0 → 10 in 1 s, two loops
        float end;
    };
    // Frame 60 is the border between the loops and already belongs to the second: Restart is back
    // at 0, while Yoyo and Incremental are at 10. From there Yoyo returns to 0 and Incremental
    // adds another 10 to reach 20.
    const Case cases[] = {
        {LoopType::Restart, {{30, 5}, {60, 0}, {90, 5}}, 10},
        {LoopType::Yoyo, {{30, 5}, {60, 10}, {75, 7.5f}, {90, 5}}, 0},
        {LoopType::Incremental, {{30, 5}, {60, 10}, {90, 15}}, 20},
    };
    for (const auto& c : cases) {
        box.transform().setLocalPosition({0, 0, 0});
        int completions = 0;
        Tween t = tweens()
                      .localMoveX(box, 10.0f, 1.0f)
                      .ease(Ease::Linear)
                      .loops(2, c.type)
                      .onComplete([&] { ++completions; });
        int done = 0;
        for (const auto& s : c.samples) {
            frames(s.frame - done);
            done = s.frame;
            EXPECT_NEAR(box.transform().localPosition().x, s.value, 1e-3)
                << "loop type " << static_cast<int>(c.type) << " frame " << s.frame;
        }
        // Runs whatever is left of the 120 frames that two loops take.
        frames(120 - done);
        EXPECT_EQ(box.transform().localPosition().x, c.end) << static_cast<int>(c.type);
        // The callback belongs to the tween as a whole and not to each loop.
        EXPECT_EQ(completions, 1);
        EXPECT_FALSE(t.isActive());
    }
}

TEST_F(TweenTiming, EndlessYoyoPulsesBetweenBothEndsAndNeverCompletes) {
    bool completed = false;
    Tween pulse = tweens().scale(box, 1.25f, 0.5f).loops(-1, LoopType::Yoyo).onComplete([&] {
        completed = true;
    });
    // Both begin outside the range of 1 to 1.25, so the first sample replaces them.
    float lowest = 2, highest = 0;
    for (int i = 0; i < 600; ++i) {
        frames(1);
        const float s = box.transform().localScale().x;
        lowest = std::min(lowest, s);
        highest = std::max(highest, s);
    }
    // 10 s = 20 half-second loops: back at the start value.
    EXPECT_NEAR(box.transform().localScale().x, 1.0f, 1e-4);
    EXPECT_NEAR(lowest, 1.0f, 1e-3);
    EXPECT_NEAR(highest, 1.25f, 1e-3);
    frames(15);
    // Fifteen frames are half of the next forward loop: 1 + 0.25 * 0.75 = 1.1875. The pulse thus
    // goes on in the right phase after 20 loops.
    EXPECT_NEAR(box.transform().localScale().x, 1.1875f, 1e-4);
    EXPECT_TRUE(pulse.isActive());
    EXPECT_TRUE(pulse.isPlaying());
    EXPECT_FALSE(completed);
}

TEST_F(TweenTiming, AdvancesByTheScaledClock) {
    // At half speed 60 frames count as 0.5 s, so the 1 s move is at its middle. At a scale of 0 it
    // must hold its place.
    context.clock().setTimeScale(0.5);
    tweens().localMoveX(box, 10.0f, 1.0f).ease(Ease::Linear);
    frames(60);
    EXPECT_NEAR(box.transform().localPosition().x, 5.0f, 1e-3);
    context.clock().setTimeScale(0);
    frames(60);
    EXPECT_NEAR(box.transform().localPosition().x, 5.0f, 1e-3);
}

TEST_F(TweenTiming, NewerTweenOnTheSameValueWins) {
    // Closing and reopening a palette button in one tap: both tweens run,
    // the one made last decides.
    tweens().scale(box, 1.0f, 1.0f);
    // The older tween goes from 1 to 1 and keeps writing 1 every frame. The expected 1.1875
    // appears only if the newer tween is applied after it, so the order of creation must be kept
    // when stepping.
    tweens().scale(box, 1.25f, 1.0f);
    frames(30);
    EXPECT_NEAR(box.transform().localScale().x, 1.1875f, 1e-4);
    frames(30);
    EXPECT_EQ(box.transform().localScale().x, 1.25f);
}

TEST_F(TweenTiming, TweenStartedFromACompletionCallbackAdvancesFromTheNextFrame) {
    tweens().localMoveX(box, 10.0f, 0.5f).ease(Ease::Linear).onComplete([&] {
        // Made in the middle of a step, at frame 30. Were it advanced in that same step, y would
        // not be 0 below, and 30 frames later it would be about 5.17 instead of 5.
        tweens().localMoveY(box, 10.0f, 1.0f).ease(Ease::Linear);
    });
    frames(30);
    EXPECT_EQ(box.transform().localPosition().x, 10.0f);
    EXPECT_EQ(box.transform().localPosition().y, 0.0f);
    frames(30);
    EXPECT_NEAR(box.transform().localPosition().y, 5.0f, 1e-3);
}

TEST_F(TweenTiming, ZeroDurationJumpsToTheEndInTheNextStep) {
    int completions = 0;
    // With a duration of 0, progress cannot be found by dividing by the duration; one frame must
    // bring both the end value and the completion.
    tweens().anchorMove(box, {3, 4}, 0).onComplete([&] { ++completions; });
    frames(1);
    EXPECT_EQ(box.transform().anchoredPosition(), (Vec2{3, 4}));
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTiming, AnchoredMoveAndColourAndFloatThroughSetters) {
    box.transform().makeRect();
    // The tweens below hold references to these locals. All of them finish within the 60 frames
    // run here, so none outlives what it writes to.
    Color colour{1, 1, 1, 1};
    float alpha = 0;
    tweens().anchorMove(box, {0, -300}, 0.25f).ease(Ease::Linear);
    tweens()
        .tweenColor(
            box, [&] { return colour; }, [&](Color c) { colour = c; }, {0, 0, 0, 0}, 1.0f)
        .ease(Ease::Linear);
    // No ease is chosen, so the default OutQuad applies: 0.5 * 0.75 = 0.375 at half time, where
    // the linear colour is at 0.5.
    tweens().tweenFloat(
        box, [&] { return alpha; }, [&](float a) { alpha = a; }, 0.5f, 1.0f);
    frames(15);
    // The move lasts 0.25 s, exactly these 15 frames, so it has already arrived while the other
    // two are under way.
    EXPECT_EQ(box.transform().anchoredPosition(), (Vec2{0, -300}));
    frames(15);
    EXPECT_NEAR(colour.r, 0.5f, 1e-3);
    EXPECT_NEAR(colour.a, 0.5f, 1e-3);
    EXPECT_NEAR(alpha, 0.375f, 1e-3);
    frames(30);
    EXPECT_EQ(colour, (Color{0, 0, 0, 0}));
    EXPECT_EQ(alpha, 0.5f);
}

}  // namespace
}  // namespace engine::testing
