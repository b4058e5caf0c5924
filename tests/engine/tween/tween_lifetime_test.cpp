// How tweens end: killed (with or without completing), with their target,
// by auto-kill, and how their handles read afterwards.

#include "tween_fixture.h"

namespace engine::testing {
namespace {

// A component whose value a tween drives through a setter.
class Dial final : public Component {
    ENGINE_COMPONENT(Dial)
  public:
    // The tests' getters and setters hold a reference to the component, so they must not be called
    // once it is gone.
    float value = 0;
};

using TweenLifetime = TweenTest;

TEST_F(TweenLifetime, DestroyedTargetEndsItsTweensSilently) {
    int completions = 0;
    // A loop count of -1 has no end of its own, so only the destruction of the box can stop this
    // tween.
    Tween endless = tweens().scale(box, 2.0f, 0.5f).loops(-1, LoopType::Yoyo);
    Tween once = tweens().localMoveX(box, 5.0f, 1.0f).onComplete([&] { ++completions; });
    frames(10);
    box.destroy();
    // Until the end-of-frame flush the object and its tweens are still there.
    EXPECT_TRUE(endless.isActive());
    frames(1);
    EXPECT_FALSE(endless.isActive());
    EXPECT_FALSE(once.isPlaying());
    EXPECT_EQ(tweens().activeCount(), 0u);
    // Two seconds, well past the 1 s move, so a completion that was still pending would have fired
    // by now.
    frames(120);
    EXPECT_EQ(completions, 0);
    // Calls on dead handles do nothing.
    endless.kill(true);
    once.restart();
    EXPECT_EQ(completions, 0);
}

TEST_F(TweenLifetime, DestroyedComponentEndsTheTweensThatDriveIt) {
    auto& dial = box.addComponent<Dial>();
    int sets = 0;
    // The target is the component and not the box, which ties the tween's life to the dial. The
    // lambdas capture the dial by reference, so a setter call after its destruction would write to
    // a dead object.
    tweens().tweenFloat(
        dial, [&dial] { return dial.value; },
        [&dial, &sets](float v) {
            dial.value = v;
            ++sets;
        },
        1.0f, 1.0f);
    frames(5);
    dial.destroy();
    frames(1);
    // Taken after the frame that removes the dial, because the tween may still set the value
    // during that frame.
    const int setsAtDestruction = sets;
    frames(60);
    EXPECT_EQ(sets, setsAtDestruction);
    EXPECT_EQ(tweens().activeCount(), 0u);
    // Only the component was destroyed; the object that carried it must live on.
    EXPECT_TRUE(box.handle());
}

TEST_F(TweenLifetime, KillStopsWhereItIsAndKillWithCompleteJumpsToTheEnd) {
    struct Case {
        bool complete;
        float expected;
        int completions;
    };
    // Half of a linear 1 s move to 10 is 5, where a plain kill leaves the box. Killing with
    // completion puts it on 10 and runs the callback once.
    const Case cases[] = {{false, 5.0f, 0}, {true, 10.0f, 1}};
    for (const auto& c : cases) {
        box.transform().setLocalPosition({0, 0, 0});
        int completions = 0;
        Tween t = tweens().localMoveX(box, 10.0f, 1.0f).ease(Ease::Linear).onComplete([&] {
            ++completions;
        });
        frames(30);
        t.kill(c.complete);
        EXPECT_FALSE(t.isActive());
        EXPECT_NEAR(box.transform().localPosition().x, c.expected, 1e-3);
        // Runs beyond the original end, so a tween that was still moving the box would show.
        frames(60);
        EXPECT_NEAR(box.transform().localPosition().x, c.expected, 1e-3);
        EXPECT_EQ(completions, c.completions);
        t.kill(true);
        EXPECT_EQ(completions, c.completions) << "a killed tween completes only once";
    }
}

TEST_F(TweenLifetime, CompletingDuringTheDelayStillLandsOnTheEnd) {
    // From a scale of 0, the 1 checked below can only come from completing: the three frames make
    // up 0.05 s of a 2 s delay, so the tween has not started by then.
    box.transform().setLocalScale({0, 0, 0});
    bool completed = false;
    Tween t = tweens().scale(box, 1.0f, 0.5f).delay(2).onComplete([&] { completed = true; });
    frames(3);
    t.kill(true);
    EXPECT_EQ(box.transform().localScale(), (Vec3{1, 1, 1}));
    EXPECT_TRUE(completed);
}

TEST_F(TweenLifetime, CompletingAnEndlessYoyoEndsTheCurrentLoop) {
    Tween t = tweens().localMoveX(box, 10.0f, 1.0f).loops(-1, LoopType::Yoyo);
    frames(90);  // in the second, backward loop
    t.kill(true);
    // A second loop runs from 10 back to 0, so completing lands on the start value. An endless
    // tween has no last loop, and the end of the current one stands in for it.
    EXPECT_EQ(box.transform().localPosition().x, 0.0f);
}

TEST_F(TweenLifetime, KillTweensOfTouchesOnlyThatObject) {
    Object& other = Object::createRoot(context, "Other");
    auto& dial = box.addComponent<Dial>();
    int completions = 0;
    tweens().scale(box, 2.0f, 1.0f).onComplete([&] { ++completions; });
    // Aimed at a component of the box, this tween still counts as one of the box's own, which is
    // why two are killed below.
    tweens()
        .tweenFloat(
            dial, [&dial] { return dial.value; }, [&dial](float v) { dial.value = v; }, 1.0f, 1.0f)
        .onComplete([&] { ++completions; });
    Tween survivor = tweens().scale(other, 2.0f, 1.0f);
    frames(10);
    EXPECT_TRUE(tweens().isTweening(box));
    // With true, both tweens jump to their ends and report completion, although only 10 of their
    // 60 frames have run.
    EXPECT_EQ(tweens().killTweensOf(box, true), 2);
    EXPECT_EQ(completions, 2);
    EXPECT_EQ(box.transform().localScale().x, 2.0f);
    EXPECT_EQ(dial.value, 1.0f);
    EXPECT_FALSE(tweens().isTweening(box));
    EXPECT_TRUE(survivor.isPlaying());
    // Nothing is left to kill, so the count is 0 and the call does no harm.
    EXPECT_EQ(tweens().killTweensOf(box), 0);
}

TEST_F(TweenLifetime, WithoutAutoKillACompletedTweenStaysAndCanRestart) {
    int completions = 0;
    Tween t =
        tweens().localMoveX(box, 10.0f, 0.5f).ease(Ease::Linear).setAutoKill(false).onComplete([&] {
            ++completions;
        });
    // The move takes 30 frames. Ten more show that the finished tween stays active without
    // playing, and does not complete again.
    frames(40);
    EXPECT_TRUE(t.isActive());
    EXPECT_FALSE(t.isPlaying());
    EXPECT_EQ(completions, 1);
    // The box is back at the start at once, before another frame runs. Halfway through the second
    // run, after 15 frames, it is at 5 again.
    t.restart();
    EXPECT_EQ(box.transform().localPosition().x, 0.0f);
    frames(15);
    EXPECT_NEAR(box.transform().localPosition().x, 5.0f, 1e-3);
    frames(15);
    EXPECT_EQ(completions, 2);
    // With auto-kill off, completion does not remove the tween, so it has to be killed by hand.
    t.kill();
    frames(1);
    EXPECT_EQ(tweens().activeCount(), 0u);
}

TEST_F(TweenLifetime, CallbackThatKillsEverythingOnItsTargetIsSafe) {
    Tween longer = tweens().localMoveY(box, 10.0f, 2.0f);
    // The callback runs while the tweens are being stepped, and it kills both the other tween and
    // the one that is calling it. The manager must therefore cope with its tweens ending in the
    // middle of a step.
    tweens().localMoveX(box, 10.0f, 0.5f).onComplete([&] { tweens().killTweensOf(box); });
    frames(40);
    EXPECT_FALSE(longer.isActive());
    // The exact height does not matter, only that it no longer changes although the longer move
    // had 80 frames to go.
    const float y = box.transform().localPosition().y;
    frames(30);
    EXPECT_EQ(box.transform().localPosition().y, y);
}

}  // namespace
}  // namespace engine::testing
