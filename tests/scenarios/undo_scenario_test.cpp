// Undo through the real game screen: the undo button and Ctrl+Z take a
// house back, Ctrl+Y puts it back, and the button is greyed while there is
// nothing to undo.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"
#include "engine/prefs/preference_store.h"
#include "scenario_harness.h"

namespace engine::testing {
namespace {

// The stored kind of cell 8_8 of the first map ("" when empty).
std::string storedCell(const nlohmann::json& dump) {
    const auto& strings = dump["prefs"]["strings"];
    return strings.contains("map_1_8_8") ? strings["map_1_8_8"].get<std::string>() : "";
}

// Whether the undo button takes taps.
bool undoEnabled(const nlohmann::json& dump) {
    for (const auto& object : dump["objects"]) {
        if (object["path"] != "Canvas/undo") continue;
        for (const auto& component : object["components"]) {
            if (component["type"] == "Button") return component["fields"]["interactable"];
        }
    }
    ADD_FAILURE() << "no undo button on the game screen";
    return false;
}

int soundsOf(const nlohmann::json& dump, const std::string& clip) {
    int n = 0;
    for (const auto& sound : dump["sounds"]) n += sound["clip"] == clip;
    return n;
}

TEST(UndoScenario, TheButtonAndTheKeysTakeBackAndPutBackAHouse) {
    Scenario scenario;
    {
        // The first game's tutorial has been played: the screen takes every tap.
        Log log;
        log.setEchoToStderr(false);
        std::filesystem::create_directories(scenario.dataFolder());
        PreferenceStore store(scenario.dataFolder() / "prefs.dat", log);
        store.setInt("Teach", 1);
        store.flushAndWait();
    }
    const BinaryRun run = scenario.run(
        {"--headless", "--data-dir", scenario.dataFolder().string(), "--assets", TOWN_ASSET_DIR,
         "--scene", "Intro", "--lang", "English", "--size", "640x360", "--script",
         scenarioScript("undo.txt").string()});
    ASSERT_EQ(run.exitCode, 0) << run.errorOutput;

    const auto fresh = scenario.readJson("fresh.json");
    const auto built = scenario.readJson("built.json");
    const auto undone = scenario.readJson("undone.json");
    const auto redone = scenario.readJson("redone.json");
    const auto again = scenario.readJson("again.json");
    EXPECT_FALSE(undoEnabled(fresh)) << "a new map has nothing to undo";
    EXPECT_EQ(storedCell(built), "住房");
    EXPECT_TRUE(undoEnabled(built));
    EXPECT_EQ(storedCell(undone), "");
    EXPECT_FALSE(undoEnabled(undone));
    EXPECT_EQ(soundsOf(undone, "Audio/按钮音效/收起"), 1);
    EXPECT_EQ(storedCell(redone), "住房");
    EXPECT_EQ(soundsOf(redone, "Audio/按钮音效/弹出"), 1);
    EXPECT_EQ(storedCell(again), "");
}

}  // namespace
}  // namespace engine::testing
