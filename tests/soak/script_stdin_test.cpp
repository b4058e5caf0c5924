// The game driven line by line (--script-stdin), as the soak drives it:
// every line answered, a bad line or a failed command ends the run, the end
// of the input ends it well, SIGTERM ends a run that waits for its next
// line, and the dump names the map being edited and when the scene opened.

#include <gtest/gtest.h>
#include <signal.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/log.h"
#include "engine/prefs/preference_store.h"
#include "tests/soak/game_process.h"
#include "tests/support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;
constexpr int kTimeoutMs = 60000;

// Each test gets a new fixture and with it its own data folder, prepared before the game starts.
class ScriptStdinTest : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::create_directories(scratch_.path() / "data");
        // Past the tutorial, whose overlay would take the taps.
        engine::Log log;
        log.setEchoToStderr(false);
        engine::PreferenceStore store(scratch_.path() / "data/prefs.dat", log);
        store.load();
        store.setInt("Teach", 1);
        // The store must be on disk before start() launches the game on the same data folder.
        store.flushAndWait();
    }

    // Returns void because ASSERT_TRUE can only be used in such a function.
    void start(const std::string& scene = "Start") {
        std::string error;
        ASSERT_TRUE(game_.start({TOWN_BINARY, "--headless", "--script-stdin", "--data-dir",
                                 (scratch_.path() / "data").string(), "--assets", TOWN_ASSET_DIR,
                                 "--lang", "English", "--scene", scene},
                                {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"},
                                scratch_.path(), scratch_.path() / "stderr.txt", error))
            << error;
    }

    // The result of send is dropped on purpose: a refused line has its text in got as well, and
    // the tests compare that text.
    std::string answer(const std::string& line) {
        std::string got;
        game_.send(line, got, kTimeoutMs);
        return got;
    }

    // A dump is a script line too and moves the answer count on by one, which callers must allow
    // for in the numbers they expect.
    nlohmann::json dump() {
        const fs::path file = scratch_.path() / "dump.json";
        // Checks only the start of the answer, as the number after "ok" depends on the lines sent
        // before.
        EXPECT_EQ(answer("dump " + file.string()).rfind("ok ", 0), 0u);
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        return nlohmann::json::parse(text.str());
    }

    // The tests read this once the process has ended, because the lines they look for are written
    // while it quits.
    std::string log() const {
        std::ifstream in(scratch_.path() / "data/log.txt");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Declared before game_, so it is destroyed after it and the folder outlives the process
    // object that uses it.
    engine::testing::ScratchFolder scratch_;
    soak::GameProcess game_;
};

TEST_F(ScriptStdinTest, EveryLineIsAnsweredAndTheEndOfTheInputEndsTheRun) {
    start();
    EXPECT_EQ(answer("frames 2"), "ok 1");
    // Empty lines and comments must be answered and counted as well, or a driver that waits for
    // one answer per line would hang.
    EXPECT_EQ(answer(""), "ok 2");
    EXPECT_EQ(answer("# a comment is a line too"), "ok 3");
    const auto first = dump();
    EXPECT_EQ(first["scene"], "Start");
    EXPECT_EQ(first["mapname"], "") << "no map opened yet";
    // Strictly less, since frames have run after the scene opened.
    EXPECT_LT(first["sceneFrame"].get<long>(), first["frame"].get<long>());
    EXPECT_EQ(game_.finish(kTimeoutMs), 0);
    EXPECT_NE(log().find("[info] Quit"), std::string::npos) << "the quit path ran";
}

TEST_F(ScriptStdinTest, ABadLineOrAFailedCommandEndsTheRun) {
    const std::pair<const char*, const char*> cases[] = {
        {"tap", "failed stdin:2: tap: tap wants an argument (usage: tap PATH)"},
        {"tap Canvas/nothing", "failed stdin:2: tap Canvas/nothing: no object at this path"},
        {"fly away", "failed stdin:2: fly away: unknown command \"fly\""},
    };
    for (const auto& [line, failure] : cases) {
        // The failure ended the previous process, so each case needs a new one, and its line count
        // starts again at 1.
        start();
        EXPECT_EQ(answer("frames 1"), "ok 1");
        EXPECT_EQ(answer(line), failure);
        EXPECT_EQ(game_.waitForExit(kTimeoutMs), 1) << line << " (without closing the input)";
    }
}

TEST_F(ScriptStdinTest, SigtermEndsARunThatWaitsForItsNextLine) {
    start();
    // Waiting for this answer makes sure the line is done and the game is waiting for input when
    // the signal comes.
    EXPECT_EQ(answer("frames 1"), "ok 1");
    ::kill(game_.pid(), SIGTERM);
    EXPECT_EQ(game_.waitForExit(kTimeoutMs), 1) << "as a run that ends before its script";
    // Shows that the game went through its own quit path and named the signal as the cause.
    EXPECT_NE(log().find("[info] Quit (SIGTERM)"), std::string::npos);
}

TEST_F(ScriptStdinTest, TheDumpNamesTheMapAndWhenItsSceneOpened) {
    start();
    EXPECT_EQ(answer("tap Canvas/start"), "ok 1");  // no map yet: a new map_1 opens
    const auto opened = dump();
    ASSERT_EQ(opened["scene"], "Game");
    EXPECT_EQ(opened["mapname"], "map_1");
    EXPECT_EQ(opened["sceneFrame"], opened["frame"]) << "opened at the end of the tap's last frame";
    EXPECT_EQ(answer("tap Canvas/Back"), "ok 3");
    EXPECT_EQ(answer("frames 1"), "ok 4");
    // The entry tapped is called map_2, yet the map expected below is map_1: the names in the list
    // are not the map names.
    EXPECT_EQ(answer("tap Canvas/SelectMap/map_2/map/frame/open"), "ok 5");
    EXPECT_EQ(answer("frames 1"), "ok 6");
    const auto again = dump();
    ASSERT_EQ(again["scene"], "Game");
    EXPECT_EQ(again["mapname"], "map_1");
    // Scene and map name are the same in both dumps, so only this frame number tells the two
    // openings apart.
    EXPECT_GT(again["sceneFrame"].get<long>(), opened["sceneFrame"].get<long>())
        << "the same scene opened again shows a new frame";
    // Less this time, not equal as in the first dump, because "frames 1" ran between the tap and
    // the dump.
    EXPECT_LT(again["sceneFrame"].get<long>(), again["frame"].get<long>());
    EXPECT_EQ(game_.finish(kTimeoutMs), 0);
}

}  // namespace
