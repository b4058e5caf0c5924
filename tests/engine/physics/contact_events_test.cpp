// Which contact hooks run in which physics step: a collider walks through a
// box step by step, and the rigidbodies on either side decide what reports.

#include <gtest/gtest.h>

#include "physics_fixture.h"

namespace engine::testing {
namespace {

using Lines = std::vector<std::string>;

// The mover's x in steps 1..9: apart, nearly touching, touching the box's
// left edge (box spans -1..1, mover radius 0.5), inside, touching the right
// edge, apart again.
constexpr float kPath[] = {-3.0f, -1.6f, -1.5f, -1.0f, 0.0f, 1.4f, 1.5f, 1.6f, 3.0f};

struct Scenario {
    const char* name;
    bool moverIsTrigger;
    Body moverBody;
    Body boxBody;
    // The hook each side gets in steps 1..9 ("" for none).
    std::vector<std::string> perStep;
};

const std::vector<std::string> kTriggerPass = {"",     "",     "enter", "stay", "stay",
                                               "stay", "stay", "exit",  ""};
const std::vector<std::string> kCollisionPass = {
    "", "", "collide", "collide", "collide", "collide", "collide", "", ""};
const std::vector<std::string> kNothing(9, "");

const Scenario kScenarios[] = {
    {"TriggerOnKinematicBodyIntoPlainBox", true, Body::Kinematic, Body::None, kTriggerPass},
    {"TriggerOnDynamicBodyIntoPlainBox", true, Body::Dynamic, Body::None, kTriggerPass},
    {"PlainTriggerIntoBoxOnKinematicBody", true, Body::None, Body::Kinematic, kTriggerPass},
    {"TriggerWithoutAnyRigidbody", true, Body::None, Body::None, kNothing},
    {"TriggerBetweenTwoStaticBodies", true, Body::Static, Body::Static, kNothing},
    {"SolidOnDynamicBodyIntoPlainBox", false, Body::Dynamic, Body::None, kCollisionPass},
    {"SolidIntoBoxOnDynamicBody", false, Body::None, Body::Dynamic, kCollisionPass},
    {"SolidOnKinematicBodyIntoPlainBox", false, Body::Kinematic, Body::None, kNothing},
    {"SolidBetweenTwoKinematicBodies", false, Body::Kinematic, Body::Kinematic, kNothing},
    {"SolidWithoutAnyRigidbody", false, Body::None, Body::None, kNothing},
};

void PrintTo(const Scenario& s, std::ostream* os) { *os << s.name; }

class ContactScenarioTest : public PhysicsTest, public ::testing::WithParamInterface<Scenario> {};

TEST_P(ContactScenarioTest, EachSideGetsTheHooksOfEveryStep) {
    const Scenario& s = GetParam();
    Object& box = boxAt("box", {0, 0}, {2, 2}, false, s.boxBody);
    Object& mover = circleAt("mover", {kPath[0], 0}, 0.5f, s.moverIsTrigger, s.moverBody);
    logOn(box);
    logOn(mover);
    Lines expectedBox, expectedMover;
    for (int i = 0; i < 9; ++i) {
        mover.transform().setLocalPosition({kPath[i], 0});
        step();
        const std::string hook = s.perStep[i];
        const bool reporting = hook == "enter" || hook == "stay" || hook == "collide";
        EXPECT_EQ(world.isTouching(*box.getComponent<Collider>(), *mover.getComponent<Collider>()),
                  reporting)
            << "step " << i + 1;
        if (hook.empty()) continue;
        expectedMover.push_back(words({stepName(i + 1), "mover", hook, "box"}));
        expectedBox.push_back(words({stepName(i + 1), "box", hook, "mover"}));
    }
    const auto& j = context.single<ContactJournal>();
    EXPECT_EQ(j.on("mover"), expectedMover);
    EXPECT_EQ(j.on("box"), expectedBox);
}

INSTANTIATE_TEST_SUITE_P(Physics, ContactScenarioTest, ::testing::ValuesIn(kScenarios),
                         [](const auto& info) { return std::string(info.param.name); });

class ContactEventTest : public PhysicsTest {
  protected:
    // A trigger on a kinematic body resting inside a plain box, both logging.
    Object& box = boxAt("box", {0, 0}, {2, 2});
    Object& sensor = circleAt("sensor", {0, 0}, 0.5f, true, Body::Kinematic);
    void SetUp() override {
        logOn(box);
        logOn(sensor);
        step(2);
        ASSERT_EQ(journal(), (Lines{"s1 box enter sensor", "s1 sensor enter box",
                                    "s2 box stay sensor", "s2 sensor stay box"}));
        journal().clear();
    }
};

TEST_F(ContactEventTest, DestroyingOneSideSendsOneExitToTheOtherAtTheEndOfTheFrame) {
    logOn(Object::createRoot(context, "watcher")).onFixed = [&](ContactLog&) {
        if (context.clock().frameCount() == 3) sensor.destroy();
    };
    step(3);
    // The step of frame 3 still sees the sensor (destruction waits for the
    // flush); the sensor, on its way out, hears nothing more.
    EXPECT_EQ(journal(), (Lines{"s3 box stay sensor", "s3 sensor stay box", "s3 box exit sensor"}));
    EXPECT_EQ(world.contactCount(), 0u);
    EXPECT_EQ(world.colliderCount(), 1u);
}

TEST_F(ContactEventTest, DeactivatingOneSideSendsExitAtOnceAndEnterWhenItComesBack) {
    sensor.setActive(false);
    EXPECT_EQ(journal(), (Lines{"s2 box exit sensor"})) << "sent from inside setActive";
    step(2);
    sensor.setActive(true);
    step(2);
    EXPECT_EQ(journal(), (Lines{"s2 box exit sensor", "s5 box enter sensor", "s5 sensor enter box",
                                "s6 box stay sensor", "s6 sensor stay box"}));
}

TEST_F(ContactEventTest, DisablingOnlyTheColliderTellsBothSides) {
    sensor.getComponent<CircleCollider>()->setEnabled(false);
    step();
    EXPECT_EQ(journal(), (Lines{"s2 box exit sensor", "s2 sensor exit box"}));
}

TEST_F(ContactEventTest, DestroyingOnlyTheColliderTellsBothSides) {
    sensor.getComponent<CircleCollider>()->destroy();
    step(2);
    // The collider goes at the flush of frame 3; its step still sees it.
    EXPECT_EQ(journal(), (Lines{"s3 box stay sensor", "s3 sensor stay box", "s3 box exit sensor",
                                "s3 sensor exit box"}));
}

TEST_F(ContactEventTest, TurningTheSensorSolidEndsTheTriggerPair) {
    // A kinematic body against a plain box: a solid pair does not report.
    sensor.getComponent<CircleCollider>()->isTrigger = false;
    step(2);
    EXPECT_EQ(journal(), (Lines{"s3 box exit sensor", "s3 sensor exit box"}));
}

TEST_F(ContactEventTest, AHookThatSwitchesOffTheOtherSideEndsThePairOnce) {
    // A second trigger enters; its enter hook on the box switches the sensor
    // off in the middle of the step's reports.
    Object& visitor = circleAt("visitor", {5, 0}, 0.5f, true, Body::Kinematic);
    logOn(visitor);
    box.getComponent<ContactLog>()->onEnter = [&](ContactLog&, Collider& other) {
        if (other.object().name() == "visitor") sensor.setActive(false);
    };
    visitor.transform().setLocalPosition({0.5f, 0});
    step(2);
    // The sensor's stay of step 3 is reported before the visitor's enter (pair
    // order); after the switch-off it hears nothing more, the box one exit.
    EXPECT_EQ(journal(), (Lines{"s3 box stay sensor", "s3 sensor stay box", "s3 box enter visitor",
                                "s3 box exit sensor", "s3 visitor enter box", "s4 box stay visitor",
                                "s4 visitor stay box"}));
}

TEST_F(PhysicsTest, ContactsOfAStepFollowItsFixedUpdates) {
    Object& box = boxAt("box", {0, 0}, {2, 2});
    Object& mover = circleAt("mover", {-5, 0}, 0.5f, true, Body::Kinematic);
    auto& log = logOn(mover);
    log.onFixed = [&](ContactLog&) {
        mover.transform().setLocalPosition({0, 0});
        journal().push_back(words({stepName(context.clock().frameCount()), "mover", "fixed"}));
    };
    step(2);  // the start pass comes first, so frame 1 has a fixed update already
    EXPECT_EQ(journal(), (Lines{"s1 mover fixed", "s1 mover enter box", "s2 mover fixed",
                                "s2 mover stay box"}));
    (void)box;
}

TEST_F(PhysicsTest, ASensorChildReportsToTheObjectOfItsRigidbody) {
    // A car: the rigidbody on the car, triggers on its two sensor children.
    Object& car = Object::createRoot(context, "car");
    giveBody(car, Body::Kinematic);
    logOn(car);
    for (const char* name : {"up", "down"}) {
        Object& sensorChild = car.createChild(name);
        sensorChild.transform().setLocalPosition({name[0] == 'u' ? 0.5f : -0.5f, 0});
        sensorChild.addComponent<CircleCollider>().isTrigger = true;
        logOn(sensorChild);
    }
    Object& guide = boxAt("guide", {0.5f, 0}, {0.2f, 0.2f});
    logOn(guide);
    step();
    EXPECT_EQ(journal(), (Lines{"s1 up enter guide", "s1 car enter guide", "s1 guide enter up"}))
        << "the two sensors of one body never touch each other";
    journal().clear();
    car.find("up")->setActive(false);
    EXPECT_EQ(journal(), (Lines{"s1 car exit guide", "s1 guide exit up"}))
        << "the car still hears its deactivated sensor leave";
}

}  // namespace
}  // namespace engine::testing
