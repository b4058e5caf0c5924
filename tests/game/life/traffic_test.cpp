// Cars: motion, views and sensors per heading, turns at guide points,
// spawn points, and the edge of the map.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/object.h"
#include "engine/physics/box_collider.h"
#include "engine/ui/image.h"
#include "game/life/car.h"
#include "game/life/car_way.h"
#include "tests/game/life/life_world.h"

namespace town {
namespace {

using engine::Object;
using engine::Vec2;
using engine::Vec3;

// Drives cars through a small simulated world and checks where they go, which picture and sensor
// they use, and when they appear or vanish. gtest builds a new fixture for each test, so no car or
// guide is carried from one test to the next. A test lays guides or spawn points on world.map,
// puts its cars under world.cars, advances with world.step and then reads the car's transform, way
// and sensors. Expected positions follow from the motion of one step, 0.02 in x and 0.0115 in y,
// signed by the heading.
class TrafficTest : public ::testing::Test {
  protected:
    testing::LifeWorld world;

    // The checks are EXPECT because gtest's ASSERT macros only compile in functions that return
    // void. The reference lasts only as long as the car's object, so a test that expects the car
    // to vanish must hold a handle instead.
    Car& newCar(Vec3 at, 方向 way) {
        Object* o = engine::instantiateTemplate(world.context, CarWay::kCarTemplate, world.cars);
        EXPECT_NE(o, nullptr);
        Car* car = o->getComponent<Car>();
        EXPECT_NE(car, nullptr);
        car->Changeway(at, way);
        return *car;
    }
    // A guide point with a 4 × 4 solid box, as the carway templates lay them.
    CarWay& guide(Vec2 at, 方向 way, bool newcar = false) {
        Object& o = world.rect(*world.map, "guide");
        o.transform().setSizeDelta({4, 4});
        o.transform().setPosition(Vec3(at));
        auto& box = o.addComponent<engine::BoxCollider>();
        box.size = {4, 4};
        // way and newcar have to be set before the next world.step, since that is when the tests
        // expect a spawn point to act on them.
        CarWay& g = o.addComponent<CarWay>();
        g.way = way;
        g.newcar = newcar;
        return g;
    }
    // Keeps what follows the last underscore: "Sprite/Car/car_up_2" gives "2". Without an
    // underscore rfind returns npos, adding 1 wraps to 0, and the whole path comes back.
    static std::string modelOf(const engine::SpriteRef& sprite) {
        return sprite ? sprite->path.substr(sprite->path.rfind('_') + 1) : "none";
    }
};

TEST_F(TrafficTest, EachHeadingMovesShowsAndSensesAsItsRowSays) {
    struct Case {
        方向 way;
        Vec2 step;
        bool upView;
        bool mirrored;
    };
    // The picture follows from the signs of the step: positive y shows the up view, negative x
    // mirrors it. 左 moves by (-0.02, 0.0115), so it shows the up view mirrored.
    const Case cases[] = {
        {方向::上, {0.02f, 0.0115f}, true, false},
        {方向::下, {-0.02f, -0.0115f}, false, true},
        {方向::左, {-0.02f, 0.0115f}, true, true},
        {方向::右, {0.02f, -0.0115f}, false, false},
    };
    for (const Case& c : cases) {
        const std::string what = toText(c.way);
        // Every heading is also reached by a turn from 上, as a guide point turns it.
        Car& car = newCar({1, 2, 0}, 方向::上);
        car.Changeway(c.way);
        const auto* image = car.object().getComponent<engine::Image>();
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->sprite, c.upView ? car.up : car.down) << what;
        ASSERT_TRUE(car.up && car.down) << what;
        EXPECT_EQ(car.up->path.rfind("Sprite/Car/car_up_", 0), 0u) << what;
        EXPECT_EQ(car.down->path.rfind("Sprite/Car/car_down_", 0), 0u) << what;
        // Both views must show one model, or a car would change its looks when it turns.
        EXPECT_EQ(modelOf(car.up), modelOf(car.down)) << what;
        EXPECT_EQ(car.transform().sizeDelta(), Vec2(100, 100)) << what;  // native size
        EXPECT_EQ(car.transform().localScale().x, c.mirrored ? -1.f : 1.f) << what;
        ASSERT_TRUE(car.colider_up && car.colider_down) << what;
        EXPECT_EQ(car.colider_up->activeSelf(), c.upView) << what;
        EXPECT_EQ(car.colider_down->activeSelf(), !c.upView) << what;

        const Vec3 before = car.transform().position();
        world.step();
        const Vec3 after = car.transform().position();
        // The tolerance is far below one step, so a wrong sign, a missed step or a doubled one
        // fails.
        EXPECT_NEAR(after.x - before.x, c.step.x, 1e-5) << what;
        EXPECT_NEAR(after.y - before.y, c.step.y, 1e-5) << what;
        car.object().destroy();
    }
}

TEST_F(TrafficTest, ModelsAreDrawnFromTheThreeOnOffer) {
    std::set<std::string> models;
    // If the three models are equally likely, 60 draws miss a given one with a chance of (2/3)^60,
    // about 3 in 10^11. No step is run, so the sprites must be set by the time newCar returns.
    for (int i = 0; i < 60; ++i) models.insert(modelOf(newCar({0, 0, 0}, 方向::上).up));
    EXPECT_EQ(models, (std::set<std::string>{"0", "1", "2"}));
}

TEST_F(TrafficTest, TheFrontSensorTurnsTheCarBeforeItsCentreReachesTheGuide) {
    const Vec2 guideAt{0.866f, 0.5f};  // one cell side ahead along 上
    guide(guideAt, 方向::右);
    Car& car = newCar({0, 0, 0}, 方向::上);
    int steps = 0;
    // The cap ends the loop when no sensor fires; 100 steps cover about 2.3 units, more than twice
    // the way to the guide, and the ASSERT below then reports the miss.
    while (car.way == 方向::上 && steps < 100) {
        world.step();
        ++steps;
    }
    ASSERT_EQ(car.way, 方向::右);
    const Vec3 at = car.transform().position();
    const float left = std::hypot(guideAt.x - at.x, guideAt.y - at.y);
    // A step covers about 0.023 of the 1.0 to the guide, so these bounds mean a turn after roughly
    // 26 to 32 steps, while reaching the centre would take about 43.
    EXPECT_GT(left, 0.25f);
    EXPECT_LT(left, 0.40f);
    EXPECT_FALSE(car.colider_up->activeSelf());
    EXPECT_TRUE(car.colider_down->activeSelf());
    const Vec3 before = car.transform().position();
    world.step();
    EXPECT_NEAR(car.transform().position().x - before.x, 0.02f, 1e-5);
    EXPECT_NEAR(car.transform().position().y - before.y, -0.0115f, 1e-5);
}

TEST_F(TrafficTest, NeitherTheInactiveSensorNorTheBodySteers) {
    // Heading 右 the "down" sensor leads; put a guide where the "up" sensor
    // would pass, inside the body's box as well.
    Car& car = newCar({0, 0, 0}, 方向::右);
    const Vec2 upSensorOffset{0.26f, 0.15f};
    guide(Vec2(0.866f, -0.5f) + upSensorOffset, 方向::上);
    // 80 steps bring the car to about (1.6, -0.92), well past the guide, so every chance to be
    // turned by mistake has gone by.
    world.step(80);
    EXPECT_EQ(car.way, 方向::右);
}

TEST_F(TrafficTest, ASpawnPointNeverTurnsAPassingCar) {
    Car& car = newCar({0, 0, 0}, 方向::上);
    // Stands where the front-sensor test has its guide, so newcar is what must keep the car from
    // turning. The point may start a car of its own; car still refers to the one passing.
    guide({0.866f, 0.5f}, 方向::左, /*newcar=*/true);
    world.step(80);
    EXPECT_EQ(car.way, 方向::上);
}

TEST_F(TrafficTest, SpawnPointsStartACarThreeTimesInFour) {
    constexpr int kPoints = 400;
    for (int i = 0; i < kPoints; ++i) {
        Object& o = world.rect(*world.map, "spawn");
        // Points 2 apart are beyond the one-car-length rule, so a car started at one does not
        // block its neighbour.
        o.transform().setPosition({i * 2.0f, 1, 0});
        CarWay& g = o.addComponent<CarWay>();
        g.newcar = true;
        g.way = 方向::左;
    }
    world.step();
    const auto spawned = static_cast<int>(world.cars->childCount());
    // A binomial of 400 draws at 3/4 has a standard deviation of 8.7.
    EXPECT_GT(spawned, 300 - 26);
    // The strict bounds allow 275 to 325, about three standard deviations to either side.
    EXPECT_LT(spawned, 300 + 26);
    ASSERT_GT(spawned, 0);
    const Car* first = world.cars->child(0)->getComponent<Car>();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->way, 方向::左);
    EXPECT_EQ(first->transform().localScale().x, -1.f);
    EXPECT_NEAR(first->transform().position().y, 1.0f + 0.0115f, 1e-4);  // one step driven
}

