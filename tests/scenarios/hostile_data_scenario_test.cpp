// The game binary on a data folder it cannot trust: a second copy on the same
// folder, and names in the folder that are links, pipes or devices instead of
// the game's own files. The game refuses or sets aside what it finds, never
// hangs, and never writes outside its data folder.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "engine/prefs/preference_store.h"
#include "fixture_assets.h"
#include "saved_town.h"
#include "scenario_harness.h"
#include "tests/support/file_bytes.h"

namespace engine::testing {
namespace {

namespace fs = std::filesystem;

bool waitForText(const fs::path& file, const std::string& text, std::chrono::seconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (fileBytes(file).find(text) != std::string::npos) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

TEST(HostileDataScenario, ASecondCopyOnTheSameDataFolderIsRefused) {
    Scenario first;
    Scenario second;
    const fs::path data = first.dataFolder();
    const std::vector<std::string> arguments = {"--headless", "--data-dir", data.string(),
                                                "--assets", first.assetFolder().string(),
                                                "--scene", kFixtureScene};
    const fs::path release = first.folder() / "release";
    BinaryRun held;
    std::thread holder([&] { held = first.run(arguments, release); });
    const bool started = waitForText(data / "log.txt", "Opening scene", std::chrono::seconds(60));
    BinaryRun refused;
    if (started) refused = second.run(arguments);
    std::ofstream(release) << "done";
    holder.join();
    ASSERT_TRUE(started) << held.errorOutput;

    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.errorOutput.find(
                  "Another copy of the game is already running with the data folder " +
                  data.string() + ": close it first"),
              std::string::npos)
        << refused.errorOutput;
    EXPECT_FALSE(fs::exists(data / "log-prev.txt")) << "the refused copy left the log alone";
    EXPECT_NE(fileBytes(data / "log.txt").find("Quit (SIGTERM)"), std::string::npos);
}

// Each case plants something in the data folder of a launch that has one
// saved map, then plays to the map list and back out.
TEST(HostileDataScenario, LinksPipesAndDevicesInTheDataFolderAreNeverFollowed) {
    struct Case {
        const char* what;
        std::function<void(const fs::path& data, const fs::path& outside)> plant;
    };
    const Case cases[] = {
        {"a pipe as the thumbnail",
         [](const fs::path& data, const fs::path&) {
             ASSERT_EQ(::mkfifo((data / "map_1.png").c_str(), 0600), 0);
         }},
        {"the thumbnail a link to an endless device",
         [](const fs::path& data, const fs::path&) {
             fs::create_symlink("/dev/zero", data / "map_1.png");
         }},
        {"the thumbnail a link to a file outside",
         [](const fs::path& data, const fs::path& outside) {
             fs::create_symlink(outside, data / "map_1.png");
         }},
        {"links as the temporaries",
         [](const fs::path& data, const fs::path& outside) {
             fs::create_symlink(outside, data / "prefs.dat.tmp");
             fs::create_symlink(outside, data / "map_1.png.tmp");
         }},
        {"a dangling link as the log",
         [](const fs::path& data, const fs::path& outside) {
             fs::create_symlink(outside.parent_path() / "made-by-the-game.txt", data / "log.txt");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scenario scenario;
        const fs::path data = scenario.dataFolder();
        const fs::path outside = scenario.folder() / "outside.txt";
        fs::create_directories(data);
        std::ofstream(outside) << "not the game's";
        {
            Log log;
            PreferenceStore store(data / "prefs.dat", log);
            store.load();
            store.setInt("FirstOpenGame", 1);
            store.setInt("mapnumber", 1);
            store.setString("Map_Number_1", "map_1");
            ASSERT_TRUE(store.flushAndWait());
        }
        c.plant(data, outside);

        const BinaryRun run = scenario.run(
            {"--headless", "--data-dir", data.string(), "--assets", TOWN_ASSET_DIR, "--scene",
             "Intro", "--lang", "English", "--script", scenarioScript("open_map_list.txt").string()});
        EXPECT_EQ(run.exitCode, 0) << run.errorOutput;
        EXPECT_EQ(scenario.readJson("list.json")["scene"], "SelectMap");
        EXPECT_EQ(fileBytes(outside), "not the game's");
        EXPECT_FALSE(fs::exists(scenario.folder() / "made-by-the-game.txt"));
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(data / "prefs.dat")));
        Log log;
        PreferenceStore after(data / "prefs.dat", log);
        after.load();
        EXPECT_EQ(after.getString("Map_Number_1"), "map_1") << "the saved map is kept";
    }
}

// A store no game wrote: a slot count of 2^31 - 1, a map name that climbs
// out of the data folder, a cell naming no kind and a 1 MB text. The game
// starts, lists what it can, and touches nothing outside its folder.
TEST(HostileDataScenario, AHostileStoreStartsAndStaysInsideTheDataFolder) {
    Scenario scenario;
    const fs::path data = scenario.dataFolder();
    fs::create_directories(data);
    {
        Log log;
        PreferenceStore store(data / "prefs.dat", log);
        store.load();
        store.setInt("FirstOpenGame", 1);
        store.setInt("Teach", 1);
        store.setInt("mapnumber", 2147483647);
        store.setString("Map_Number_1", "../../x");
        store.setString("Map_Number_2", "map_2");
        store.setString("map_2_3_3", "NoSuchKind");
        store.setString("map_2_4_4", std::string(1 << 20, 'a'));
        ASSERT_TRUE(store.flushAndWait());
    }
    const auto before = std::distance(fs::directory_iterator(scenario.folder()), {});
    const BinaryRun run = scenario.run(
        {"--headless", "--data-dir", data.string(), "--assets", TOWN_ASSET_DIR, "--scene", "Intro",
         "--lang", "English", "--script", scenarioScript("open_map_list.txt").string()});
    ASSERT_EQ(run.exitCode, 0) << run.errorOutput;
    const auto list = scenario.readJson("list.json");
    EXPECT_EQ(list["scene"], "SelectMap");
    EXPECT_TRUE(logHas(list, "warning", "Stored map count 2147483647 is outside 0 to 6: read as 6"));
    EXPECT_FALSE(fs::exists(scenario.folder().parent_path() / "x.png"));
    EXPECT_FALSE(fs::exists(scenario.folder() / "x.png"));
    // The run added only its own files beside the data folder: the dump and stderr.
    EXPECT_LE(std::distance(fs::directory_iterator(scenario.folder()), {}), before + 2);
}

// An asset folder with a damaged cell template, picture and sound (a copy of
// the real one, hard-linked but for the damaged files): the game starts,
// plays to a map and back, names each bad file in one line and keeps the
// saved town.
TEST(HostileDataScenario, ADamagedAssetFolderStartsAndNamesEachBadFileOnce) {
    Scenario scenario;
    const fs::path assets = scenario.folder() / "real-assets";
    fs::copy(TOWN_ASSET_DIR, assets,
             fs::copy_options::recursive | fs::copy_options::create_hard_links);
    const std::string damaged[] = {"Prefab/Game/1x1/住房.json", "UI/Start/start.png",
                                   "Audio/Intro/logo.wav"};
    for (const std::string& name : damaged) {
        const fs::path file = assets / fs::u8path(name);
        ASSERT_TRUE(fs::exists(file)) << name;
        const std::string half = fileBytes(file).substr(0, 40);
        fs::remove(file);  // not through the hard link into the build's assets
        std::ofstream(file, std::ios::binary) << half;
    }
    const fs::path data = scenario.dataFolder();
    ASSERT_NO_FATAL_FAILURE(saveATown(data));
    const BinaryRun run = scenario.run(
        {"--headless", "--data-dir", data.string(), "--assets", assets.string(), "--scene", "Intro",
         "--lang", "English", "--script", scenarioScript("fs_faults.txt").string()});
    ASSERT_EQ(run.exitCode, 0) << run.errorOutput;
    for (const std::string& name : damaged) {
        const std::string file = (assets / fs::u8path(name)).string();
        int lines = 0;
        std::istringstream errors(run.errorOutput);
        for (std::string line; std::getline(errors, line);) lines += line.find(file) != std::string::npos;
        EXPECT_EQ(lines, 1) << name << "\n" << run.errorOutput;
    }
    Log log;
    PreferenceStore after(data / "prefs.dat", log);
    after.load();
    EXPECT_EQ(after.getString("map_1_8_8"), "住房") << "the saved town is kept";
}

}  // namespace
}  // namespace engine::testing
