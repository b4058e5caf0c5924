// The game binary, headless, as an outside tool drives it: a script with
// frames, a key, a pause and a resume, and the dumps it writes.

#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/log.h"
#include "engine/prefs/preference_store.h"
#include "scenario_harness.h"

namespace engine::testing {
namespace {

class StartupScenario : public ::testing::Test {
  protected:
    Scenario scenario;

    // Entries an earlier run left behind.
    void seedPreferences() {
        Log log;
        log.setEchoToStderr(false);
        std::filesystem::create_directories(scenario.dataFolder());
        PreferenceStore store(scenario.dataFolder() / "prefs.dat", log);
        store.setInt("PlayGame", 3);
        store.setString("Map_Number_1", "map_1");
        ASSERT_TRUE(store.flushAndWait());
    }
};

TEST_F(StartupScenario, ScriptRunsToTheEndAndDumpsTheSceneTreePrefsAndLog) {
    seedPreferences();
    const BinaryRun run = scenario.runScript(scenarioScript("startup.txt"));
    ASSERT_EQ(run.exitCode, 0) << run.errorOutput;

    const auto start = scenario.readJson("start.json");
    EXPECT_EQ(start["scene"], "Scenario");
    // The game's start-up hook cuts the splash short: the scene opens on
    // frame 1 and the script's 3 frames follow.
    EXPECT_EQ(start["frame"], 4);
    const auto button = findObject(start, "Canvas/Play Button");
    ASSERT_TRUE(button.is_object());
    EXPECT_EQ(button["active"], true);
    EXPECT_EQ(button["rect"],
              (nlohmann::json{{"x", 640}, {"y", 260}, {"width", 200}, {"height", 100}}));
    EXPECT_EQ(findObject(start, "Canvas/Play Button/Label")["text"], "Play 开始");
    EXPECT_EQ(findObject(start, "Canvas/Panel")["active"], false);
    EXPECT_EQ(findObject(start, "Ball")["sprite"], "Sprite/Test/dot");
    EXPECT_EQ(start["prefs"]["ints"]["PlayGame"], 3);
    EXPECT_EQ(start["prefs"]["strings"]["Map_Number_1"], "map_1");
    EXPECT_TRUE(logHas(start, "info", "Opening scene Scenario"));

    // key runs two frames; each dump has only the lines logged since the one before.
    const auto paused = scenario.readJson("paused.json");
    EXPECT_EQ(paused["frame"], 6);
    EXPECT_FALSE(logHas(paused, "info", "Opening scene Scenario"));

    const auto end = scenario.readJson("end.json");
    EXPECT_NEAR(end["time"].get<double>() - paused["time"].get<double>(), 0.5, 1e-6);
    EXPECT_EQ(end["frame"], 36);

    // The run's log file in the data folder ends with the quit, and the
    // stored entries survived the run's flushes.
    std::ifstream logFile(scenario.dataFolder() / "log.txt");
    std::string line, last;
    while (std::getline(logFile, line)) last = line;
    EXPECT_EQ(last, "[info] Quit");
    Log log;
    log.setEchoToStderr(false);
    PreferenceStore reread(scenario.dataFolder() / "prefs.dat", log);
    EXPECT_EQ(reread.load(), PreferenceStore::LoadResult::Loaded);
    EXPECT_EQ(reread.getInt("PlayGame"), 3);
}

TEST_F(StartupScenario, FailingCommandStopsTheRunAndNamesTheLine) {
    const BinaryRun run = scenario.runScript(scenarioScript("unknown_path.txt"));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.errorOutput.find("unknown_path.txt:2: tap Canvas/No Such Button: no object at "
                                   "this path"),
              std::string::npos)
        << run.errorOutput;
    EXPECT_FALSE(std::filesystem::exists(scenario.folder() / "never.json"));
}

TEST_F(StartupScenario, BadScriptLineFailsBeforeTheRunStarts) {
    std::ofstream(scenario.folder() / "typo.txt") << "frames 2\nwiat 1\n";
    const BinaryRun run = scenario.runScript(scenario.folder() / "typo.txt");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.errorOutput.find("typo.txt:2: wiat 1: unknown command \"wiat\""),
              std::string::npos)
        << run.errorOutput;
    EXPECT_FALSE(std::filesystem::exists(scenario.dataFolder() / "log.txt"));
}

// Without a script or a frame limit a headless run keeps real time until it
// is told to stop; the log file appears once the quit signals are caught.
TEST_F(StartupScenario, SigtermEndsAnOpenRunCleanly) {
    const BinaryRun run = scenario.run({"--headless", "--data-dir", scenario.dataFolder().string(),
                                        "--assets", scenario.assetFolder().string()},
                                       scenario.dataFolder() / "log.txt");
    EXPECT_EQ(run.exitCode, 0) << run.errorOutput;
    std::ifstream logFile(scenario.dataFolder() / "log.txt");
    std::string line, last;
    while (std::getline(logFile, line)) last = line;
    EXPECT_EQ(last, "[info] Quit (SIGTERM)");
}

TEST_F(StartupScenario, BadCommandLineExitsWithUsageStatus) {
    EXPECT_EQ(scenario.run({"--size", "big"}).exitCode, 2);
    EXPECT_EQ(scenario.run({"--help"}).exitCode, 0);
}

}  // namespace
}  // namespace engine::testing
