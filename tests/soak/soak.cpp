// The soak: random play on the real game binary (headless, the sanitizer
// build in the suite and in scripts/soak.sh) through its input path, for a
// length of wall-clock time, with what must hold checked as it goes:
//   - after every dump: no warning or error in the log that play should not
//     cause; on the game screen, the open map's grid and the store agree cell
//     for cell; every stored cell names a kind;
//   - after every application pause: the store file holds exactly what the
//     game's store holds, and every thumbnail is a whole picture (or empty);
//   - every minute (--check-every): the number of scene objects and the
//     resident memory stay under their bounds;
//   - at the end: the run quits with status 0 and the sanitizers report
//     nothing (LeakSanitizer's report comes at exit).
// The game is driven line by line (--script-stdin): a dump, then a burst of
// one to eight actions chosen from it (taps at the screen centre of buttons
// the dump shows, drags on the map and the scroll views, waits, pauses, the
// back key, the undo and redo keys, taps anywhere), then the next dump. The same seed plays the same
// game: the actions are written to trace.txt, and --actions N stops after
// the N-th so a failing seed can be replayed up to its fault (--keep-dumps
// FROM keeps each dump taken after action FROM as work/dump-<action>.json).
// played.txt holds every line sent but the dumps, and start-prefs.dat the
// store the run began with: copied into a data folder as prefs.dat, they
// replay the run as a plain script (tinytown --headless --script played.txt
// --seed N), to add dumps and screenshots where a fault showed.
//
//   town_soak BINARY ASSETS FOLDER [--seconds S] [--seed N] [--actions N]
//             [--check-every S] [--rss-limit-mb M] [--objects-limit N]
//             [--keep-dumps FROM]
//
// FOLDER is made afresh (only a folder this program made is ever cleared).
// Exit status 0 when every check held.

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/prefs/preference_store.h"
#include "engine/prefs/prefs_file_format.h"
#include "tests/soak/game_process.h"
#include "tests/soak/invariants.h"
#include "tests/soak/play.h"
#include "tests/support/file_bytes.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using Clock = std::chrono::steady_clock;

constexpr double kWidth = 1280, kHeight = 720;
// A command runs a few frames; a dump of a full map takes a while under
// the sanitizers. Nothing should take this long.
constexpr int kAnswerTimeoutMs = 120000;
// Faults beyond this many are counted but not printed.
constexpr int kFaultsPrinted = 40;

struct Options {
    fs::path binary, assets, folder;
    double seconds = 3600;
    std::uint32_t seed = 1;
    long actions = 0;  // stop after this many; 0: when the time is up
    double checkEvery = 60;
    long rssLimitMb = 3072;
    long objectsLimit = 6000;
    long keepDumpsFrom = -1;  // keep every dump taken after this action (for a replay)
};

struct Figures {
    std::map<std::string, long> actions;
    std::map<std::string, long> kindsTapped;  // which targets: e.g. every tool by name
    long actionCount = 0, dumps = 0, gridChecks = 0, cellChecks = 0, storeFileChecks = 0,
         thumbnailChecks = 0,
         logChecks = 0, minuteChecks = 0, faults = 0;
    long objectsLow = -1, objectsHigh = 0, rssPeakKb = 0, rssFirstKb = 0, rssLastKb = 0;
    std::map<std::string, std::pair<long, long>> objectsByScene;  // low, high
    double gameSeconds = 0;
    long frames = 0;
    double dumpSeconds = 0, readSeconds = 0;  // the game writing dumps, the soak reading them
};

bool parse(int argc, char** argv, Options& o) {
    if (argc < 4) return false;
    o.binary = fs::absolute(argv[1]);
    o.assets = fs::absolute(argv[2]);
    o.folder = fs::absolute(argv[3]);
    try {
        for (int i = 4; i + 1 < argc; i += 2) {
            const std::string option = argv[i], value = argv[i + 1];
            if (option == "--seconds") o.seconds = std::stod(value);
            else if (option == "--seed") o.seed = static_cast<std::uint32_t>(std::stoul(value));
            else if (option == "--actions") o.actions = std::stol(value);
            else if (option == "--check-every") o.checkEvery = std::stod(value);
            else if (option == "--rss-limit-mb") o.rssLimitMb = std::stol(value);
            else if (option == "--objects-limit") o.objectsLimit = std::stol(value);
            else if (option == "--keep-dumps") o.keepDumpsFrom = std::stol(value);
            else return false;
        }
    } catch (const std::exception&) {
        return false;
    }
    return (argc - 4) % 2 == 0 && o.seconds > 0 && o.checkEvery > 0;
}

