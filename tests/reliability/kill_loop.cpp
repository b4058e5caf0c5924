// Kill loop: plays the real game binary headless with random taps, drags,
// map creation, deletion and pauses, SIGKILLs it at a random moment, and after
// every kill relaunches it on the same data folder and checks what a child
// would find:
//   - the game starts and its store loads (the main file or its backup, never
//     nothing): the relaunch exits 0 and logs no "starting with empty
//     preferences";
//   - no completed flush is lost: the relaunched store holds exactly the file
//     that was on disk at the kill (the backup when the kill fell between the
//     two renames), apart from the launch counter the intro raises;
//   - every thumbnail is a complete PNG, or empty (the map list creates a
//     missing one empty), or absent;
//   - every stored cell names a kind (or is empty).
//
//   town_kill_loop BINARY ASSETS DATA_FOLDER [--kills N] [--seed S] [--most-ms M]
//
// A benchmark-style campaign (scripts/kill_loop.sh runs a thousand); the test
// suite runs a short one. Exit status 0 when every check held.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "engine/prefs/preference_store.h"
#include "engine/prefs/prefs_file_format.h"
#include "engine/render/image_codec.h"
#include "game/base/catalogue.h"
#include "tests/support/file_bytes.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Options {
    fs::path binary, assets, data;
    int kills = 1000;
    std::uint32_t seed = 1;
    int mostMs = 6000;  // latest kill after the launch
};

struct Counts {
    int kills = 0, endedBeforeKill = 0, relaunches = 0, storeLoaded = 0, fromBackup = 0,
        flushesKept = 0, thumbnailsChecked = 0, cellsChecked = 0, failures = 0;
};

// Where the buttons are on a 1280 x 720 screen: the six tabs of the game
// screen, its back button, and the map list's new-map, open and delete
// buttons. Taps land on one of these or anywhere at all (the map's cells,
// the tabs' pictures, the start screen's play button).
constexpr int kButtons[][2] = {{360, 57},  {472, 57},  {584, 57},  {696, 57},  {808, 57},
                               {919, 57},  {66, 653},  {266, 460}, {640, 453}, {790, 560},
                               {1013, 453}, {640, 200}};

// A random session from the start screen: taps (on buttons or anywhere),
// drags, pauses and short waits.
std::string randomScript(std::mt19937& random) {
    std::uniform_int_distribution<int> x(0, 1279), y(0, 719), action(0, 19), frames(1, 30);
    std::uniform_int_distribution<std::size_t> button(0, std::size(kButtons) - 1);
    std::string script = "tap Canvas/start\nwait 1\n";
    auto tapAt = [&script](int px, int py) {
        script += "tapat " + std::to_string(px) + " " + std::to_string(py) + "\n";
    };
    for (int i = 0; i < 4000; ++i) {
        const int what = action(random);
        if (what == 0) {
            script += "pause\nresume\n";
        } else if (what == 1) {
            script += "frames " + std::to_string(frames(random)) + "\n";
        } else if (what == 2) {
            script += "drag " + std::to_string(x(random)) + " " + std::to_string(y(random)) + " " +
                      std::to_string(x(random)) + " " + std::to_string(y(random)) + " 0.2\n";
        } else if (what < 10) {
            const auto& [px, py] = kButtons[button(random)];
            tapAt(px, py);
        } else {
            tapAt(x(random), y(random));
        }
    }
    return script;
}

