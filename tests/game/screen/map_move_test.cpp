// The map camera: pans at 108 pixels per world unit, the tool bar's band
// that never starts a pan, the one-pixel drag rule, the bounds, the pinch's
// zoom limits and re-anchoring, animals that talk when tapped, and the
// desktop's wheel zoom.

#include "game/screen/map_move.h"

#include <gtest/gtest.h>

#include "engine/anim/anim_sources.h"
#include "engine/anim/install.h"
#include "engine/physics/circle_collider.h"
#include "engine/resources/object_builder.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "game/life/install.h"
#include "game/map/animal_cheer.h"
#include "game/screen/map_wheel_zoom.h"
#include "game/screen/ray_camera.h"
#include "screen_world.h"

namespace town::testing {
namespace {

// A 1280 x 720 screen; the UI canvas is in screen pixels with its origin
// at the centre, so canvas-local y = screen y − 360 and the band that
// never pans is screen y < 90.
class MapCamera : public ScreenWorld {
  public:
    engine::Camera* camera = nullptr;
    MapMove* move = nullptr;
    GameManager& game = GameManager::Main();

    explicit MapCamera(engine::DeviceProfile profile = engine::DeviceProfile::Desktop,
                       const std::filesystem::path& assetRoot = {})
        : ScreenWorld(profile, engine::SystemLanguage::English, assetRoot) {
        engine::Object& ui = engine::Object::createRoot(context, "Canvas");
        ui.transform().makeRect();
        auto& canvas = ui.addComponent<engine::Canvas>();
        engine::Object& lens = engine::Object::createRoot(context, "Main Camera");
        lens.transform().setPosition({0, 0, -10});
        camera = &lens.addComponent<engine::Camera>();
        camera->orthographicSize = 6;
        move = &lens.addComponent<MapMove>();
        move->canvas = &canvas;
        lens.addComponent<MapWheelZoom>();
        frames(1);
    }
    engine::Vec3 at() const { return camera->transform().position(); }
    void placeCamera(engine::Vec3 p) { camera->transform().setPosition(p); }

    void mouseDown(engine::Vec2 p) {
        input->feedMouseButton(0, true, p);
        frames(1);
    }
    void mouseTo(engine::Vec2 p) {
        input->feedMouseMove(p);
        frames(1);
    }
    void mouseUp(engine::Vec2 p) {
        input->feedMouseButton(0, false, p);
        frames(1);
    }
};

TEST(MapMovePan, DraggingBy216PixelsMovesTheCameraTwoUnitsTheOtherWay) {
    MapCamera map;
    map.mouseDown({640, 400});
    map.mouseTo({532, 400});
    EXPECT_NEAR(map.at().x, 1, 1e-4);
    map.mouseTo({424, 400});
    EXPECT_NEAR(map.at().x, 2, 1e-4) << "216 px left: the camera goes 2 units right";
    EXPECT_NEAR(map.at().y, 0, 1e-4);
    EXPECT_FLOAT_EQ(map.at().z, -10);
    map.mouseTo({424, 292});
    EXPECT_NEAR(map.at().y, 1, 1e-4) << "108 px down: 1 unit up";
    map.mouseUp({424, 292});
    map.mouseTo({0, 0});
    EXPECT_NEAR(map.at().x, 2, 1e-4) << "a released pointer pans nothing";
}

TEST(MapMovePan, APressInTheToolBarBandNeverStartsAPan) {
    const struct {
        float pressY;  // screen pixels from the bottom
        bool pans;
    } cases[] = {{89, false}, {20, false}, {91, true}, {700, true}};
    for (const auto& c : cases) {
        MapCamera map;
        map.mouseDown({640, c.pressY});
        map.mouseTo({532, c.pressY});
        EXPECT_EQ(map.move->mapmove, c.pans) << c.pressY;
        EXPECT_NEAR(map.at().x, c.pans ? 1 : 0, 1e-4) << c.pressY;
    }
}

TEST(MapMovePan, OnlyAMoveOfMoreThanOnePixelBlocksTheTapUntilRelease) {
    const struct {
        engine::Vec2 to;
        bool canchange;
    } cases[] = {
        {{641, 400}, true}, {{640.6f, 400.8f}, true}, {{641, 401}, false}, {{642, 400}, false}};
    for (const auto& c : cases) {
        MapCamera map;
        map.mouseDown({640, 400});
        map.mouseTo(c.to);
        EXPECT_EQ(map.game.canchange, c.canchange) << c.to.x << "," << c.to.y;
        map.mouseUp(c.to);
        EXPECT_TRUE(map.game.canchange) << "release lets taps edit again";
    }
}

TEST(MapMovePan, BeyondABoundOnlyStepsBackInwardsAreTaken) {
    // Orthographic size 6: x − 6 < −25 beyond the left bound, y + 6 > 20 beyond the top.
    MapCamera map;
    map.placeCamera({-18.5f, 13.5f, -10});
    map.mouseDown({640, 400});
    map.mouseTo({700, 300});  // camera goes left and up: both outwards
    EXPECT_NEAR(map.at().x, -18.5f - 60 / 108.0f, 1e-4) << "from inside the step is taken";
    EXPECT_NEAR(map.at().y, 13.5f + 100 / 108.0f, 1e-4) << "and may end beyond the bound";
    map.mouseTo({760, 200});
    const engine::Vec3 stuck = map.at();
    map.mouseTo({820, 100});
    EXPECT_FLOAT_EQ(map.at().x, stuck.x) << "never further out on x";
    EXPECT_FLOAT_EQ(map.at().y, stuck.y) << "never further out on y";
    map.mouseTo({500, 500});  // back right and down
    EXPECT_GT(map.at().x, stuck.x);
    EXPECT_LT(map.at().y, stuck.y);
}

class PinchTest : public ::testing::Test {
  protected:
    MapCamera map{engine::DeviceProfile::Android};