// A spawn point laid again where a car already stands (every redraw of a
// road lays its carway anew) starts no second car on top of it; beyond one
// car length the three-in-four rule holds as before.
TEST_F(TrafficTest, ASpawnPointWithACarWithinOneCarLengthStartsNone) {
    const struct {
        // 0.74 and 0.8 bracket the cut-off. One step moves a car only about 0.023, so the result
        // should not hinge on whether cars or points are run first.
        float distance;  // from the standing car, along the road
        bool spawns;
    } cases[] = {{0, false}, {0.4f, false}, {0.74f, false}, {0.8f, true}, {3, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.distance);
        testing::LifeWorld fresh(11);
        constexpr int kPoints = 40;
        for (int i = 0; i < kPoints; ++i) {
            // With points 10 apart, even a car standing 3 behind its own point is more than 7 from
            // the next one.
            const Vec2 at{i * 10.0f, 0};
            Object* o = engine::instantiateTemplate(fresh.context, CarWay::kCarTemplate, fresh.cars);
            ASSERT_NE(o, nullptr);
            o->getComponent<Car>()->Changeway(Vec3(at.x - c.distance * 0.866f, at.y - c.distance * 0.5f, 0),
                                               方向::上);
            Object& point = fresh.rect(*fresh.map, "spawn");
            point.transform().setPosition(Vec3(at.x, at.y, 0));
            CarWay& g = point.addComponent<CarWay>();
            g.newcar = true;
            g.way = 方向::上;
        }
        fresh.step();
        // The standing cars share the container with the started ones, so they are taken off the
        // count.
        const int started = static_cast<int>(fresh.cars->childCount()) - kPoints;
        if (c.spawns) {
            EXPECT_GT(started, kPoints / 2);  // three in four: 30 expected, sd 2.7
        } else {
            EXPECT_EQ(started, 0);
        }
    }
}