class Soak {
  public:
    explicit Soak(Options options) : o_(std::move(options)) {}
    int run();

  private:
    bool prepareFolder();
    bool dump(Json& out);
    bool send(const std::string& line);
    void checkDump(const Json& dump);
    void checkStoreFile(const Json& dump);
    void minuteCheck(const Json& dump);
    void fault(const std::string& what);
    void faults(const soak::Faults& found, long& counter);
    void logFaults(const soak::Faults& found);
    void report(int status, const std::string& sanitizer, double seconds);

    Options o_;
    soak::GameProcess game_;
    Figures figures_;
    std::ofstream trace_;
    std::ofstream played_;  // every line sent but the dumps: the run as a plain script
    std::string scene_;
    std::multiset<std::string> seenInDumps_;  // unexpected log lines already reported
    bool gameLost_ = false;
};

bool Soak::prepareFolder() {
    // Only a folder this program made (it holds the mark) is ever cleared.
    const fs::path mark = o_.folder / ".soak";
    if (fs::exists(o_.folder) && !fs::exists(mark) && !fs::is_empty(o_.folder)) {
        std::fprintf(stderr, "%s is not empty and not a soak's folder\n", o_.folder.c_str());
        return false;
    }
    fs::remove_all(o_.folder);
    for (const char* sub : {"data", "work", "home/Pictures", "home/.config"})
        fs::create_directories(o_.folder / sub);
    std::ofstream(mark) << "made by town_soak\n";
    // Past the first-game tutorial: its overlay holds the taps until it is
    // walked through in order, which random play would rarely do.
    engine::Log log;
    engine::PreferenceStore store(o_.folder / "data/prefs.dat", log);
    store.load();
    store.setInt("Teach", 1);
    store.flushAndWait();
    fs::copy_file(o_.folder / "data/prefs.dat", o_.folder / "start-prefs.dat");
    trace_.open(o_.folder / "trace.txt");
    played_.open(o_.folder / "played.txt");
    return true;
}

void Soak::fault(const std::string& what) {
    ++figures_.faults;
    if (figures_.faults <= kFaultsPrinted)
        std::fprintf(stderr, "action %ld (seed %u): %s\n", figures_.actionCount, o_.seed,
                     what.c_str());
}

void Soak::faults(const soak::Faults& found, long& counter) {
    ++counter;
    for (const auto& what : found) fault(what);
}

void Soak::logFaults(const soak::Faults& found) {
    ++figures_.logChecks;
    for (const auto& what : found) {
        seenInDumps_.insert(what);
        fault(what);
    }
}

bool Soak::send(const std::string& line) {
    if (line.rfind("dump ", 0) != 0) played_ << line << '\n' << std::flush;
    std::string answer;
    if (game_.send(line, answer, kAnswerTimeoutMs)) return true;
    fault("\"" + line + "\": " + answer);
    gameLost_ = true;
    return false;
}

bool Soak::dump(Json& out) {
    const fs::path file = o_.folder / "work/dump.json";
    const auto asked = Clock::now();
    if (!send("dump " + file.string())) return false;
    const auto written = Clock::now();
    out = Json::parse(engine::testing::fileBytes(file), nullptr, false);
    figures_.dumpSeconds += std::chrono::duration<double>(written - asked).count();
    figures_.readSeconds += std::chrono::duration<double>(Clock::now() - written).count();
    if (out.is_discarded()) {
        fault("the dump is not JSON");
        gameLost_ = true;
        return false;
    }
    ++figures_.dumps;
    if (o_.keepDumpsFrom >= 0 && figures_.actionCount >= o_.keepDumpsFrom) {
        const fs::path kept =
            o_.folder / ("work/dump-" + std::to_string(figures_.actionCount) + ".json");
        fs::copy_file(file, kept, fs::copy_options::overwrite_existing);
    }
    return true;
}

