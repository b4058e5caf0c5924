// The scene files of the runtime asset folder as the app loads them: every
// component type, reference, picture and template they name resolves, every
// child the screens look up is there, and the layouts keep the promises the
// behaviours rely on (the tool bar inside the band where no pan starts, the
// weather buttons a quarter turn apart, the palettes complete).

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/ui/ui_geometry.h"
#include "game/base/recipe.h"
#include "game/map/buy_unit.h"
#include "game/map/game_pos_unit.h"
#include "game/map/jianzhu_unit.h"
#include "game/map/set_game_unit.h"
#include "game/screen/game_ui_controller.h"
#include "scene_world.h"

namespace town::testing {
namespace {

// Lines at warning or error level: a clean load has none.
std::vector<std::string> problems(engine::Context& context) {
    // Returns the texts rather than a count, so that a failed comparison prints the offending
    // lines.
    std::vector<std::string> out;
    for (const engine::LogLine& line : context.log().drain()) {
        if (line.level != engine::LogLevel::Info) out.push_back(line.text);
    }
    return out;
}

class SceneFiles : public ::testing::Test {
  protected:
    // Giving an asset root makes SceneWorld skip copying the hand-written layouts, so these tests
    // read the generated assets.
    SceneWorld world{engine::DeviceProfile::Desktop, engine::SystemLanguage::English,
                     TOWN_ASSET_DIR};
    // Declared after the world because members are built in order: Main() is called once the
    // world's constructor has installed every subsystem.
    GameManager& game = GameManager::Main();

