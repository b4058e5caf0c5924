// Circle and point queries: every live collider, triggers and solids alike,
// with or without a rigidbody; nothing disabled, inactive or out of the
// simulation; hits ordered by world z, then by the order colliders joined.

#include <gtest/gtest.h>

#include "physics_fixture.h"

namespace engine::testing {
namespace {

using Names = std::vector<std::string>;

// Fills a small world and compares the names returned by circle and point queries with hand-worked
// lists. SetUp runs before each test of this fixture, so changes made in one test never reach the
// next. Live colliders, ones that must stay out and one beyond reach sit close together, so a
// wrong rule shows up as an extra or missing name. The last two tests use the bare physics fixture
// and place their own objects.
class OverlapQueryTest : public PhysicsTest {
  protected:
    void SetUp() override {
        boxAt("solid", {0, 0}, {1, 1});
        circleAt("trigger", {1, 0}, 0.5f, true);
        circleAt("onBody", {-1, 0}, 0.5f, false, Body::Dynamic);
        boxAt("touching", {2.25f, 0}, {0.5f, 0.5f});  // left edge exactly at x = 2
        boxAt("far", {5, 0}, {1, 1});
        boxAt("disabled", {0, 1}, {1, 1}).getComponent<BoxCollider>()->setEnabled(false);
        boxAt("inactive", {0, -1}, {1, 1}).setActive(false);
        // Covers 0 to 1 on both axes, well inside the circles queried below; only its body's flag
        // keeps it out.
        Object& parked = boxAt("parked", {0.5f, 0.5f}, {1, 1}, false, Body::Dynamic);
        parked.getComponent<Rigidbody>()->simulated = false;
    }
};

TEST_F(OverlapQueryTest, CircleFindsEveryLiveColliderItTouches) {
    EXPECT_EQ(names(world.overlapCircleAll({0, 0}, 2)),
              (Names{"solid", "trigger", "onBody", "touching"}));
    // The reach ends 0.01 short of the edge at x = 2, so just "touching" drops out.
    EXPECT_EQ(names(world.overlapCircleAll({0, 0}, 1.99f)), (Names{"solid", "trigger", "onBody"}));
    EXPECT_TRUE(world.overlapCircleAll({20, 20}, 3).empty());
}

TEST_F(OverlapQueryTest, AFilteredCircleKeepsOnlyWhatTheFilterTakes) {
    const auto named = [](std::string prefix) {
        // rfind from position 0 can match only at the start, so this tests a prefix. The prefix is
        // captured by value because the filter outlives the call that makes it.
        return [prefix](const Collider& c) { return c.object().name().rfind(prefix, 0) == 0; };
    };
    EXPECT_EQ(names(world.overlapCircleAll({0, 0}, 2, named("t"))), (Names{"trigger", "touching"}));
    EXPECT_EQ(names(world.overlapCircleAll({0, 0}, 1.99f, named("t"))), (Names{"trigger"}));
    EXPECT_TRUE(world.overlapCircleAll({0, 0}, 2, named("far")).empty()) << "out of reach";
    // The circle covers this box and the filter accepts it, so a filter cannot bring back a
    // collider the world leaves out.
    EXPECT_TRUE(world.overlapCircleAll({0, 0}, 2, named("parked")).empty()) << "not simulated";
    EXPECT_TRUE(world.overlapCircleAll({0, 0}, 2, named("disabled")).empty());
}

TEST_F(OverlapQueryTest, PointFindsWhatContainsIt) {
    EXPECT_EQ(names(world.overlapPointAll({0.5f, 0})), (Names{"solid", "trigger"}))
        << "the box's edge and the circle's rim meet there";
    EXPECT_EQ(world.overlapPoint({5, 0})->object().name(), "far");
    EXPECT_EQ(world.overlapPoint({0, 1}), nullptr) << "disabled";
    EXPECT_EQ(world.overlapPoint({0, -1}), nullptr) << "inactive";
    // Only "parked" contains this point; the trigger's centre is about 0.9 away, beyond its radius
    // of 0.5.
    EXPECT_EQ(world.overlapPoint({0.9f, 0.9f}), nullptr) << "not simulated";
}

TEST_F(OverlapQueryTest, QueriesFollowChangesAtOnceWithoutAStep) {
    context.scenes().find("inactive")->setActive(true);
    context.scenes().find("disabled")->getComponent<BoxCollider>()->setEnabled(true);
    // "far" now shares the origin with "solid" but is listed second, since it joined later and
    // their z is equal.
    context.scenes().find("far")->transform().setLocalPosition({0, 0});
    EXPECT_EQ(names(world.overlapPointAll({0, 0})), (Names{"solid", "far"}));
    EXPECT_EQ(names(world.overlapPointAll({0, 1})), (Names{"disabled"}));
    EXPECT_EQ(names(world.overlapPointAll({0, -1})), (Names{"inactive"}));
}

TEST_F(PhysicsTest, HitsComeInOrderOfWorldZ) {
    Object& back = boxAt("back", {0, 0}, {1, 1});
    boxAt("front", {0, 0}, {1, 1});
    Object& middle = boxAt("middle", {0, 0}, {1, 1});
    // Creation order is back, front, middle; depths 3, 0 and 1 must reorder it to front, middle,
    // back.
    back.transform().setLocalPosition({0, 0, 3});
    middle.transform().setLocalPosition({0, 0, 1});
    EXPECT_EQ(names(world.overlapPointAll({0, 0})), (Names{"front", "middle", "back"}));
    EXPECT_EQ(world.overlapPoint({0, 0})->object().name(), "front");
}

TEST_F(PhysicsTest, AnObjectAskedToGoIsFoundUntilTheEndOfTheFrame) {
    Object& car = circleAt("car", {0, 0}, 0.5f, true, Body::Kinematic);
    std::vector<Names> seen;
    // The log sits on another object, so it keeps running after the car has gone.
    logOn(Object::createRoot(context, "road")).onFixed = [&](ContactLog&) {
        // The query follows destroy() within the same step, so frame 2 still records the car and
        // frame 3 is the first without it.
        if (context.clock().frameCount() == 2) car.destroy();
        seen.push_back(names(world.overlapCircleAll({1, 0}, 1.75f)));
    };
    step(3);
    EXPECT_EQ(seen, (std::vector<Names>{{"car"}, {"car"}, {}}));
}

}  // namespace
}  // namespace engine::testing