void Soak::checkDump(const Json& dump) {
    const std::string scene = dump["scene"];
    const long frame = dump["frame"];
    figures_.frames = frame;
    figures_.gameSeconds = dump["time"];
    scene_ = scene;
    const long objects = static_cast<long>(dump["objects"].size());
    if (figures_.objectsLow < 0 || objects < figures_.objectsLow) figures_.objectsLow = objects;
    figures_.objectsHigh = std::max(figures_.objectsHigh, objects);
    auto& [low, high] = figures_.objectsByScene.try_emplace(scene, objects, objects).first->second;
    low = std::min(low, objects);
    high = std::max(high, objects);

    logFaults(soak::unexpectedLogLines(dump));
    faults(soak::storedCellsNameKinds(dump), figures_.cellChecks);
    // The grid loads its map on its start, the frame after the scene opened.
    if (scene == "Game" && frame > dump.value("sceneFrame", frame))
        faults(soak::gridAgreesWithStore(dump), figures_.gridChecks);
}

void Soak::checkStoreFile(const Json& dump) {
    const auto decoded = engine::prefs_file_format::decode(engine::testing::fileBytes(o_.folder / "data/prefs.dat"));
    if (!decoded.ok) {
        fault("after a pause the store file does not decode");
        return;
    }
    faults(soak::storeFileMatches(dump, decoded.entries), figures_.storeFileChecks);
    faults(soak::thumbnailsAreWhole(o_.folder / "data"), figures_.thumbnailChecks);
}

void Soak::minuteCheck(const Json& dump) {
    ++figures_.minuteChecks;
    const long rss = game_.residentKb();
    figures_.rssPeakKb = std::max(figures_.rssPeakKb, game_.peakResidentKb());
    if (figures_.rssFirstKb == 0) figures_.rssFirstKb = rss;
    figures_.rssLastKb = rss;
    const long objects = static_cast<long>(dump["objects"].size());
    if (rss > o_.rssLimitMb * 1024)
        fault("resident memory " + std::to_string(rss / 1024) + " MB is over the bound of " +
              std::to_string(o_.rssLimitMb) + " MB");
    if (objects > o_.objectsLimit)
        fault(std::to_string(objects) + " scene objects, over the bound of " +
              std::to_string(o_.objectsLimit));
    std::printf("check %ld: %ld actions, scene %s, %ld objects, %ld MB resident, %.0f s of game "
                "time, %ld faults\n",
                figures_.minuteChecks, figures_.actionCount, scene_.c_str(), objects, rss / 1024,
                figures_.gameSeconds, figures_.faults);
    std::fflush(stdout);
}

