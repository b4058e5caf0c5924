// Editing maps through the real game: what the child built is what the
// next launch shows, thumbnails are written, and the map list creates and
// deletes maps as stored.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "scenario_harness.h"

namespace engine::testing {
namespace {

// Names of the objects directly under an anchor of the map.
std::vector<std::string> standing(const nlohmann::json& dump, const std::string& cell) {
    // The closing slash ends the cell's name, so a longer name that begins the same way cannot
    // match. It also makes the anchor's length the place where the object's own name starts.
    const std::string anchor = "Map/MoveMap/Anchors/" + cell + "/";
    std::vector<std::string> names;
    for (const auto& o : dump["objects"]) {
        const std::string path = o["path"];
        // For cell 8_8, ".../8_8/住房" passes: it starts with the anchor and has no slash after it.
        // A part of the house, ".../8_8/住房/x", has one more slash and is left out, so only direct
        // children count.
        if (path.rfind(anchor, 0) == 0 && path.find('/', anchor.size()) == std::string::npos)
            names.push_back(o["name"]);
    }
    return names;
}

bool contains(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// A multiset keeps repeats, so count() tells how many times a clip was started. With a plain set,
// a sound played twice would look the same as one played once.
std::multiset<std::string> clips(const nlohmann::json& dump) {
    std::multiset<std::string> out;
    for (const auto& s : dump["sounds"]) out.insert(s["clip"].get<std::string>());
    return out;
}

// Every launch of a test uses the same Scenario and so the same data folder: what the first run
// stores is what the second one finds. The tutorial is marked as finished before any launch.
class MapEditingScenario : public ::testing::Test {
  protected:
    MapEditingScenario() { scenario.finishTutorial(); }
    Scenario scenario;
    BinaryRun launch(const std::string& script) {
        return scenario.run({"--headless", "--data-dir", scenario.dataFolder().string(), "--assets",
                             TOWN_ASSET_DIR, "--scene", "Intro", "--lang", "English", "--script",
                             scenarioScript(script).string()});
    }
};

// The script leaves a dump after each step, and all are read once the game has ended. Most steps
// are checked twice, in the stored cell and in the objects under its anchor, since either could
// change without the other.
TEST_F(MapEditingScenario, BuildUpgradeRefuseFuseShovelThenFindTheSameMapAgain) {
    const BinaryRun first = launch("map_editing.txt");
    ASSERT_EQ(first.exitCode, 0) << first.errorOutput;

    const auto house = scenario.readJson("house.json");
    EXPECT_EQ(house["scene"], "Game");
    // A cell's key is the map's name and the cell joined by an underscore: "map_1" and "8_8" give
    // "map_1_8_8". The value is the name of the kind standing there.
    EXPECT_EQ(house["prefs"]["strings"]["map_1_8_8"], "住房");
    EXPECT_TRUE(contains(standing(house, "8_8"), "住房"));
    EXPECT_EQ(clips(house).count("Audio/游戏音效/创建"), 1u);

    const auto school = scenario.readJson("school.json");
    EXPECT_EQ(school["prefs"]["strings"]["map_1_8_8"], "学校");
    EXPECT_TRUE(contains(standing(school, "8_8"), "学校"));
    EXPECT_FALSE(contains(standing(school, "8_8"), "住房")) << "the house was replaced";
    EXPECT_EQ(clips(school).count("Audio/游戏音效/合成"), 1u);

    const auto refused = scenario.readJson("refused.json");
    EXPECT_EQ(clips(refused).count("Audio/游戏音效/错误"), 1u);
    EXPECT_EQ(refused["prefs"]["strings"]["map_1_8_8"], "学校") << "a refused tap changes nothing";

    const auto fused = scenario.readJson("fused.json");
    // The four cells form a block of two by two. Each of them stores the fused building's name,
    // while the object itself is looked for under 5_5 alone.
    for (const char* cell : {"5_5", "6_5", "5_6", "6_6"}) {
        EXPECT_EQ(fused["prefs"]["strings"][std::string("map_1_") + cell], "高楼大厦") << cell;
    }
    EXPECT_TRUE(contains(standing(fused, "5_5"), "高楼大厦"));
    EXPECT_EQ(fused["prefs"]["ints"]["高楼大厦_isUnlock"], 1);

    const auto shovelled = scenario.readJson("shovelled.json");
    EXPECT_EQ(shovelled["prefs"]["strings"]["map_1_6_6"], "");
    // Shovelling one quarter breaks up the whole building: the three cells not touched go back to
    // single houses, in the store and on the map.
    for (const char* cell : {"5_5", "6_5", "5_6"}) {
        EXPECT_EQ(shovelled["prefs"]["strings"][std::string("map_1_") + cell], "住房") << cell;
        EXPECT_TRUE(contains(standing(shovelled, cell), "住房")) << cell;
    }
    EXPECT_FALSE(contains(standing(shovelled, "5_5"), "高楼大厦"));
    EXPECT_TRUE(std::filesystem::exists(scenario.dataFolder() / "map_1.png"));

    // A new process shares nothing with the first but the data folder, so what stands on the
    // reopened map must have come from disk.
    const BinaryRun second = launch("map_reopen.txt");
    ASSERT_EQ(second.exitCode, 0) << second.errorOutput;
    const auto list = scenario.readJson("list.json");
    EXPECT_EQ(list["scene"], "SelectMap") << "a saved map exists, so play leads to the list";
    const auto reopened = scenario.readJson("reopened.json");
    EXPECT_EQ(reopened["scene"], "Game");
    EXPECT_TRUE(contains(standing(reopened, "8_8"), "学校"));
    for (const char* cell : {"5_5", "6_5", "5_6"})
        EXPECT_TRUE(contains(standing(reopened, cell), "住房")) << cell;
    // An empty list is stricter than asking for one missing name: nothing of any kind may stand on
    // the shovelled cell.
    EXPECT_TRUE(standing(reopened, "6_6").empty());
}

TEST_F(MapEditingScenario, SecondMapFromTheListThenDeleteTheFirstAndBackToTheStart) {
    const BinaryRun run = launch("map_list_flow.txt");
    ASSERT_EQ(run.exitCode, 0) << run.errorOutput;

    const auto newgame = scenario.readJson("newgame.json");
    EXPECT_EQ(newgame["scene"], "Game");
    // The count and the slot must agree: with two maps, slot 2 holds the name of the second.
    EXPECT_EQ(newgame["prefs"]["ints"]["mapnumber"], 2);
    EXPECT_EQ(newgame["prefs"]["strings"]["Map_Number_2"], "map_2");
    EXPECT_TRUE(std::filesystem::exists(scenario.dataFolder() / "map_2.png"))
        << "a new map's first thumbnail";

    const auto list = scenario.readJson("list.json");
    EXPECT_EQ(list["scene"], "SelectMap");
    EXPECT_TRUE(logHas(list, "error", "BackIndex2")) << "the second exit of the process";

    const auto deleted = scenario.readJson("deleted.json");
    // The count drops from 2 to 1, and the name in slot 2 moves to slot 1 unchanged. Because cell
    // keys are built from the map's name and not from its slot, map_2 keeps its cells without any
    // being rewritten.
    EXPECT_EQ(deleted["prefs"]["ints"]["mapnumber"], 1);
    EXPECT_EQ(deleted["prefs"]["strings"]["Map_Number_1"], "map_2") << "the later slot moved down";
    EXPECT_EQ(deleted["prefs"]["strings"]["map_1_8_8"], "")
        << "the deleted map's cells are emptied";
    EXPECT_TRUE(std::filesystem::exists(scenario.dataFolder() / "map_1.png"))
        << "its thumbnail stays";

    const auto start = scenario.readJson("start.json");
    EXPECT_EQ(start["scene"], "Start");
    EXPECT_TRUE(logHas(start, "error", "selectIndex1"));
}

}  // namespace
}  // namespace engine::testing
