// The game binary from a fresh install through the real scenes: the intro
// opens the start screen, play creates the first map and opens the game,
// taps on cells build and are stored, and the back button leads to the map
// list with the new map in it. The tutorial of the first visit is played
// in the tutorial scenario; here the player has been through it.

#include <gtest/gtest.h>

#include <filesystem>

#include "scenario_harness.h"

namespace engine::testing {
namespace {

TEST(FirstLaunchScenario, IntroStartPlayBuildAndBackToTheMapList) {
    Scenario scenario;
    scenario.finishTutorial();
    const BinaryRun run =
        scenario.run({"--headless", "--data-dir", scenario.dataFolder().string(), "--assets",
                      TOWN_ASSET_DIR, "--scene", "Intro", "--lang", "English", "--script",
                      scenarioScript("first_launch.txt").string()});
    ASSERT_EQ(run.exitCode, 0) << run.errorOutput;

    const auto start = scenario.readJson("start.json");
    EXPECT_EQ(start["scene"], "Start") << "the intro has run and opened the start screen";
    EXPECT_EQ(start["prefs"]["ints"]["PlayGame"], 1);
    EXPECT_TRUE(logHas(start, "info", "DOinit"));
    EXPECT_EQ(findObject(start, "Canvas/logo_en")["active"], true);
    EXPECT_EQ(findObject(start, "Canvas/logo_cn")["active"], false);

    const auto game = scenario.readJson("game.json");
    EXPECT_EQ(game["scene"], "Game") << "the first play skips the map list";
    EXPECT_EQ(game["prefs"]["ints"]["FirstOpenGame"], 1);
    EXPECT_EQ(game["prefs"]["ints"]["mapnumber"], 1);
    EXPECT_EQ(game["prefs"]["strings"]["Map_Number_1"], "map_1");
    EXPECT_TRUE(logHas(game, "info", "analytics: 开始游戏"));
    EXPECT_TRUE(logHas(game, "info", "analytics: 用户第一次开始游戏"));
    EXPECT_TRUE(std::filesystem::exists(scenario.dataFolder() / "map_1.png"))
        << "the new map's first thumbnail";

    const auto built = scenario.readJson("built.json");
    EXPECT_EQ(built["prefs"]["strings"]["map_1_8_8"], "住房");
    EXPECT_EQ(built["prefs"]["strings"]["map_1_8_9"], "住房");
    EXPECT_EQ(built["prefs"]["strings"]["map_1_5_5"], "草地");
    EXPECT_EQ(built["prefs"]["ints"]["住房_isUnlock"], 1);

    const auto list = scenario.readJson("list.json");
    EXPECT_EQ(list["scene"], "SelectMap");
    EXPECT_TRUE(logHas(list, "error", "BackIndex1")) << "the first exit leaves at once";
    EXPECT_TRUE(findObject(list, "Canvas/SelectMap/map_1/newmap").is_object());
    EXPECT_EQ(findObject(list, "Canvas/SelectMap/map_2/map/delete")["active"], true);
    EXPECT_EQ(findObject(list, "Canvas/SelectMap/map_3/map/delete")["active"], false);
}

}  // namespace
}  // namespace engine::testing