int Soak::run() {
    if (!prepareFolder()) return 2;
    const fs::path home = o_.folder / "home";
    std::vector<std::string> environment = {
        "HOME=" + home.string(), "XDG_CONFIG_HOME=" + (home / ".config").string(),
        "XDG_PICTURES_DIR=" + (home / "Pictures").string(), "SDL_VIDEODRIVER=dummy",
        "SDL_AUDIODRIVER=dummy"};
    // Leaks are reported at exit; the suite's preset sets its own options.
    if (!std::getenv("ASAN_OPTIONS")) environment.push_back("ASAN_OPTIONS=detect_leaks=1");
    const std::vector<std::string> arguments = {
        o_.binary.string(), "--headless",   "--script-stdin", "--data-dir",
        (o_.folder / "data").string(), "--assets", o_.assets.string(), "--lang", "English",
        "--seed", std::to_string(o_.seed), "--size", "1280x720"};
    std::string error;
    if (!game_.start(arguments, environment, o_.folder / "work", o_.folder / "stderr.txt", error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    std::printf("soak: seed %u, %.0f s, folder %s\n", o_.seed, o_.seconds, o_.folder.c_str());
    std::fflush(stdout);

    soak::Player player(o_.seed, kWidth, kHeight);
    const auto started = Clock::now();
    auto elapsed = [&] { return std::chrono::duration<double>(Clock::now() - started).count(); };
    double nextCheck = 0;
    Json state;
    auto done = [&] {
        return gameLost_ || elapsed() >= o_.seconds ||
               (o_.actions > 0 && figures_.actionCount >= o_.actions);
    };
    while (!done()) {
        if (!dump(state)) break;
        checkDump(state);
        if (elapsed() >= nextCheck) {
            minuteCheck(state);
            nextCheck = elapsed() + o_.checkEvery;
        }
        for (int burst = player.burstLength(); burst > 0 && !done(); --burst) {
            const soak::Action action = player.next(state);
            ++figures_.actionCount;
            ++figures_.actions[action.kind];
            if (!action.target.empty()) ++figures_.kindsTapped[action.target];
            trace_ << figures_.actionCount << ' ' << action.kind << ' ' << action.target;
            for (const auto& line : action.lines) trace_ << " | " << line;
            trace_ << '\n';
            bool sent = true;
            for (const auto& line : action.lines) sent = sent && send(line);
            if (!sent) break;
            if (action.pauses) {
                // Paused: the store has been flushed and waited for.
                Json paused;
                if (!dump(paused)) break;
                checkDump(paused);
                checkStoreFile(paused);
                if (!send("resume")) break;
                break;  // the dump before the next action is a fresh one
            }
        }
    }
    if (!gameLost_ && dump(state)) {
        checkDump(state);
        minuteCheck(state);
    }
    trace_.flush();
    const int status = game_.finish(kAnswerTimeoutMs);
    if (status != 0) fault("the game ended with status " + std::to_string(status));

    // Sanitizer reports (leaks come at exit) and the whole run's log.
    const std::string errors = engine::testing::fileBytes(o_.folder / "stderr.txt");
    std::string sanitizer = "none";
    for (const char* marker : {"ERROR: LeakSanitizer", "ERROR: AddressSanitizer", "runtime error:"}) {
        if (const auto at = errors.find(marker); at != std::string::npos) {
            sanitizer = errors.substr(at, errors.find('\n', at) - at);
            fault("sanitizer: " + sanitizer + " (see " + (o_.folder / "stderr.txt").string() + ")");
            break;
        }
    }
    // The log file holds the lines after the last dump too (the quit path);
    // those the dumps showed have been reported already.
    for (const auto& what : soak::unexpectedLogFileLines(engine::testing::fileBytes(o_.folder / "data/log.txt"))) {
        if (const auto seen = seenInDumps_.find(what); seen != seenInDumps_.end())
            seenInDumps_.erase(seen);
        else fault(what + " (after the last dump)");
    }
    report(status, sanitizer, elapsed());
    return figures_.faults == 0 ? 0 : 1;
}

void Soak::report(int status, const std::string& sanitizer, double seconds) {
    const Figures& f = figures_;
    std::printf("\nsoak seed %u: %.0f s of wall time (dumps %.0f s, reading them %.0f s), %ld "
                "frames, %.0f s of game time\n",
                o_.seed, seconds, f.dumpSeconds, f.readSeconds, f.frames, f.gameSeconds);
    std::printf("actions %ld:", f.actionCount);
    for (const auto& [kind, count] : f.actions) std::printf(" %s %ld;", kind.c_str(), count);
    std::printf("\ndistinct buttons tapped %zu\n", f.kindsTapped.size());
    std::printf("checks: dumps %ld; log %ld; stored cells %ld; grid against store %ld; store file "
                "against store %ld; thumbnails whole %ld; minute checks %ld\n",
                f.dumps, f.logChecks, f.cellChecks, f.gridChecks, f.storeFileChecks,
                f.thumbnailChecks, f.minuteChecks);
    std::printf("scene objects %ld to %ld:", f.objectsLow, f.objectsHigh);
    for (const auto& [scene, range] : f.objectsByScene)
        std::printf(" %s %ld-%ld;", scene.c_str(), range.first, range.second);
    std::printf("\nresident memory: first check %ld MB, last %ld MB, peak %ld MB\n",
                f.rssFirstKb / 1024, f.rssLastKb / 1024, f.rssPeakKb / 1024);
    std::printf("exit status %d; sanitizers: %s\nfaults %ld\n", status, sanitizer.c_str(), f.faults);
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parse(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: %s BINARY ASSETS FOLDER [--seconds S] [--seed N] [--actions N]\n"
                     "       [--check-every S] [--rss-limit-mb M] [--objects-limit N] [--keep-dumps FROM]\n",
                     argv[0]);
        return 2;
    }
    return Soak(options).run();
}
