// The game binary on a data folder that cannot take a save: a folder that is
// a file, a thumbnail whose name is taken by a folder, a read-only folder
// and a full disk (the last two in a mount namespace of their own, skipped
// where the machine gives none). Each run plays on to the end of its
// script, says once what fails, shows the notice for grown-ups, and keeps
// what was saved before; the full disk saves again once it has room.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/prefs/preference_store.h"
#include "engine/prefs/prefs_files.h"
#include "saved_town.h"
#include "scenario_harness.h"
#include "tests/support/file_bytes.h"

namespace engine::testing {
namespace {

namespace fs = std::filesystem;

int count(const std::string& text, const std::string& part) {
    int found = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++found;
    return found;
}

std::vector<std::string> playing(const fs::path& data, const std::string& script) {
    return {"--headless", "--data-dir", data.string(), "--assets", TOWN_ASSET_DIR, "--scene",
            "Intro",      "--lang",     "English",     "--script", scenarioScript(script).string()};
}

std::string headline(const nlohmann::json& dump) {
    const auto line = findObject(dump, "SaveNotice/Badge/Headline");
    return line.is_null() || !line["text"].is_string() ? "" : line["text"].get<std::string>();
}

// `unshare -m` for root, else a user namespace as well; empty when this
// machine gives no namespace in which a tmpfs can be mounted.
std::vector<std::string> mountNamespace(const Scenario& scenario) {
    std::vector<std::string> unshare = {"unshare", ::geteuid() == 0 ? "-m" : "-rm", "--"};
    const fs::path probe = scenario.folder() / "probe";
    fs::create_directories(probe);
    std::vector<std::string> words = unshare;
    words.insert(words.end(), {"sh", "-c", "mount -t tmpfs -o size=64k tmpfs \"$0\"", probe});
    if (scenario.runCommand(words).exitCode != 0) return {};
    return unshare;
}

// Runs `shell` (with $0 the data folder) in a mount namespace, the game
// as "$@" within it.
BinaryRun inNamespace(const Scenario& scenario, const std::vector<std::string>& unshare,
                      const std::string& shell, const fs::path& data,
                      const std::vector<std::string>& game) {
    std::vector<std::string> words = unshare;
    words.insert(words.end(), {"sh", "-c", shell, data.string(), tinytownBinary().string()});
    words.insert(words.end(), game.begin(), game.end());
    return scenario.runCommand(words);
}

TEST(FsFaultsScenario, ADataFolderThatIsAFilePlaysOnAndSaysSo) {
    Scenario scenario;
    const fs::path data = scenario.dataFolder();
    std::ofstream(data) << "not a folder";
    const BinaryRun run = scenario.run(playing(data, "open_map_list.txt"));
    ASSERT_EQ(run.exitCode, 0) << run.errorOutput;
    EXPECT_EQ(count(run.errorOutput, "Persistent data folder could not be created: " +
                                         data.string() + " (Not a directory); this run can save nothing"),
              1)
        << run.errorOutput;
    const auto dump = scenario.readJson("list.json");
    EXPECT_EQ(headline(dump), "Tiny Town can't save: its folder is missing or is a file");
    EXPECT_EQ(fileBytes(data), "not a folder");
}

TEST(FsFaultsScenario, AThumbnailThatCannotBeWrittenIsNamedAndTheTownStillSaves) {
    Scenario scenario;
    const fs::path data = scenario.dataFolder();
    saveATown(data);
    fs::create_directory(data / "map_1.png");  // a rename cannot replace a folder
    const BinaryRun run = scenario.run(playing(data, "fs_faults.txt"));
    ASSERT_EQ(run.exitCode, 0) << run.errorOutput;
    EXPECT_EQ(count(run.errorOutput, "Thumbnail " + (data / "map_1.png").string() +
                                         " could not be written"),
              1)
        << run.errorOutput;
    const auto dump = scenario.readJson("list.json");
    EXPECT_EQ(headline(dump).rfind("Tiny Town can't save a town's picture: ", 0), 0u)
        << headline(dump);
    const auto stored = prefs_files::read(data / "prefs.dat");
    EXPECT_EQ(stored.entries.at("map_1_5_5"), PreferenceValue(std::string("住房")))
        << "the house built meanwhile is saved";
}

TEST(FsFaultsScenario, AReadOnlyDataFolderPlaysOnAndKeepsItsSave) {
    Scenario scenario;
    const auto unshare = mountNamespace(scenario);
    if (unshare.empty()) GTEST_SKIP() << "no mount namespace on this machine";
    const fs::path data = scenario.dataFolder();
    saveATown(data);
    const std::string before = fileBytes(data / "prefs.dat");
    const BinaryRun run = inNamespace(
        scenario, unshare, "mount --bind \"$0\" \"$0\" && mount -o remount,bind,ro \"$0\" && \"$@\"",
        data, playing(data, "fs_faults.txt"));
    ASSERT_EQ(run.exitCode, 0) << run.errorOutput;
    EXPECT_EQ(count(run.errorOutput, "Could not save preferences to " + (data / "prefs.dat").string() +
                                         " (creating " + (data / "prefs.dat.tmp").string() +
                                         ": Read-only file system)"),
              1)
        << run.errorOutput;
    const auto dump = scenario.readJson("list.json");
    EXPECT_EQ(headline(dump), "Tiny Town can't save: its folder is read-only");
    EXPECT_EQ(dump["prefs"]["strings"]["map_1_5_5"], "住房") << "the game plays on with the house";
    EXPECT_EQ(fileBytes(data / "prefs.dat"), before);
}

TEST(FsFaultsScenario, AFullDiskKeepsTheSaveAndSavesAgainOnceThereIsRoom) {
    Scenario scenario;
    const auto unshare = mountNamespace(scenario);
    if (unshare.empty()) GTEST_SKIP() << "no mount namespace on this machine";
    const fs::path saved = scenario.folder() / "saved";
    saveATown(saved);
    const fs::path data = scenario.dataFolder();
    fs::create_directories(data);
    // A 256 KB disk holding the saved town, filled up; the game plays on it;
    // then the filler goes and the game is launched again on it.
    const std::string shell =
        "mount -t tmpfs -o size=256k tmpfs \"$0\" && cp saved/prefs.dat \"$0\"/ && "
        "{ dd if=/dev/zero of=\"$0\"/filler bs=1k 2>/dev/null; true; } && "
        "mkdir full && cd full && \"$@\"; code=$?; cd .. && cp \"$0\"/prefs.dat full.dat && "
        "rm \"$0\"/filler && mkdir room && cd room && \"$@\" && cd .. && "
        "cp \"$0\"/prefs.dat room.dat && exit $code";
    const BinaryRun run = inNamespace(scenario, unshare, shell, data, playing(data, "fs_faults.txt"));
    ASSERT_EQ(run.exitCode, 0) << run.errorOutput;
    EXPECT_EQ(count(run.errorOutput, "Could not save preferences"), 1) << run.errorOutput;
    EXPECT_NE(run.errorOutput.find("No space left on device"), std::string::npos);

    const auto full = nlohmann::json::parse(fileBytes(scenario.folder() / "full" / "list.json"));
    EXPECT_EQ(headline(full), "Tiny Town can't save: the disk is full");
    const auto kept = prefs_files::read(scenario.folder() / "full.dat");
    ASSERT_EQ(kept.state, prefs_files::Snapshot::State::Good);
    EXPECT_EQ(kept.entries.at("map_1_8_8"), PreferenceValue(std::string("住房")))
        << "what was saved before the disk filled up";

    const auto room = nlohmann::json::parse(fileBytes(scenario.folder() / "room" / "list.json"));
    EXPECT_EQ(headline(room), "") << "no notice once saving works";
    const auto saved_again = prefs_files::read(scenario.folder() / "room.dat");
    ASSERT_EQ(saved_again.state, prefs_files::Snapshot::State::Good);
    EXPECT_EQ(saved_again.entries.at("map_1_5_5"), PreferenceValue(std::string("住房")));
}

}  // namespace
}  // namespace engine::testing
