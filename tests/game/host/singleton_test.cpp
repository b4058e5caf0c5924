// SingletonBehaviour: found or created, Init() once per instance taken, and
// a new one after the instance is destroyed.

#include <gtest/gtest.h>

#include "game/host/singleton_behaviour.h"

namespace town {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// Counts the Init() calls on this one instance, so a value of 1 shows that taking it again does
// not initialise it again.
class Probe : public SingletonBehaviour<Probe> {
    ENGINE_COMPONENT(Probe)
  public:
    int inits = 0;
    void Init() override { ++inits; }
};

TEST(SingletonBehaviourTest, CreatedOnFirstUseWithOneInit) {
    engine::Context context;
    Probe& first = Probe::Instance();
    Probe& again = Probe::Instance();
    EXPECT_EQ(&first, &again) << "two accesses in one frame";
    EXPECT_EQ(first.inits, 1);
    EXPECT_EQ(first.object().name(), "Singleton of Probe");
    EXPECT_EQ(context.scenes().roots().size(), 1u);
}

TEST(SingletonBehaviourTest, AnActiveOneInTheSceneIsTakenInsteadOfANewOne) {
    engine::Context context;
    // The inactive Probe is created first, so a search that ignored activity could come upon it
    // before the placed one. That one sits on a child, so the search has to look below the roots.
    engine::Object& asleep = engine::Object::createRoot(context, "inactive");
    asleep.setActive(false);
    asleep.addComponent<Probe>();
    engine::Object& holder = engine::Object::createRoot(context, "Canvas").createChild("review");
    Probe& placed = holder.addComponent<Probe>();
    EXPECT_EQ(&Probe::Instance(), &placed);
    EXPECT_EQ(placed.inits, 1);
    // The two roots are "inactive" and "Canvas"; a created singleton would be a third.
    EXPECT_EQ(context.scenes().roots().size(), 2u) << "nothing created";
}

TEST(SingletonBehaviourTest, DestroyingTheInstanceLetsTheNextUseFindOrCreateAnother) {
    engine::Context context;
    Probe& first = Probe::Instance();
    first.object().destroy();
    context.runFrame(kFrame);
    Probe& second = Probe::Instance();
    // inits belongs to the instance, so the new Probe starts at 0 and gets an Init() of its own.
    EXPECT_EQ(second.inits, 1);
    EXPECT_FALSE(second.isDestroyed());
    EXPECT_EQ(context.scenes().find("Singleton of Probe"), &second.object());
}

}  // namespace
}  // namespace town
