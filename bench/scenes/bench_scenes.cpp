// Start-up and the scene switches a player makes, headless at 1280 x 720,
// on the full town of bench_town (324 cells with roads, a lake and cars):
//   cold start: the tinytown binary launched on the start screen until the
//               process has drawn its first frame there and quit (so it also
//               counts the quit's flush), as a fraction of one second;
//   back tap:   the game screen's Back button tapped (press, release) as a
//               player taps it: the release frame (the click, the map's
//               thumbnail, the old scene destroyed and the map list built)
//               and the frame after it (the list's start steps: thumbnails
//               read, its first frame drawn); against the same switch made
//               straight by loading the map list, without the button and the
//               thumbnail, from the same town (the reference); back to back,
//               and with the next frame begun on a 60 Hz tick as in a window
//               (the thumbnail's shrinking on its thread has that long to
//               finish before the list shows it);
//   open:       the town opened from the map list by tapping its card, from
//               the tap to the frame in which its grid is ready; against the
//               game scene loaded straight on the same stored town.
// Main-thread CPU time as fractions of a 60 Hz frame (16.7 ms); medians
// with p10-p90; the measurements alternate within each round. Every Back
// tap is a first one (the counter that shows an interstitial on every
// second is reset), so no advertisement comes between.

#include <spawn.h>
#include <sys/wait.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "app/application.h"
#include "app/screen_locator.h"
#include "bench/support/sample_stats.h"
#include "bench/town/town_layout.h"
#include "engine/core/context.h"
#include "engine/core/object.h"
#include "engine/core/scene_manager.h"
#include "engine/input/input.h"
#include "game/ads/interstitial_counters.h"
#include "game/core/game_manager.h"
#include "game/map/game_pos_unit.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
using bench::Stats;
using bench::statsOf;
constexpr double kFrameMs = 1000.0 / 60.0;
constexpr double kFrameSeconds = app::Application::kFixedFrameSeconds;
constexpr int kRounds = 15;
constexpr int kSettleFrames = 60;  // cars spread out, the map list's tweens end
constexpr int kMaxLoadFrames = 30;
const std::filesystem::path kData =
    std::filesystem::temp_directory_path() / "tinytown-bench-scenes";

double since(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

double coldStartMs() {
    std::string data = (kData / "cold").string();
    std::vector<std::string> args = {TINYTOWN_BINARY, "--headless", "--scene",  "Start",
                                     "--frames",      "1",          "--assets", TOWN_ASSET_DIR,
                                     "--data-dir",    data};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const auto start = Clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, TINYTOWN_BINARY, nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return since(start);
}

class Game {
  public:
    bool open() {
        app::AppOptions options;
        options.headless = true;
        options.assetFolder = TOWN_ASSET_DIR;
        options.dataFolder = kData / "switch";
        application_ = bench::openTown(options);
        return application_ != nullptr;
    }

    engine::Context& context() { return application_->context(); }

    // Frames are run straight on the context: Application::step() also
    // paces an unscripted headless run to real time.
    double frameCpu() {
        const double t = threadCpuMs();
        context().runFrame(kFrameSeconds);
        return threadCpuMs() - t;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) context().runFrame(kFrameSeconds);
    }

    bool gridReady() {
        auto& game = town::GameManager::Main();
        return context().scenes().activeSceneName() == "Game" && game.posunit &&
               game.posunit->isready;
    }

    // From the map list or anywhere: into the game scene on the town, settled.
    bool enterGame() {
        town::GameManager::Main().mapname = "map_1";
        context().scenes().loadScene("Game");
        for (int i = 0; i < kMaxLoadFrames && !gridReady(); ++i) frames(1);
        frames(kSettleFrames);
        return gridReady();
    }

    bool enterMapList() {
        context().scenes().loadScene("SelectMap");
        frames(kSettleFrames);
        return context().scenes().activeSceneName() == "SelectMap";
    }

    // Press and release on the object at `path`; the CPU time of the release
    // frame and of `after` frames after it, each begun on a 1/60 s tick when
    // `paced` (as a window's frames are), else right after the one before.
    double tap(const std::string& path, int after, bool paced = false) {
        engine::Object* object = context().scenes().find(path);
        if (!object) return -1;
        const app::ScreenPoint at = app::objectCentreOnScreen(*object);
        if (!at.point) return -1;
        engine::Input& input = application_->input();
        input.feedMouseMove(*at.point);
        input.feedMouseButton(0, true, *at.point);
        frames(1);
        input.feedMouseButton(0, false, *at.point);
        auto tick = Clock::now();
        double cpu = frameCpu();
        for (int i = 0; i < after; ++i) {
            if (paced) {
                tick += std::chrono::duration_cast<Clock::duration>(
                    std::chrono::duration<double>(kFrameSeconds));
                std::this_thread::sleep_until(tick);
            }
            cpu += frameCpu();
        }
        return cpu;
    }

    double backTap(bool paced) {
        int& counter = town::InterstitialCounters::of(context()).BackIndex;
        town::InterstitialCounters::reset(counter);
        const double cpu = tap("Canvas/Back", 1, paced);
        return context().scenes().activeSceneName() == "SelectMap" ? cpu : -1;
    }

    double directSwitch() {
        context().scenes().loadScene("SelectMap");
        return frameCpu() + frameCpu();
    }

    // Frames from the tap on the first card's open button until the grid is ready.
    double openFromList() {
        double cpu = tap("Canvas/SelectMap/map_2/map/frame/open", 0);
        for (int i = 0; i < kMaxLoadFrames && !gridReady() && cpu >= 0; ++i) cpu += frameCpu();
        return gridReady() ? cpu : -1;
    }

    double directLoad() {
        town::GameManager::Main().mapname = "map_1";
        context().scenes().loadScene("Game");
        double cpu = 0;
        for (int i = 0; i < kMaxLoadFrames && !gridReady(); ++i) cpu += frameCpu();
        return gridReady() ? cpu : -1;
    }

  private:
    std::unique_ptr<app::Application> application_;
};