    // Two fingers land at distance `from` and move to distance `to`.
    void pinch(float from, float to) {
        map.input->feedTouchDown(0, {640 - from / 2, 400});
        map.input->feedTouchDown(1, {640 + from / 2, 400});
        map.frames(2);
        map.input->feedTouchMove(0, {640 - to / 2, 400});
        map.input->feedTouchMove(1, {640 + to / 2, 400});
        map.frames(1);
    }
};

TEST_F(PinchTest, ZoomStaysWithinItsLimitsOneUnitPer100Pixels) {
    const struct {
        float size, from, to, expected;
    } cases[] = {
        {6, 300, 200, 7},         // closing widens the view
        {6, 200, 400, 4},         // spreading narrows it
        {10, 300, 200, 10},       // at 10 closing does nothing
        {10, 200, 300, 9},        // spreading still zooms in
        {9.5f, 300, 100, 11.5f},  // below 10 one closing step may overshoot
        {2, 200, 300, 2},         // at 2 spreading does nothing
        {2, 300, 200, 3},         // closing still zooms out
    };
    for (const auto& c : cases) {
        map.camera->orthographicSize = c.size;
        const engine::Vec3 before = map.at();
        pinch(c.from, c.to);
        EXPECT_NEAR(map.camera->orthographicSize, c.expected, 1e-4)
            << c.size << ": " << c.from << " -> " << c.to;
        EXPECT_EQ(map.at(), before) << "a pinch frame never pans";
        map.input->feedTouchUp(0, {0, 0});
        map.input->feedTouchUp(1, {0, 0});
        map.frames(2);
    }
}

TEST_F(PinchTest, LiftingOneFingerContinuesThePanFromTheOtherWithoutAJump) {
    map.input->feedTouchDown(0, {640, 400});
    map.frames(2);
    map.input->feedTouchDown(1, {800, 400});
    map.frames(2);
    const engine::Vec3 before = map.at();
    map.input->feedTouchUp(1, {800, 400});
    map.frames(2);
    EXPECT_NEAR(map.at().x, before.x, 1e-4) << "no jump when the pinch ends";
    map.input->feedTouchMove(0, {532, 400});
    map.frames(1);
    EXPECT_NEAR(map.at().x, before.x + 1, 1e-4) << "the remaining finger pans";
}

TEST_F(PinchTest, ACancelledTouchLeavesTheCameraWhereItIs) {
    map.input->feedTouchDown(0, {640, 400});
    map.frames(2);
    map.input->feedTouchMove(0, {600, 400});
    map.frames(1);
    const engine::Vec3 before = map.at();
    map.input->feedTouchCancel(0);
    map.frames(3);
    EXPECT_EQ(map.at(), before);
}

TEST(MapWheelZoom, TheWheelZoomsWithinThePinchLimitsOnTheDesktopOnly) {
    const struct {
        engine::DeviceProfile device;
        float size, wheel, expected;
    } cases[] = {
        {engine::DeviceProfile::Desktop, 5, 1, 4.5f},
        {engine::DeviceProfile::Desktop, 5, -2, 6},
        {engine::DeviceProfile::Desktop, 2.2f, 1, 2},
        {engine::DeviceProfile::Desktop, 2, 1, 2},
        {engine::DeviceProfile::Desktop, 9.8f, -1, 10},
        {engine::DeviceProfile::Desktop, 10.3f, -1, 10.3f},  // a pinch left it beyond
        {engine::DeviceProfile::Desktop, 10.3f, 1, 9.8f},
        {engine::DeviceProfile::Android, 5, 1, 5},
    };
    for (const auto& c : cases) {
        MapCamera map(c.device);
        map.camera->orthographicSize = c.size;
        map.input->feedWheel(c.wheel);
        map.frames(1);
        EXPECT_NEAR(map.camera->orthographicSize, c.expected, 1e-4) << c.size << " " << c.wheel;
    }
}

class TalkingAnimal : public AnimalCheer {
    ENGINE_COMPONENT(TalkingAnimal)
  public:
    int talks = 0;
    void SetHappyTime(engine::Object&) override {}
    void Talk() override { ++talks; }
};

TEST(RayCamera, EveryAnimalUnderAPressTalksWhenAnimalsMayTalk) {
    for (bool mayTalk : {true, false}) {
        MapCamera map;
        map.camera->object().addComponent<RayCamera>();
        std::vector<TalkingAnimal*> animals;
        for (float x : {0.0f, 0.3f, 3.0f}) {
            engine::Object& animal = engine::Object::createRoot(map.context, "animal");
            animal.transform().setPosition({x, 0, 0});
            animal.addComponent<engine::CircleCollider>().radius = 0.5f;
            animals.push_back(&animal.addComponent<TalkingAnimal>());
        }
        engine::Object& stone = engine::Object::createRoot(map.context, "stone");
        stone.addComponent<engine::CircleCollider>().radius = 2;
        map.frames(1);
        map.game.animalCanTalk = mayTalk;
        // The screen centre is the world origin: both near animals are under it.
        map.mouseDown({640 + 0.15f * 60, 360});
        map.mouseUp({640 + 0.15f * 60, 360});
        const int expected = mayTalk ? 1 : 0;
        EXPECT_EQ(animals[0]->talks, expected);
        EXPECT_EQ(animals[1]->talks, expected);
        EXPECT_EQ(animals[2]->talks, 0);
    }
}

// An animal as the game makes it, standing with its feet on the world
// origin in a map canvas of 100 units to the world unit: a tap anywhere on
// its picture makes it talk, once; a tap beside it does not.
TEST(RayCamera, AnAnimalTalksWhereverItsPictureIsTapped) {
    const struct {
        const char* where;
        float x, y;  // world units from the feet
        bool talks;
    } cases[] = {
        {"on the feet", 0, 0.05f, true},  {"on the body", 0.2f, 0.45f, true},
        {"on the head", -0.1f, 0.75f, true}, {"beside it", 0.8f, 0.45f, false},
        {"above it", 0, 1.4f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        MapCamera map(engine::DeviceProfile::Desktop, TOWN_ASSET_DIR);
        map.makeAudioManager();
        engine::anim::install(map.context);
        engine::connectAnimSources(map.context, *map.context.findSingle<engine::Resources>());
        town::life::install(map.context);
        map.camera->object().addComponent<RayCamera>();
        engine::Object& canvas = engine::Object::createRoot(map.context, "Map");
        canvas.transform().makeRect();
        canvas.addComponent<engine::Canvas>().renderMode = engine::RenderMode::WorldSpace;
        canvas.transform().setLocalScale({0.01f, 0.01f, 1});
        engine::Object* animal =
            engine::instantiateTemplate(map.context, "Prefab/Game/Animal/兔子", &canvas);
        ASSERT_NE(animal, nullptr);
        animal->transform().setPosition({0, 0, 0});
        map.frames(2);
        map.game.animalCanTalk = true;
        map.takeSounds();
        const engine::Vec2 screen{640 + c.x * 60, 360 + c.y * 60};  // y from the bottom
        map.mouseDown(screen);
        map.mouseUp(screen);
        int voices = 0;
        for (const std::string& clip : map.takeSounds()) voices += clip.rfind("人物/", 0) == 0;
        EXPECT_EQ(voices, c.talks ? 1 : 0);
    }
}

}  // namespace
}  // namespace town::testing
