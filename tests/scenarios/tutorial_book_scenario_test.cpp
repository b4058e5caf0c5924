// The game binary from a fresh install through the first-game tutorial into
// free play and the collection book, and a second launch that finds the
// book on the page and entry it was left on.

#include <gtest/gtest.h>

#include "scenario_harness.h"

namespace engine::testing {
namespace {

// Returns the whole component rather than its "fields" value, so callers can read "enabled" beside
// "fields". The first component of the type wins. A missing object or component gives null, and
// indexing that returned temporary yields null again, so a check such as bgm == 50.0 fails as an
// ordinary expectation instead of throwing.
nlohmann::json fieldsOf(const nlohmann::json& dump, const std::string& path,
                        const std::string& type) {
    const nlohmann::json object = findObject(dump, path);
    if (!object.is_object()) return nullptr;
    for (const auto& component : object["components"])
        if (component["type"] == type) return component;
    return nullptr;
}

// A missing object counts as not shown, just like an inactive one. Where the test needs the object
// to be gone, it checks findObject for null instead.
bool shown(const nlohmann::json& dump, const std::string& path) {
    const auto object = findObject(dump, path);
    return object.is_object() && object["active"] == true;
}

bool heard(const nlohmann::json& dump, const std::string& clip) {
    for (const auto& sound : dump["sounds"])
        if (sound["clip"] == clip) return true;
    return false;
}

// Both launches share this one Scenario and so one data folder: the preferences the first run
// stores are what the second run starts from.
class TutorialAndBook : public ::testing::Test {
  protected:
    Scenario scenario;
    // Only the script differs between launches. Each starts at the Intro scene, so the second run
    // has to get past the tutorial through stored state, not through a different start scene.
    BinaryRun launch(const std::string& script) {
        return scenario.run({"--headless", "--data-dir", scenario.dataFolder().string(), "--assets",
                             TOWN_ASSET_DIR, "--scene", "Intro", "--lang", "English", "--script",
                             scenarioScript(script).string()});
    }
};

TEST_F(TutorialAndBook, FirstGameThroughTheTutorialThenTheBookAndAgainAfterARestart) {
    const BinaryRun first = launch("tutorial_first_game.txt");
    ASSERT_EQ(first.exitCode, 0) << first.errorOutput;

    const auto start = scenario.readJson("teach_start.json");
    EXPECT_EQ(start["scene"], "Game");
    EXPECT_EQ(start["prefs"]["ints"]["RoomIndex"], 1);
    EXPECT_TRUE(shown(start, "Teach/wait"));
    EXPECT_TRUE(heard(start, "Audio/en/0"));
    EXPECT_EQ(fieldsOf(start, "AudioManager", "AudioManager")["fields"]["bgm"], 50.0);
    EXPECT_EQ(fieldsOf(start, "Main Camera", "MapMove")["enabled"], false);

    EXPECT_TRUE(shown(scenario.readJson("teach_one.json"), "Teach/one"));
    const auto house = scenario.readJson("teach_house.json");
    EXPECT_EQ(house["prefs"]["strings"]["map_1_9_8"], "住房");
    EXPECT_EQ(house["prefs"]["ints"]["住房_isUnlock"], 1);
    EXPECT_TRUE(heard(house, "Audio/游戏音效/创建"));
    EXPECT_TRUE(shown(house, "Teach/wait"));
    // The same cell, 9_8, held 住房 in the dump before: the fire station has taken the house's place
    // in the stored map.
    const auto fire = scenario.readJson("teach_fire_station.json");
    EXPECT_EQ(fire["prefs"]["strings"]["map_1_9_8"], "消防站");
    EXPECT_EQ(fire["prefs"]["ints"]["消防站_isUnlock"], 1);

    const auto free = scenario.readJson("free_play.json");
    EXPECT_EQ(free["prefs"]["ints"]["Teach"], 1);
    EXPECT_TRUE(findObject(free, "Teach").is_null()) << "the tutorial is gone";
    EXPECT_EQ(fieldsOf(free, "AudioManager", "AudioManager")["fields"]["bgm"], 100.0);
    EXPECT_EQ(fieldsOf(free, "Main Camera", "MapMove")["enabled"], true);

    const auto unlocked = scenario.readJson("book_unlocked.json");
    EXPECT_TRUE(logHas(unlocked, "info", "analytics: 点击提示"));
    EXPECT_EQ(unlocked["prefs"]["strings"]["LastGameSelect"], "水");
    EXPECT_EQ(unlocked["prefs"]["strings"]["showName"], "消防站");
    EXPECT_TRUE(shown(unlocked, "TuJianCanvas/show/合成"));
    EXPECT_TRUE(shown(unlocked, "TuJianCanvas/light"));
    // Viewing a locked entry still stores its name in showName, which is what the second launch
    // relies on to reopen the book at 银行.
    const auto locked = scenario.readJson("book_locked.json");
    EXPECT_EQ(locked["prefs"]["strings"]["showName"], "银行");
    EXPECT_TRUE(shown(locked, "TuJianCanvas/show/未知合成"));
    EXPECT_TRUE(findObject(locked, "TuJianCanvas/click/水/银行/LockBox").is_object());

    // This line is expected at error level in a run that passes, so a blanket check for no errors
    // would fail here.
    const auto third = scenario.readJson("third_close.json");
    EXPECT_TRUE(logHas(third, "error", "tujianIndex3"));
    EXPECT_TRUE(logHas(third, "info", "展示插屏广告"));
    EXPECT_TRUE(findObject(scenario.readJson("closed.json"), "TuJianCanvas").is_null());

    const BinaryRun second = launch("tutorial_second_game.txt");
    ASSERT_EQ(second.exitCode, 0) << second.errorOutput;
    const auto visit = scenario.readJson("second_visit.json");
    EXPECT_EQ(visit["scene"], "Game");
    // The start screen put the first visit's 1 back to 0; this visit counts 1.
    EXPECT_EQ(visit["prefs"]["ints"]["RoomIndex"], 1);
    // The first run left Teach at 1, so neither the tutorial's panel nor its opening voice clip
    // may appear.
    EXPECT_FALSE(shown(visit, "Teach/wait"));
    EXPECT_FALSE(heard(visit, "Audio/en/0"));
    const auto again = scenario.readJson("book_again.json");
    // The 水 page matches the LastGameSelect value stored by the first run, and the unknown-recipe
    // panel matches the locked 银行 entry viewed last.
    EXPECT_EQ(findObject(again, "TuJianCanvas/select/水")["sprite"], "TuJian/Select/水");
    EXPECT_TRUE(shown(again, "TuJianCanvas/show/未知合成"));
    EXPECT_EQ(again["prefs"]["strings"]["showName"], "银行");
}

}  // namespace
}  // namespace engine::testing