void printFrames(const char* label, const std::vector<double>& ms, const char* goal) {
    const Stats s = statsOf(ms);
    std::printf("  %-40s %6.2f ms (p10 %.2f, p90 %.2f) = %.2f frames%s\n", label, s.median, s.p10,
                s.p90, s.median / kFrameMs, goal);
}

void printRatio(const char* label, const std::vector<double>& ratios) {
    const Stats r = statsOf(ratios);
    std::printf("  %-40s %6.2f    (p10 %.2f, p90 %.2f)\n", label, r.median, r.p10, r.p90);
}

}  // namespace

int main() {
    std::filesystem::remove_all(kData);
    std::vector<double> cold;
    for (int round = 0; round < kRounds + 1; ++round) {
        const double c = coldStartMs();
        if (round > 0) cold.push_back(c);  // the first warms the page cache
    }
    const Stats c = statsOf(cold);
    std::printf("cold start to the start screen's first frame (and quit): %.0f ms (p10 %.0f, p90 "
                "%.0f) = %.2f s (goal <= 0.5 s)\n",
                c.median, c.p10, c.p90, c.median / 1000);

    Game game;
    if (!game.open() || !game.enterGame()) {
        std::fprintf(stderr, "bench_scenes: the town did not open\n");
        return 1;
    }
    std::vector<double> back, pacedBack, direct, backRatio, open, load, openRatio;
    for (int round = 0; round < kRounds + 1; ++round) {
        const bool directFirst = round % 2 != 0;
        double b = 0, p = 0, d = 0, o = 0, l = 0;
        for (int k = 0; k < 3; ++k) {
            const int which = (k + round) % 3;
            if (which == 0) {
                d = game.directSwitch();
            } else if (which == 1) {
                b = game.backTap(false);
            } else {
                p = game.backTap(true);
            }
            if (b < 0 || p < 0 || !game.enterGame()) break;
        }
        if (!game.enterMapList()) break;
        for (int k = 0; k < 2; ++k) {
            if ((k == 0) == directFirst) {
                l = game.directLoad();
                game.enterMapList();
            } else {
                o = game.openFromList();
                if (o >= 0) game.enterMapList();
            }
        }
        game.enterGame();
        if (b < 0 || p < 0 || o < 0 || l < 0) {
            std::fprintf(stderr, "bench_scenes: a tap did not reach its scene\n");
            return 1;
        }
        if (round == 0) continue;
        back.push_back(b);
        pacedBack.push_back(p);
        direct.push_back(d);
        backRatio.push_back(b / d);
        open.push_back(o);
        load.push_back(l);
        openRatio.push_back(o / l);
    }
    std::printf("leaving the full town by its Back button (main-thread CPU)\n");
    printFrames("back tap, release frame + the next:", back, " (goal <= 1.5)");
    printFrames("the same, the next frame on a 60 Hz tick:", pacedBack, " (goal <= 1.5)");
    printFrames("straight switch, same two frames:", direct, "");
    printRatio("back tap / straight switch:", backRatio);
    std::printf("opening the stored town from the map list (main-thread CPU)\n");
    printFrames("tap on its card until the grid is ready:", open, "");
    printFrames("game scene loaded straight:", load, "");
    printRatio("from the list / straight:", openRatio);
    std::filesystem::remove_all(kData);
    return 0;
}
