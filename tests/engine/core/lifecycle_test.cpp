// What runs in which frame, in which order: creation, start, update, late
// update, destruction and activation of behaviours.

#include <gtest/gtest.h>

#include "engine/core/context.h"
#include "probe.h"

namespace engine::testing {
namespace {

using Lines = std::vector<std::string>;

// Pins the frame in which each hook runs by comparing whole journal lines. A line reads "f", the
// frame count, the probe's label and the hook, so "f2 b late" is the late update of b in frame 2.
// Tests build objects and change them between frames or from a probe's callbacks, then step the
// context with frames(). The count is 0 until the first frame runs, and work done between frames
// carries the number of the last one.
class LifecycleTest : public ::testing::Test {
  protected:
    Context context;
    Journal& journal() { return context.single<Journal>(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) context.runFrame(kFrame);
    }
};

TEST_F(LifecycleTest, CreatedBetweenFramesAwakesAtOnceAndStartsInTheNextFrame) {
    Object& a = Object::createRoot(context, "A");
    addProbe(a, "a");
    EXPECT_EQ(journal().lines, (Lines{"f0 a awake", "f0 a enable"}));
    frames(1);
    EXPECT_EQ(journal().lines,
              (Lines{"f0 a awake", "f0 a enable", "f1 a start", "f1 a update", "f1 a late"}));
}

TEST_F(LifecycleTest, BuildingPlacedDuringUpdateStartsOnlyInTheNextFrame) {
    Object& a = Object::createRoot(context, "A");
    auto& p = addProbe(a, "a");
    p.onUpdate = [&](Probe& self) {
        // The callback runs in every update, so this check limits the creation of B to frame 2.
        if (self.context().clock().frameCount() != 2) return;
        addProbe(Object::createRoot(self.context(), "B"), "b");
    };
    frames(3);
    // The spaces around the label keep other probes' lines out. Awake and enable run at once
    // inside a's update, while start, update and late all wait for frame 3.
    EXPECT_EQ(journal().with(" b "),
              (Lines{"f2 b awake", "f2 b enable", "f3 b start", "f3 b update", "f3 b late"}));
}

TEST_F(LifecycleTest, StartPassRunsInCreationOrderAndStartsWhatItCreates) {
    Object& a = Object::createRoot(context, "A");
    auto& pa = addProbe(a, "a");
    addProbe(Object::createRoot(context, "B"), "b");
    // C comes into being while the start pass is running, after a and b were already queued, so it
    // is started last but still in frame 1.
    pa.onStart = [&](Probe& self) { addProbe(Object::createRoot(self.context(), "C"), "c"); };
    frames(1);
    EXPECT_EQ(journal().with("start"), (Lines{"f1 a start", "f1 b start", "f1 c start"}));
    // c was created in the start pass and is started before the update step.
    EXPECT_EQ(journal().with("update"), (Lines{"f1 a update", "f1 b update", "f1 c update"}));
}

TEST_F(LifecycleTest, DestructionIsDeferredToTheEndOfTheFrame) {
    Object& a = Object::createRoot(context, "A");
    auto& pa = addProbe(a, "a");
    Object& b = Object::createRoot(context, "B");
    addProbe(b, "b");
    Handle<Object> hb = b.handle();
    bool foundAfterDestroy = false;
    pa.onUpdate = [&](Probe& self) {
        if (self.context().clock().frameCount() != 2) return;
        hb->destroy();
        // A lookup right after destroy() must still succeed, because removal waits for the end of
        // the frame.
        foundAfterDestroy = self.context().scenes().find("B") != nullptr;
    };
    pa.onLateUpdate = [&](Probe& self) {
        if (self.context().clock().frameCount() == 2) {
            EXPECT_TRUE(hb) << "still there in late update";
        }
    };
    frames(3);
    EXPECT_TRUE(foundAfterDestroy);
    EXPECT_FALSE(hb);
    EXPECT_EQ(context.scenes().find("B"), nullptr);
    // b still receives the hooks of frame 2 that come before the flush, then disable and destroy.
    EXPECT_EQ(journal().with(" b "),
              (Lines{"f0 b awake", "f0 b enable", "f1 b start", "f1 b update", "f1 b late",
                     "f2 b update", "f2 b late", "f2 b disable", "f2 b destroy"}));
}

TEST_F(LifecycleTest, DestroyingAParentTakesItsSubtreeAndChildHandlesReadAbsent) {
    Object& parent = Object::createRoot(context, "P");
    Object& child = parent.createChild("C");
    addProbe(child, "c");
    Handle<Object> hc = child.handle();
    Handle<Probe> hp = child.getComponent<Probe>();
    parent.destroy();
    // Destroying the parent only marks the subtree at this point; the child goes away during the
    // next frame.
    EXPECT_TRUE(hc);
    frames(1);
    EXPECT_FALSE(hc);
    EXPECT_FALSE(hp);
    EXPECT_EQ(journal().with("destroy"), (Lines{"f1 c destroy"}));
}

TEST_F(LifecycleTest, DeactivationStopsHooksAndReactivationDoesNotAwakeOrStartAgain) {
    Object& a = Object::createRoot(context, "A");
    Object& child = a.createChild("C");
    addProbe(child, "c");
    frames(1);
    // Deactivating the parent disables the child's probe at once, hence "f1 c disable" although
    // frame 1 is over. In the same way, the reactivation after frame 2 is journaled as f2.
    a.setActive(false);
    EXPECT_FALSE(child.activeInHierarchy());
    frames(1);
    a.setActive(true);
    frames(1);
    // Frame 2 leaves no update or late line, and the second enable is followed by neither awake
    // nor start.
    EXPECT_EQ(journal().with(" c "),
              (Lines{"f0 c awake", "f0 c enable", "f1 c start", "f1 c update", "f1 c late",
                     "f1 c disable", "f2 c enable", "f3 c update", "f3 c late"}));
}

TEST_F(LifecycleTest, InactiveObjectAwakesWhenFirstActivatedAndStartsAfterThat) {
    Object& a = Object::createRoot(context, "A");
    // Deactivated before the probe is added, so awake is held back as well and two whole frames
    // leave the journal empty.
    a.setActive(false);
    addProbe(a, "a");
    frames(2);
    EXPECT_TRUE(journal().lines.empty());
    a.setActive(true);
    frames(1);
    EXPECT_EQ(journal().lines,
              (Lines{"f2 a awake", "f2 a enable", "f3 a start", "f3 a update", "f3 a late"}));
}

TEST_F(LifecycleTest, DisabledBehaviourGetsNoUpdatesButItsObjectStaysActive) {
    Object& a = Object::createRoot(context, "A");
    auto& p = addProbe(a, "a");
    frames(1);
    // Disabling takes effect at once and calls onDisable, as deactivation does, but only for this
    // behaviour.
    p.setEnabled(false);
    frames(1);
    p.setEnabled(true);
    frames(1);
    EXPECT_EQ(journal().lines,
              (Lines{"f0 a awake", "f0 a enable", "f1 a start", "f1 a update", "f1 a late",
                     "f1 a disable", "f2 a enable", "f3 a update", "f3 a late"}));
}

TEST_F(LifecycleTest, FixedStepsRunBeforeUpdateAsOwedByTheScaledClock) {
    Object& a = Object::createRoot(context, "A");
    // Probes leave fixed steps out of the journal unless this flag is set.
    addProbe(a, "a").recordFixed = true;
    frames(60);
    EXPECT_EQ(journal().with("fixed").size(), 50u);  // 1 s of game time / 0.02 s
    context.clock().setTimeScale(0.5);
    journal().lines.clear();
    frames(60);
    // At half speed, 60 frames make 0.5 s of game time, and 0.5 / 0.02 = 25 steps.
    EXPECT_EQ(journal().with("fixed").size(), 25u);
    context.clock().setTimeScale(0);
    journal().lines.clear();
    frames(10);
    EXPECT_TRUE(journal().with("fixed").empty());
    // A time scale of 0 owes no fixed steps, yet update still runs once in each of the 10 frames.
    EXPECT_EQ(journal().with("update").size(), 10u);
}

TEST_F(LifecycleTest, FrameStagesRunInTheStatedOrder) {
    // Hooks and probe callbacks append to the same list, which puts engine stages and behaviour
    // hooks into one sequence.
    Lines order;
    auto& hooks = context.hooks();
    hooks.input.push_back([&] { order.push_back("input"); });
    hooks.physicsStep.push_back([&] { order.push_back("physics"); });
    hooks.uiEvents.push_back([&] { order.push_back("ui"); });
    hooks.tweens.push_back([&] { order.push_back("tweens"); });
    hooks.render.push_back([&] { order.push_back("render"); });
    Object& a = Object::createRoot(context, "A");
    auto& p = addProbe(a, "a");
    p.onStart = [&](Probe&) { order.push_back("start"); };
    p.onUpdate = [&](Probe&) { order.push_back("update"); };
    p.onLateUpdate = [&](Probe&) { order.push_back("late"); };
    // A frame of kFrame, about 0.0167 s, would be shorter than one 0.02 s physics step; this
    // length owes a step in the very first frame, so "physics" appears in the list.
    context.runFrame(0.02);
    EXPECT_EQ(order,
              (Lines{"input", "start", "physics", "ui", "update", "tweens", "late", "render"}));
}

TEST_F(LifecycleTest, ApplicationPauseReachesActiveBehavioursOnly) {
    addProbe(Object::createRoot(context, "A"), "a");
    Object& b = Object::createRoot(context, "B");
    addProbe(b, "b");
    b.setActive(false);
    frames(1);
    // Drops the awake, enable and disable lines, and those of the first frame, so that only the
    // pause calls remain to compare.
    journal().lines.clear();
    context.sendApplicationPause(true);
    context.sendApplicationPause(false);
    EXPECT_EQ(journal().lines, (Lines{"f1 a pause", "f1 a resume"}));
}

TEST_F(LifecycleTest, ComponentDestroyedAloneLeavesItsObject) {
    Object& a = Object::createRoot(context, "A");
    auto& p = addProbe(a, "a");
    Handle<Probe> hp(&p);
    p.destroy();
    // A component's destruction is deferred like an object's: the handle holds until the frame has
    // run.
    EXPECT_TRUE(hp);
    frames(1);
    EXPECT_FALSE(hp);
    EXPECT_EQ(a.getComponent<Probe>(), nullptr);
    EXPECT_NE(context.scenes().find("A"), nullptr);
}

TEST(ContextTest, EachContextStartsFresh) {
    {
        // The inner scope destroys the first context before the second is made, so anything found
        // afterwards would have to come from state outside a context.
        Context first;
        first.single<Journal>().add("x");
        Object::createRoot(first, "A");
    }
    Context second;
    EXPECT_TRUE(second.single<Journal>().lines.empty());
    EXPECT_EQ(second.scenes().find("A"), nullptr);
    EXPECT_EQ(&Context::current(), &second);
}

}  // namespace
}  // namespace engine::testing
