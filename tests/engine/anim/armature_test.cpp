// Armatures: frames at their rate, play counts and the "complete" event,
// the per-animation defaults, inactive and scaled time, copies that start
// clean, and what bad data does.

#include "anim_fixture.h"
#include "engine/anim/armature_renderer.h"
#include "engine/core/instantiate.h"
#include "field_setter.h"

namespace engine::testing {
namespace {

using ArmatureTest = AnimTest;

// At 60 steps a second and 4 frames a second each picture of "zou" lasts 15 steps, so the samples
// sit on both sides of a change: step 14 still shows picture 0, 15 shows picture 1, and 60 wraps
// back to picture 0.
TEST_F(ArmatureTest, ShowsFramesAtTheAnimationsRateAndLoops) {
    Object& cat = Object::createRoot(context, "Cat");
    Armature& armature = makeArmature(cat);
    armature.play("zou");
    const std::pair<int, const char*> samples[] = {
        {0, "Cat/zou_0"},  {14, "Cat/zou_0"}, {15, "Cat/zou_1"}, {45, "Cat/zou_3"},
        {59, "Cat/zou_3"}, {60, "Cat/zou_0"}, {75, "Cat/zou_1"}};
    int done = 0;
    for (const auto& [frame, path] : samples) {
        // The table holds absolute frames while frames() advances by a step, so only the
        // difference is run. The samples must therefore stay in ascending order.
        frames(frame - done);
        done = frame;
        EXPECT_EQ(shown(armature), path) << "frame " << frame;
    }
    EXPECT_TRUE(armature.isPlaying());
    EXPECT_EQ(armature.lastAnimationName(), "zou");
}

// Two cycles of 60 steps end exactly at step 120. One step earlier nothing may have fired; at the
// end the picture must stay on zou_3, not wrap to zou_0 as a loop would.
TEST_F(ArmatureTest, PlayingTwiceCompletesOnceAfterTwoCyclesOnTheLastFrame) {
    Object& cat = Object::createRoot(context, "Cat");
    Armature& armature = makeArmature(cat);
    std::vector<std::string> completed;
    armature.addEventListener("complete", [&](const ArmatureEvent& e) {
        EXPECT_EQ(&e.armature, &armature);
        completed.push_back(e.animationName);
    });
    armature.play("zou", 2);
    frames(119);
    EXPECT_TRUE(completed.empty());
    EXPECT_TRUE(armature.isPlaying());
    frames(1);
    EXPECT_EQ(completed, std::vector<std::string>{"zou"});
    EXPECT_FALSE(armature.isPlaying());
    EXPECT_EQ(shown(armature), "Cat/zou_3");
    // Another two cycles' worth of time shows that a finished armature neither fires again nor
    // moves.
    frames(120);
    EXPECT_EQ(completed.size(), 1u);
    EXPECT_EQ(shown(armature), "Cat/zou_3");
}

// A play count of -1 takes the count from the animation data, 0 repeats for ever, and a positive
// number overrides the data. For "huanhu", 0.25 s is 15 steps, so its own count of 3 gives 45
// while an explicit 1 gives 15.
TEST_F(ArmatureTest, PlayCountTable) {
    struct Case {
        const char* name;
        int playTimes;
        int completesAtFrame;  // −1: never within 10 s
    };
    const Case cases[] = {
        {"zou", -1, -1},     // data: loop
        {"zou", 0, -1},      // for ever
        {"zou", 1, 60},      // 4 frames at 4 fps
        {"hd_1", -1, 60},    // data: loop false, 2 frames at 2 fps
        {"huanhu", -1, 45},  // data: playTimes 3 of 0.25 s
        {"huanhu", 1, 15},
    };
    for (const auto& c : cases) {
        Object& cat = Object::createRoot(context, "Cat");
        Armature& armature = makeArmature(cat);
        int completedAt = -1;
        // The cases share one context whose clock keeps running, so completion is measured from
        // the frame count at the start of each case.
        const auto startFrame = context.clock().frameCount();
        armature.addEventListener("complete", [&](const ArmatureEvent&) {
            completedAt = static_cast<int>(context.clock().frameCount() - startFrame);
        });
        armature.play(c.name, c.playTimes);
        frames(600);
        EXPECT_EQ(completedAt, c.completesAtFrame) << c.name << " x" << c.playTimes;
        EXPECT_EQ(armature.isPlaying(), c.completesAtFrame < 0) << c.name;
        // The listener captures locals of this iteration by reference, so the cat has to go before
        // they do. The extra frame runs while they are still alive.
        cat.destroy();
        frames(1);
    }
}

// Starts an animation from its own per-frame step in a chosen frame.
class Starter final : public Behaviour {
    ENGINE_COMPONENT(Starter)
  public:
    Handle<Armature> armature;
    std::int64_t inFrame = 0;
    void update() override {
        // The equality test makes play() happen in one frame only; a "greater or equal" here would
        // restart the animation each frame and it would never complete.
        if (context().clock().frameCount() == inFrame) armature->play("huanhu", 1);
    }
};

// The frame in which play() is called must not count towards the animation, even though the
// armature updates after the call. Counting it would complete the 15 steps at frame 16 instead of
// 17.
TEST_F(ArmatureTest, PlayingDuringAFrameStartsCountingInTheNextOne) {
    // The starter updates before the armature in the same frame.
    Starter& starter = Object::createRoot(context, "Driver").addComponent<Starter>();
    Object& cat = Object::createRoot(context, "Cat");
    Armature& armature = makeArmature(cat);
    starter.armature = &armature;
    starter.inFrame = 2;
    int completedAt = -1;
    armature.addEventListener("complete", [&](const ArmatureEvent&) {
        completedAt = static_cast<int>(context.clock().frameCount());
    });
    frames(20);
    // 0.25 s counted from frame 3 on.
    EXPECT_EQ(completedAt, 2 + 15);
}

// After 20 steps "zou" is on picture 1. A failed play() must leave the name, the playing state and
// the position alone; one that reset before looking the name up would show picture 0 or stop.
TEST_F(ArmatureTest, UnknownAnimationIsLoggedAndChangesNothing) {
    Object& cat = Object::createRoot(context, "Cat");
    Armature& armature = makeArmature(cat);
    armature.play("zou");
    frames(20);
    armature.play("fly", 1);
    EXPECT_TRUE(context.log().contains(
        LogLevel::Warning,
        "Armature on Cat: no animation \"fly\" in \"Cat/anim\"; it keeps what it shows"));
    EXPECT_EQ(armature.lastAnimationName(), "zou");
    EXPECT_TRUE(armature.isPlaying());
    EXPECT_EQ(shown(armature), "Cat/zou_1");
}

// Only active time counts: 20 steps, then 40 inactive ones, then 10 more make 30, which is picture
// 2. Had the inactive steps counted, the armature would have reached 60 and wrapped to picture 0.
TEST_F(ArmatureTest, InactiveArmatureHoldsItsFrameAndScaledTimeRunsFaster) {
    Object& cat = Object::createRoot(context, "Cat");
    Armature& armature = makeArmature(cat);
    armature.play("zou");
    frames(20);
    cat.setActive(false);
    frames(40);
    cat.setActive(true);
    EXPECT_EQ(shown(armature), "Cat/zou_1");
    frames(10);
    EXPECT_EQ(shown(armature), "Cat/zou_2");

    int completions = 0;
    armature.addEventListener("complete", [&](const ArmatureEvent&) { ++completions; });
    // At double speed the 60-step cycle takes 30 steps, so step 29 must still be silent.
    armature.setTimeScale(2);
    armature.play("zou", 1);
    frames(29);
    EXPECT_EQ(completions, 0);
    frames(1);
    EXPECT_EQ(completions, 1);
}

// The second armature is started inside the first one's completion at frame 60 and counts from
// frame 61, so its 60 steps end at frame 120. Counting the starting frame would give 119.
TEST_F(ArmatureTest, CompletionListenersCanChainArmatures) {
    // A logo sequence: the first armature hides itself and starts the next.
    Object& first = Object::createRoot(context, "First");
    Object& second = Object::createRoot(context, "Second");
    Armature& a = makeArmature(first);
    Armature& b = makeArmature(second);
    second.setActive(false);
    std::vector<std::string> journal;
    a.addEventListener("complete", [&](const ArmatureEvent& e) {
        journal.push_back("f" + std::to_string(context.clock().frameCount()) + " first " +
                          e.animationName);
        first.setActive(false);
        second.setActive(true);
        b.play("hd_1", 1);
    });
    b.addEventListener("complete", [&](const ArmatureEvent& e) {
        journal.push_back("f" + std::to_string(context.clock().frameCount()) + " second " +
                          e.animationName);
    });
    a.play("hd_1", 1);
    // The run goes on well past frame 120, so a repeated completion of either armature would add a
    // line to the journal and fail the comparison.
    frames(200);
    EXPECT_EQ(journal, (std::vector<std::string>{"f60 first hd_1", "f120 second hd_1"}));
}

// The first run ends at step 60, so at 70 the armature rests on its last picture. The second
// play() must show picture 0 and clear the completed state at once, as no frame runs before the
// checks.
TEST_F(ArmatureTest, PlayingAgainRestartsFromTheFirstFrame) {
    Object& cat = Object::createRoot(context, "Cat");
    Armature& armature = makeArmature(cat);
    armature.play("zou", 1);
    frames(70);
    EXPECT_TRUE(armature.isCompleted());
    armature.play("zou", 1);
    EXPECT_EQ(shown(armature), "Cat/zou_0");
    EXPECT_TRUE(armature.isPlaying());
    EXPECT_FALSE(armature.isCompleted());
}

TEST_F(ArmatureTest, TemplateFieldsChooseWhatPlaysOnCreation) {
    Object& cat = Object::createRoot(context, "Cat");
    auto armature = std::make_shared<Armature>();
    // FieldSetter reads each value with std::get for the field's exact type, so strings are built
    // as std::string and floats carry their suffix.
    FieldSetter setter({{"animationData", std::string("Cat/anim")},
                        {"animationName", std::string("huanhu")},
                        {"playTimes", 1},
                        {"flipX", true},
                        {"timeScale", 0.5f}});
    armature->visitFields(setter);
    EXPECT_TRUE(setter.unused().empty());
    // The fields are filled in before attaching, and attaching alone starts the animation: no
    // play() is called in this test.
    cat.attach(armature);
    EXPECT_TRUE(armature->isPlaying());
    EXPECT_EQ(armature->lastAnimationName(), "huanhu");
    EXPECT_TRUE(armature->flipX());
    int completions = 0;
    armature->addEventListener("complete", [&](const ArmatureEvent&) { ++completions; });
    frames(30);  // 0.25 s at half speed
    EXPECT_EQ(completions, 1);
    // The armature must end up with a single renderer on its object, not one for each step of its
    // setup.
    EXPECT_EQ(cat.getComponents<ArmatureRenderer>().size(), 1u);
}

// A negative scale must not run the animation backwards or stop it. At normal speed 30 steps would
// show picture 2; here the armature still counts as playing but stays on picture 0.
TEST_F(ArmatureTest, NegativeTimeScaleFromATemplateHoldsTheFrame) {
    Object& cat = Object::createRoot(context, "Cat");
    auto armature = std::make_shared<Armature>();
    FieldSetter setter({{"animationData", std::string("Cat/anim")}, {"timeScale", -3.0f}});
    armature->visitFields(setter);
    cat.attach(armature);
    armature->play("zou");
    frames(30);
    EXPECT_EQ(shown(*armature), "Cat/zou_0");
    EXPECT_TRUE(armature->isPlaying());
}

// Showing a picture is not playing: without play() the time that passes must not move it on.
TEST_F(ArmatureTest, BeforeAnythingPlaysItShowsAFirstFrame) {
    Object& cat = Object::createRoot(context, "Cat");
    Armature& armature = makeArmature(cat);
    EXPECT_EQ(shown(armature), "Cat/hd_0");  // first animation by name
    EXPECT_FALSE(armature.isPlaying());
    frames(30);
    EXPECT_EQ(shown(armature), "Cat/hd_0");
}

// A copy takes over the settings (data and flip) but none of the running state: not the animation
// in progress, its name or the listeners.
TEST_F(ArmatureTest, CopyOfAnArmatureStartsCleanWithTheSameSettings) {
    Object& parent = Object::createRoot(context, "Animal");
    Object& cat = parent.createChild("Cat");
    Armature& armature = makeArmature(cat);
    armature.setFlipX(true);
    int oldCompletions = 0;
    armature.addEventListener("complete", [&](const ArmatureEvent&) { ++oldCompletions; });
    armature.play("zou", 1);
    frames(30);

    Object& copy = instantiate(cat, &parent);
    Armature* clone = copy.getComponent<Armature>();
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(copy.getComponents<ArmatureRenderer>().size(), 1u);
    EXPECT_EQ(clone->animationData(), "Cat/anim");
    EXPECT_TRUE(clone->flipX());
    EXPECT_FALSE(clone->isPlaying());
    EXPECT_EQ(clone->lastAnimationName(), "");
    int cloneCompletions = 0;
    clone->addEventListener("complete", [&](const ArmatureEvent&) { ++cloneCompletions; });
    clone->play("huanhu", 1);
    // The original is destroyed halfway through its 60 steps, so its listener must stay silent. A
    // listener carried over to the clone would also show up here, when the clone completes after
    // 15 steps.
    cat.destroy();
    frames(60);
    EXPECT_EQ(cloneCompletions, 1);
    EXPECT_EQ(oldCompletions, 0);
    EXPECT_EQ(loads["Cat/anim"], 1) << "the data is read once";
}

// Both armatures ask for the same missing data, and both are told to play, yet the log may hold
// one message. The lines are counted because a mere search could not tell one report from two.
TEST_F(ArmatureTest, MissingDataIsReportedOnceAndShowsNothing) {
    Object& a = Object::createRoot(context, "A");
    Object& b = Object::createRoot(context, "B");
    Armature& first = makeArmature(a, "Dog/anim");
    Armature& second = makeArmature(b, "Dog/anim");
    first.play("zou");
    second.play("zou");
    frames(3);
    int notFound = 0;
    for (const auto& line : context.log().recent()) {
        if (line.text == "Animation data \"Dog/anim\" not found: armatures using it show nothing")
            ++notFound;
    }
    EXPECT_EQ(notFound, 1);
    EXPECT_FALSE(first.isPlaying());
    EXPECT_EQ(first.currentSprite(), nullptr);
    // Without data there is no frame index to give, and -1 stands for that.
    EXPECT_EQ(first.currentFrame(), -1);
    EXPECT_EQ(second.animations(), nullptr);
}

}  // namespace
}  // namespace engine::testing