    SceneFiles() {
        world.makeAudioManager();
        game.mapname = "map_1";
        // Drops what was logged during setup, so that problems() reports just what opening the
        // scenes causes.
        world.context.log().drain();
    }
};

TEST_F(SceneFiles, EverySceneLoadsWithoutAProblem) {
    for (const char* scene : {"Intro", "Start", "SelectMap", "Game"}) {
        world.open(scene);
        // open() has already run one frame; three more give problems that appear after the start
        // pass a chance to be logged.
        world.frames(3);
        EXPECT_EQ(problems(world.context), std::vector<std::string>{}) << scene;
    }
}

TEST_F(SceneFiles, TheIntroPlaysItsLogoAndOpensTheStartScreenWithinFourSeconds) {
    world.open("Intro");
    world.wait(4);
    // open() clears the list after loading Intro, so the one entry left is the load the intro
    // itself asked for.
    EXPECT_EQ(world.loads, std::vector<std::string>{"Start"});
    EXPECT_EQ(world.context.scenes().activeSceneName(), "Start");
}

TEST_F(SceneFiles, TheGameScreenFindsEveryChildAndInstallsEveryPalette) {
    world.open("Game");
    auto* controller = world.at("Canvas").getComponent<GameUIController>();
    ASSERT_NE(controller, nullptr);
    EXPECT_TRUE(controller->diban && controller->tianqi && controller->Back &&
                controller->selectButton_buy && controller->selectButton_renwu &&
                controller->selectButton_jianzhu && controller->sun && controller->snow);
    // Asserted rather than expected, because the loops below dereference both pointers.
    ASSERT_TRUE(game.gameunit && game.posunit);
    for (int x = 0; x < 18; ++x) {
        for (int y = 0; y < 18; ++y) {
            ASSERT_NE(game.gameunit->unitAt(x, y), nullptr) << x << "_" << y;
            ASSERT_NE(game.posunit->anchorAt(x, y), nullptr) << x << "_" << y;
        }
    }
    engine::Object& panel = world.at("Canvas/banzi");
    std::set<元素> elements;
    std::set<std::string> animals;
    for (auto* unit : panel.getComponentsInChildren<JianzhuUnit>(true)) {
        // A BuyUnit is also a JianzhuUnit and would be found here; those are gathered on their own
        // further down.
        if (dynamic_cast<BuyUnit*>(unit)) continue;
        if (unit->isAnimal) {
            animals.insert(unit->animal);
            continue;
        }
        elements.insert(unit->yuansu);
        EXPECT_NE(unit->select, nullptr) << "the selected picture exists";
    }
    // The set folds repeated buttons together, so 6 means six different values, however many units
    // carry them.
    EXPECT_EQ(elements.size(), 6u);
    EXPECT_EQ(animals, (std::set<std::string>{"兔子", "猫", "蝙蝠", "大象", "羊", "狼", "鹿"}));
    auto* resources = world.context.findSingle<engine::Resources>();
    for (const std::string& animal : animals)
        EXPECT_TRUE(resources->hasTemplate("Prefab/Game/Animal/" + animal)) << animal;

    // The ready-made page offers exactly the kinds no recipe makes.
    std::set<std::string> offered;
    // Units are gathered by object name and compared with toText() of the kinds, so an object in
    // the layout must be spelt exactly as toText() spells its kind.
    for (auto* unit : panel.getComponentsInChildren<BuyUnit>(true)) {
        offered.insert(unit->object().name());
        EXPECT_FALSE(unit->object().child(0)->activeSelf()) << "frames start hidden";
    }
    std::set<std::string> unmade;
    const auto recipes = MakeRecipeTable();
    // Starts at 1, so the kind with value 0 is never looked up and may not be offered either.
    for (int v = 1; v < kKindCount; ++v) {
        if (!FindMaking(recipes, static_cast<建筑>(v))) unmade.insert(toText(static_cast<建筑>(v)));
    }
    // Set equality checks both directions: a kind that has a recipe must not be on the page, and
    // one without a recipe must not be left off.
    EXPECT_EQ(offered, unmade);
    for (const std::string& kind : offered)
        EXPECT_TRUE(resources->hasTemplate("Prefab/Game/1x1/" + kind)) << kind;
}

TEST_F(SceneFiles, TheToolBarSitsInTheBandWhereNoPanStarts) {
    for (engine::Vec2 screen : {engine::Vec2{1280, 720}, {2340, 1080}, {1024, 768}}) {
        // The size is set before the scene is opened, so each pass lays the canvas out afresh for
        // a wide, a wider and a 4:3 screen.
        world.context.single<engine::ScreenInfo>().size = screen;
        world.open("Game");
        world.frames(2);
        engine::Object& canvas = world.at("Canvas");
        for (const char* path : {"banzi", "jianzhu_select", "renwu_noselect", "buy_noselect"}) {
            engine::Object& part = world.at(std::string("Canvas/") + path);
            const engine::Rect r = engine::screenRect(part);
            // Takes the middle of the part's top edge in screen pixels and converts it to the
            // canvas's own units, so one limit serves all three screens. If the top edge is below
            // the limit, the rest of the part is too.
            auto top = engine::screenPointToLocalPoint(canvas, {r.x + r.width / 2, r.yMax()});
            ASSERT_TRUE(top.has_value());
            EXPECT_LT(top->y, -270) << path << " at " << screen.x << "x" << screen.y;
        }
    }
}

TEST_F(SceneFiles, EachWeatherTurnBringsTheNextButtonUprightToTheSamePlace) {
    world.open("Game");
    engine::Object& dial = world.at("Canvas/tianqi");
    const char* order[] = {"sun", "nosun", "rain", "snow"};
    // Works out where a button would stand if the dial were turned, without turning it: its
    // position is rotated counter-clockwise about the dial's origin. At -90 degrees (x, y) becomes
    // (y, -x), so a button at (4, -3) comes to (-3, -4).
    auto placeOf = [&](const char* name, float dialAngle) {
        engine::Object& b = *dial.find(name);
        const engine::Vec2 p = b.transform().anchoredPosition();
        const float r = dialAngle * engine::kDegToRad;
        return engine::Vec2{p.x * std::cos(r) - p.y * std::sin(r),
                            p.x * std::sin(r) + p.y * std::cos(r)};
    };
    const engine::Vec2 shown = placeOf("sun", 0);
    for (int turn = 0; turn < 4; ++turn) {
        // The dial goes a quarter turn clockwise per step: 0, -90, -180, -270. The order of the
        // names above must therefore match the buttons' order round the dial.
        const float angle = -90.0f * turn;
        const engine::Vec2 place = placeOf(order[turn], angle);
        EXPECT_NEAR(place.x, shown.x, 1e-2) << order[turn];
        EXPECT_NEAR(place.y, shown.y, 1e-2) << order[turn];
        // The button's own rotation has to cancel the dial's. At the second step the dial stands
        // at -90, so the button needs 90.
        const float upright = dial.find(order[turn])->transform().localRotation() + angle;
        // remainder() gives the distance to the nearest full turn, so a sum of -360 counts as
        // upright, and 359.9999 comes out just below 0 instead of near 360.
        EXPECT_NEAR(std::remainder(upright, 360.0f), 0, 1e-3) << order[turn];
    }
    // The place shown lies on the screen, down and left of the corner.
    EXPECT_LT(shown.x, 0);
    EXPECT_LT(shown.y, 0);
}

}  // namespace
}  // namespace town::testing