pid_t launch(const Options& o, const fs::path& script, const fs::path& work) {
    std::vector<std::string> words = {o.binary.string(), "--headless",       "--data-dir",
                                      o.data.string(),   "--assets",         o.assets.string(),
                                      "--lang",          "English",          "--scene",
                                      "Start",           "--script",         script.string()};
    std::vector<char*> argv;
    for (auto& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, work.c_str());
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    if (posix_spawn(&pid, words[0].c_str(), &actions, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// Waits up to `ms`; kills the run if it is still going. True when it was killed.
bool killAfter(pid_t pid, int ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    int status = 0;
    while (std::chrono::steady_clock::now() < end) {
        if (waitpid(pid, &status, WNOHANG) == pid) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return true;
}

int runToEnd(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// The entries a fresh launch must find: the main file when it is whole, else
// the backup. Nothing readable is "no entries".
std::optional<engine::PreferenceEntries> storeOnDisk(const fs::path& data, bool& fromBackup) {
    for (const char* name : {"prefs.dat", "prefs.dat.bak"}) {
        if (!fs::exists(data / name)) continue;
        auto decoded = engine::prefs_file_format::decode(engine::testing::fileBytes(data / name));
        fromBackup = std::string(name) == "prefs.dat.bak";
        if (decoded.ok) return decoded.entries;
        if (!fromBackup) continue;
    }
    return std::nullopt;
}

nlohmann::json entriesAsDump(const engine::PreferenceEntries& entries) {
    nlohmann::json ints = nlohmann::json::object(), strings = nlohmann::json::object();
    for (const auto& [key, value] : entries) {
        if (const int* number = std::get_if<int>(&value)) ints[key] = *number;
        else strings[key] = std::get<std::string>(value);
    }
    return {{"ints", ints}, {"strings", strings}};
}

struct Check {
    Counts& counts;
    int iteration;
    std::uint32_t seed;
    void fail(const std::string& what) {
        ++counts.failures;
        std::fprintf(stderr, "kill %d (seed %u): %s\n", iteration, seed, what.c_str());
    }
};

void verify(const Options& o, const fs::path& work, Counts& counts, int iteration,
            std::uint32_t seed) {
    Check check{counts, iteration, seed};
    bool fromBackup = false;
    const auto expected = storeOnDisk(o.data, fromBackup);
    const bool hadStore = fs::exists(o.data / "prefs.dat") || fs::exists(o.data / "prefs.dat.bak");
    if (hadStore && !expected) check.fail("neither the store nor its backup is whole on disk");
    if (fromBackup) ++counts.fromBackup;

    const fs::path script = work / "verify.txt";
    std::ofstream(script) << "frames 1\ndump verify.json\n";
    fs::remove(work / "verify.json");
    const int status = runToEnd(launch(o, script, work));
    ++counts.relaunches;
    const auto dump = nlohmann::json::parse(engine::testing::fileBytes(work / "verify.json"), nullptr, false);
    if (status != 0 || dump.is_discarded()) {
        check.fail("the relaunch failed with status " + std::to_string(status));
        return;
    }
    bool emptied = false;
    for (const auto& line : dump["log"])
        emptied |= line.value("text", "").find("starting with empty preferences") != std::string::npos;
    if (emptied) check.fail("the relaunch started with empty preferences");
    else ++counts.storeLoaded;

    if (expected) {
        nlohmann::json want = entriesAsDump(*expected), got = dump["prefs"];
        // The intro counts every launch; everything else is as it was stored.
        want["ints"].erase("PlayGame");
        got["ints"].erase("PlayGame");
        if (want != got) check.fail("the relaunched store differs from the last completed flush");
        else ++counts.flushesKept;
    }

    static const std::regex cellKey(R"(map_\d+_\d+_\d+)");
    for (const auto& [key, value] : dump["prefs"]["strings"].items()) {
        if (!std::regex_match(key, cellKey)) continue;
        ++counts.cellsChecked;
        const std::string kind = value.get<std::string>();
        if (!kind.empty() && !town::fromText<town::建筑>(kind))
            check.fail("cell " + key + " holds \"" + kind + "\", no kind");
    }
    for (const auto& entry : fs::directory_iterator(o.data)) {
        const std::string name = entry.path().filename().string();
        if (!std::regex_match(name, std::regex(R"(map_\d+\.png)"))) continue;
        ++counts.thumbnailsChecked;
        const std::string bytes = engine::testing::fileBytes(entry.path());
        if (bytes.empty()) continue;
        const std::vector<std::uint8_t> png(bytes.begin(), bytes.end());
        if (!engine::decodeImage(png)) check.fail("thumbnail " + name + " is not a whole PNG");
    }
}

bool parse(int argc, char** argv, Options& o) {
    if (argc < 4) return false;
    o.binary = fs::absolute(argv[1]);
    o.assets = fs::absolute(argv[2]);
    o.data = fs::absolute(argv[3]);
    for (int i = 4; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--kills") o.kills = std::stoi(argv[i + 1]);
        else if (option == "--seed") o.seed = static_cast<std::uint32_t>(std::stoul(argv[i + 1]));
        else if (option == "--most-ms") o.mostMs = std::stoi(argv[i + 1]);
        else return false;
    }
    return o.kills > 0 && o.mostMs > 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!parse(argc, argv, o)) {
        std::fprintf(stderr,
                     "usage: %s BINARY ASSETS DATA_FOLDER [--kills N] [--seed S] [--most-ms M]\n",
                     argv[0]);
        return 2;
    }
    // A fresh data folder each campaign; only one this program made is
    // cleared (it holds its mark), never a folder it did not make.
    const fs::path mark = o.data / ".kill-loop";
    if (fs::exists(o.data) && !fs::exists(mark) && !fs::is_empty(o.data)) {
        std::fprintf(stderr, "%s is not empty and not a kill loop's folder\n", o.data.c_str());
        return 2;
    }
    fs::remove_all(o.data);
    fs::create_directories(o.data);
    std::ofstream(mark) << "made by town_kill_loop\n";
    // Past the first-game tutorial, whose overlay would hold most taps.
    if (!fs::exists(o.data / "prefs.dat")) {
        engine::Log log;
        engine::PreferenceStore store(o.data / "prefs.dat", log);
        store.load();
        store.setInt("Teach", 1);
        store.flushAndWait();
    }
    const fs::path work = o.data.parent_path() / (o.data.filename().string() + "-work");
    fs::create_directories(work);
    std::mt19937 random(o.seed);
    Counts counts;
    const auto started = std::chrono::steady_clock::now();
    for (int i = 1; i <= o.kills; ++i) {
        const std::uint32_t runSeed = random();
        std::mt19937 runRandom(runSeed);
        const fs::path script = work / "play.txt";
        std::ofstream(script) << randomScript(runRandom);
        const pid_t pid = launch(o, script, work);
        if (pid < 0) {
            std::fprintf(stderr, "cannot start %s\n", o.binary.c_str());
            return 1;
        }
        const int delay = std::uniform_int_distribution<int>(50, o.mostMs)(runRandom);
        if (killAfter(pid, delay)) ++counts.kills;
        else ++counts.endedBeforeKill;
        verify(o, work, counts, i, runSeed);
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf(
        "runs %d: killed %d, ended before the kill %d; relaunches %d; store loaded %d (from the "
        "backup %d); last completed flush kept %d; thumbnails checked %d; cells checked %d; "
        "failures %d; %.0f s\n",
        o.kills, counts.kills, counts.endedBeforeKill, counts.relaunches, counts.storeLoaded,
        counts.fromBackup, counts.flushesKept, counts.thumbnailsChecked, counts.cellsChecked,
        counts.failures, seconds);
    return counts.failures == 0 ? 0 : 1;
}
