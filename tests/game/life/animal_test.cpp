// Animals: standing and walking, swimming, cheering, being pushed out of
// placed objects, leaving the map, speaking, and their drawing order.

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/armature.h"
#include "engine/physics/circle_collider.h"
#include "game/core/game_manager.h"
#include "game/life/animal_ai.h"
#include "game/life/animal_controller.h"
#include "game/life/out_way.h"
#include "tests/game/life/life_world.h"

namespace town {
namespace {

using engine::Object;
using engine::Vec3;

// The tests read the animal's own fields and advance time by hand in steps of 0.02 s, so limits
// given in seconds carry a tolerance of one step plus rounding, 0.021.
class AnimalTest : public ::testing::Test {
  protected:
    testing::LifeWorld world;

    // `kind` is the prefab's name below Prefab/Game/Animal/. The animal hangs under the shared
    // container, yet `at` is a world position.
    AnimalAI& animalAt(Vec3 at, const std::string& kind = "兔子") {
        Object* o =
            engine::instantiateTemplate(world.context, "Prefab/Game/Animal/" + kind, world.animals);
        EXPECT_NE(o, nullptr);
        o->transform().setPosition(at);
        return *o->getComponent<AnimalAI>();
    }
    // A placed object's solid body: a circle of `radius` world units.
    OutWay& objectAt(Vec3 at, float radius) {
        Object& o = world.rect(*world.map, "building");
        o.transform().setPosition(at);
        // The map is scaled by 0.01, so a radius in canvas units is a hundred times the world one:
        // 0.5 becomes 50.
        o.addComponent<engine::CircleCollider>().radius = radius * 100;
        return o.addComponent<OutWay>();
    }
    float now() { return static_cast<float>(world.context.clock().time()); }
    static std::string playing(const AnimalAI& animal) {
        return animal.anim ? animal.anim->lastAnimationName() : "none";
    }
    // Hiding switches off the first child, not the animal itself, which stays active so that it
    // can go on being pushed.
    static bool shown(const AnimalAI& animal) { return animal.object().child(0)->activeSelf(); }
    // Steps until `done` holds or `seconds` have passed; the time it took.
    template <class Done>
    float stepUntil(Done done, float seconds) {
        // The result can exceed the true moment by up to one step, and is 0 when the condition
        // holds from the start. A caller that needs the condition must check it afterwards, as
        // running out of time looks the same.
        const float from = now();
        while (!done() && now() - from < seconds) world.step();
        return now() - from;
    }
};

TEST_F(AnimalTest, ANewAnimalStandsFor2_5To7_5SecondsThenWalksFacingItsWay) {
    std::vector<AnimalAI*> animals;
    // Ten units apart, so that no animal touches another while they wait and walk.
    for (int i = 0; i < 20; ++i) animals.push_back(&animalAt({i * 10.0f, 0, 0}));
    world.step();
    const float placed = now();
    // -1 marks an animal that has not walked yet. One that never starts keeps it and fails the
    // lower limit below.
    std::vector<float> firstWalk(animals.size(), -1);
    while (now() - placed < 8) {
        world.step();
        for (std::size_t i = 0; i < animals.size(); ++i) {
            // Only the first walking frame of each animal is looked at; later ones may already
            // belong to another stretch.
            if (firstWalk[i] >= 0 || !animals[i]->move) continue;
            firstWalk[i] = now() - placed;
            EXPECT_EQ(playing(*animals[i]), "zou");
            EXPECT_TRUE(animals[i]->iswalk);
            // Walking straight up or down, with moveX at 0, counts as facing left.
            EXPECT_EQ(animals[i]->flipX, animals[i]->moveX <= 0);
            EXPECT_EQ(animals[i]->anim->flipX(), animals[i]->flipX);
        }
    }
    float earliest = 100, latest = 0;
    for (float t : firstWalk) {
        EXPECT_GE(t, 2.5f - 0.021f);
        EXPECT_LE(t, 7.5f + 0.021f);
        earliest = std::min(earliest, t);
        latest = std::max(latest, t);
    }
    // The earliest and latest of the twenty must lie well apart, which a fixed waiting time within
    // the limits would fail.
    EXPECT_LT(earliest, 4.0f);
    EXPECT_GT(latest, 6.0f);
}

TEST_F(AnimalTest, AWalkingAnimalMovesAThousandthOfItsVelocityEachStep) {
    AnimalAI& animal = animalAt({0, 0, 0});
    world.step();
    stepUntil([&] { return animal.move; }, 8);
    ASSERT_TRUE(animal.move);
    EXPECT_GE(animal.moveX, -5.f);
    EXPECT_LE(animal.moveX, 5.f);
    const Vec3 before = animal.transform().position();
    world.step();
    const Vec3 after = animal.transform().position();
    // At the greatest speed, 5, that is 0.005 units a step, or 0.25 units a second at fifty steps.
    EXPECT_NEAR(after.x - before.x, animal.moveX * 0.001f, 1e-5);
    EXPECT_NEAR(after.y - before.y, animal.moveY * 0.001f, 1e-5);
}

TEST_F(AnimalTest, SwimmingEndsATenthOfASecondAfterTheLastCall) {
    AnimalAI& animal = animalAt({0, 0, 0});
    world.step();
    // Ten steps last 0.2 s, twice the time one call is good for, so the animal swims to the end
    // only because each call renews it.
    for (int i = 0; i < 10; ++i) {
        animal.SetInWater();
        world.step();
        EXPECT_EQ(playing(animal), "youyong");
    }
    const float last = now();
    animal.SetInWater();
    stepUntil([&] { return !animal.inWater; }, 1);
    EXPECT_GT(now() - last, 0.1f - 1e-4f);
    EXPECT_LT(now() - last, 0.1f + 0.021f + 1e-4f);
    // What follows depends on whether the animal was walking, which swimming leaves to chance
    // here, so both outcomes are allowed for.
    EXPECT_EQ(playing(animal), animal.iswalk ? "zou" : "hd");
}

TEST_F(AnimalTest, ACheerLasts2_5SecondsFacingTheChangeAndHoldsTheAnimalStill) {
    AnimalAI& animal = animalAt({0, 0, 0});
    Object& changedCell = world.rect(*world.map, "5_5");
    changedCell.transform().setPosition({3, 0, 0});  // to the right
    world.step();
    // The animal has to be walking first; one that stands anyway would not show that the cheer
    // holds it still.
    stepUntil([&] { return animal.move; }, 8);
    ASSERT_TRUE(animal.move);
    animal.SetHappyTime(changedCell);
    const float cheered = now();
    EXPECT_EQ(playing(animal), "huanhu");
    EXPECT_TRUE(animal.anim->flipX());  // faces the change; flipX keeps the walking facing
    const Vec3 where = animal.transform().position();
    stepUntil([&] { return !animal.ishappy; }, 3);
    EXPECT_NEAR(now() - cheered, 2.5f, 0.021f + 1e-4f);
    EXPECT_EQ(animal.transform().position(), where);
    EXPECT_EQ(playing(animal), animal.iswalk ? "zou" : "hd");
    // The cheer turned only the drawn figure, so afterwards it must match the walking direction
    // again.
    EXPECT_EQ(animal.anim->flipX(), animal.flipX);
}

// Swimming wins both ways: a swimmer ignores the call to cheer, and a cheering animal that enters
// water stops at once.
TEST_F(AnimalTest, SwimmingAndCheeringDoNotMix) {
    AnimalAI& swimmer = animalAt({0, 0, 0});
    AnimalAI& cheerer = animalAt({10, 0, 0});
    Object& changedCell = world.rect(*world.map, "5_5");
    world.step();
    swimmer.SetInWater();
    swimmer.SetHappyTime(changedCell);
    EXPECT_FALSE(swimmer.ishappy);
    EXPECT_EQ(playing(swimmer), "youyong");

    cheerer.SetHappyTime(changedCell);
    ASSERT_TRUE(cheerer.ishappy);
    cheerer.SetInWater();
    EXPECT_FALSE(cheerer.ishappy);
    // The end of the cheer is moved into the past as well, so the remaining time cannot bring it
    // back.
    EXPECT_LT(cheerer.happyTime, now());
    EXPECT_EQ(playing(cheerer), "youyong");
}

TEST_F(AnimalTest, AnObjectPlacedOnAnAnimalPushesItOutAwayFromItsCentre) {
    AnimalAI& animal = animalAt({0.3f, 0, 0});
    objectAt({0, 0, 0}, 0.5f);  // touching while the centres are closer than 0.75
    std::vector<float> xs;
    for (int i = 0; i < 3; ++i) {
        world.step();
        xs.push_back(animal.transform().position().x);
    }
    // Each step pushes by 0.25: 0.3 becomes 0.55, still closer than 0.75, then 0.80, which is
    // clear, so the third step adds nothing.
    EXPECT_NEAR(xs[0], 0.55f, 1e-4);
    EXPECT_NEAR(xs[1], 0.80f, 1e-4);
    EXPECT_NEAR(xs[2], 0.80f, 1e-4);
    EXPECT_NEAR(animal.transform().position().y, 0, 1e-5);
    EXPECT_FALSE(shown(animal));  // hidden while pushed
    stepUntil([&] { return shown(animal); }, 1);
    EXPECT_TRUE(shown(animal));
    EXPECT_FALSE(animal.moveout);
}

// A building placed on the cell an animal was just put on: both stand on
// the cell's anchor, so there is no "away from the centre". The animal goes
// the way it heads, or down the screen while it has no heading yet, and is
// seen again within a fraction of a second.
TEST_F(AnimalTest, AnAnimalRightOnTheCentreIsPushedOutAtOnce) {
    const struct {
        const char* animal;
        float moveX, moveY;
        float wayX, wayY;  // the direction it is pushed
    } cases[] = {
        {"new, standing still", 0, 0, 0, -1},
        {"heading up and to the right", 3, 4, 0.6f, 0.8f},
        {"heading left", -5, 0, -1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.animal);
        // The case's index, taken from its address, spaces the centres at 0, 10 and 20 so that the
        // objects do not reach each other. This works only while `c` is a reference into the
        // array.
        const Vec3 centre{static_cast<float>(&c - cases) * 10.0f, 0, 0};
        AnimalAI& animal = animalAt(centre);
        world.step();  // started: standing for 2.5 s at least
        // Only the direction counts, not the speed: (3, 4) has length 5 and gives (0.6, 0.8), so
        // the first push moves the animal by (0.15, 0.2).
        animal.moveX = c.moveX;
        animal.moveY = c.moveY;
        objectAt(centre, 0.5f);
        world.step();
        const Vec3 at = animal.transform().position();
        EXPECT_NEAR(at.x - centre.x, 0.25f * c.wayX, 1e-4);
        EXPECT_NEAR(at.y - centre.y, 0.25f * c.wayY, 1e-4);
        EXPECT_LT(stepUntil([&] { return shown(animal); }, 6), 0.5f);
        EXPECT_GE((animal.transform().position() - centre).length(), 0.75f - 1e-4)
            << "out of the object's body";
    }
}

TEST_F(AnimalTest, AnObjectPushesOnlyAtFirstUnlessItIsAlreadyPushing) {
    objectAt({0, 0, 0}, 0.5f);
    world.step(10);  // 0.2 s: the object no longer pushes newcomers
    AnimalAI& late = animalAt({0.3f, 0, 0});
    world.step(5);
    EXPECT_FLOAT_EQ(late.transform().position().x, 0.3f);
    EXPECT_FALSE(late.moveout);

    // A big object keeps pushing the animal it started on, past its first 0.1 s.
    AnimalAI& animal = animalAt({20.3f, 0, 0});
    objectAt({20, 0, 0}, 2);
    // The bodies touch below 2 + 0.25 units. From 0.3, seven pushes reach 2.05 and the eighth 2.3,
    // which is clear. Eight steps take 0.16 s, longer than the 0.1 s in which an object may start
    // pushing.
    world.step(20);
    EXPECT_NEAR(animal.transform().position().x, 20.3f + 8 * 0.25f, 1e-3);
}

TEST_F(AnimalTest, AnAnimalPushedWithoutABreakFor10SecondsIsGone) {
    AnimalAI& animal = animalAt({0.3f, 0, 0});
    // Too large to escape: at 0.25 a step the animal covers about 125 units in 10 seconds, well
    // short of 200.
    objectAt({0, 0, 0}, 200);
    // The handle turns empty when the object is destroyed, so the test can ask about it without
    // touching the reference, which is then no longer valid.
    const engine::Handle<Object> handle = animal.object().handle();
    world.step();
    const float from = now();
    stepUntil([&] { return !handle; }, 11);
    EXPECT_FALSE(handle);
    EXPECT_NEAR(now() - from, 10, 0.05);
}

TEST_F(AnimalTest, AnAnimalThatWalksOffTheMapIsGone) {
    Object& outside = world.rect(*world.map, "outside");
    outside.setTag("MapOutwater");
    outside.transform().setPosition({0.5f, 0, 0});
    auto& area = outside.addComponent<engine::CircleCollider>();
    // 50 canvas units are 0.5 world units. With its centre 0.5 away, the area already covers the
    // spot where the animal is put, so no walking is needed.
    area.radius = 50;
    area.isTrigger = true;
    AnimalAI& animal = animalAt({0, 0, 0});
    const engine::Handle<Object> handle = animal.object().handle();
    world.step(2);
    EXPECT_FALSE(handle);
}

TEST_F(AnimalTest, TalkingPlaysOneOfTenVoices) {
    AnimalAI& animal = animalAt({0, 0, 0});
    world.step();
    // Empties the list of started clips, so that only the voices are counted below.
    world.sounds();
    for (int i = 0; i < 60; ++i) animal.Talk();
    world.step();
    const auto played = world.sounds();
    ASSERT_EQ(played.size(), 60u);
    std::set<std::string> voices(played.begin(), played.end());
    for (const auto& voice : voices) EXPECT_TRUE(std::regex_match(voice, std::regex("人物/[0-9]")));
    // Sixty draws from ten voices should bring up nearly all of them; asking for eight leaves room
    // for chance.
    EXPECT_GE(voices.size(), 8u);
}

TEST_F(AnimalTest, TheContainerDrawsLowerAnimalsInFront) {
    auto& controller = world.animals->addComponent<AnimalController>();
    // Created in the order 3, 1, 2, so neither the creation order nor its reverse happens to be
    // the sorted one.
    for (float y : {3.0f, 1.0f, 2.0f}) animalAt({y * 10, y, 0}).object().setName(std::to_string(y));
    world.step();
    EXPECT_EQ(GameManager::Main().animalController.get(), &controller);
    std::vector<float> order;
    for (const auto& child : world.animals->children()) {
        order.push_back(child->transform().position().y);
    }
    // Later children are drawn over earlier ones, so the lowest animal has to come last.
    EXPECT_EQ(order, (std::vector<float>{3, 2, 1}));
    // A newcomer is sorted in as soon as the count changes.
    animalAt({0, 2.5f, 0});
    world.step();
    order.clear();
    for (const auto& child : world.animals->children()) {
        order.push_back(child->transform().position().y);
    }
    EXPECT_EQ(order, (std::vector<float>{3, 2.5f, 2, 1}));
}

}  // namespace
}  // namespace town
