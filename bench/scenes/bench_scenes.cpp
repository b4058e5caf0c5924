// Start-up and scene switches of the game, headless at 1280 x 720:
//   cold start: the tinytown binary launched on the start screen until the
//               process has drawn its first frame there and quit (so it also
//               counts the quit's flush), as a fraction of one second;
//   switch:     the frame in which the game scene is replaced by the map
//               list (old scene destroyed, new one built), plus the frame
//               after it (the new scene's start steps), as fractions of a
//               60 Hz frame (16.7 ms).
// Medians with p10-p90; the runs alternate between the two measurements.

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/game_setup.h"
#include "engine/core/context.h"
#include "game/core/game_manager.h"
#include "bench/support/sample_stats.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
using bench::Stats;
using bench::statsOf;
constexpr double kFrameMs = 1000.0 / 60.0;
constexpr int kRounds = 15;
const std::filesystem::path kData =
    std::filesystem::temp_directory_path() / "tinytown-bench-scenes";

double since(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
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

struct Switch {
    double switchFrame, nextFrame;
};

Switch gameToMapList() {
    app::AppOptions options;
    options.headless = true;
    options.scene = "Start";
    options.assetFolder = TOWN_ASSET_DIR;
    options.dataFolder = kData / "switch";
    app::Application application(options, app::setUpGame);
    std::string error;
    if (!application.open(error) || !application.runUntilFirstScene()) {
        std::fprintf(stderr, "bench_scenes: %s\n", error.c_str());
        return {-1, -1};
    }
    engine::Context& context = application.context();
    auto& game = town::GameManager::Main();
    game.mapname = "map_1";
    context.scenes().loadScene("Game");
    // Frames are run straight on the context: Application::step() also paces
    // an unscripted headless run to real time.
    for (int i = 0; i < 30; ++i) context.runFrame(app::Application::kFixedFrameSeconds);
    context.scenes().loadScene("SelectMap");
    auto t = Clock::now();
    context.runFrame(app::Application::kFixedFrameSeconds);
    const double switchFrame = since(t);
    t = Clock::now();
    context.runFrame(app::Application::kFixedFrameSeconds);
    return {switchFrame, since(t)};
}

}  // namespace

int main() {
    std::filesystem::remove_all(kData);
    std::vector<double> cold, switches, after;
    for (int round = 0; round < kRounds + 1; ++round) {
        const double c = coldStartMs();
        const Switch s = gameToMapList();
        if (round == 0) continue;  // warms the page cache and the asset decoders' files
        cold.push_back(c);
        switches.push_back(s.switchFrame);
        after.push_back(s.nextFrame);
    }
    const Stats c = statsOf(cold), s = statsOf(switches), a = statsOf(after);
    std::printf(
        "cold start to the start screen's first frame (and quit): %.0f ms (p10 %.0f, p90 %.0f) = "
        "%.2f s "
        "(goal <= 0.5 s)\n",
        c.median, c.p10, c.p90, c.median / 1000);
    std::printf(
        "switch game -> map list, the switching frame: %.2f ms (p10 %.2f, p90 %.2f) = %.2f "
        "frames\n",
        s.median, s.p10, s.p90, s.median / kFrameMs);
    std::printf(
        "  the frame after it (start steps):          %.2f ms (p10 %.2f, p90 %.2f) = %.2f frames\n",
        a.median, a.p10, a.p90, a.median / kFrameMs);
    std::printf("  both together: %.2f frames (goal <= 2)\n", (s.median + a.median) / kFrameMs);
    std::filesystem::remove_all(kData);
    return 0;
}