TEST_F(TrafficTest, ASpawnPointWithoutACarContainerSaysSoAndStartsNothing) {
    Object& elsewhere = engine::Object::createRoot(world.context, "Elsewhere");
    // At three in four, eight points would all stay idle by chance only once in 65536 runs, so an
    // empty result means that the start was refused.
    for (int i = 0; i < 8; ++i) {
        CarWay& g = elsewhere.createChild("spawn").addComponent<CarWay>();
        g.newcar = true;
    }
    world.step();
    EXPECT_EQ(world.cars->childCount(), 0u);
    // Still just the eight points: no car was put under the root for want of a container.
    EXPECT_EQ(elsewhere.childCount(), 8u);
    EXPECT_TRUE(world.context.log().contains(
        engine::LogLevel::Error,
        "CarWay: no \"MoveMap/Car\" under \"Elsewhere\"; no car is started"));
}

TEST_F(TrafficTest, ACarThatDrivesOffTheMapIsGone) {
    Object& outside = world.rect(*world.map, "outside");
    outside.setTag("MapOutwater");
    outside.transform().setPosition({1.5f, 0.0f, 0});
    auto& box = outside.addComponent<engine::BoxCollider>();
    box.size = {20, 400};
    box.isTrigger = true;
    Car& car = newCar({0, 0, 0}, 方向::右);
    const engine::Handle<Object> handle = car.object().handle();
    // 40 steps bring the car to x = 0.8, short of the outside area at 1.5; the next 40 would take
    // it to 1.6.
    world.step(40);
    EXPECT_TRUE(handle);  // still on its way
    world.step(40);
    EXPECT_FALSE(handle);
}

}  // namespace
}  // namespace town
