// The windowed game as a player gets it: the game's window on an X server of
// the benchmark's own (Xvfb on a free display, see x_server.h), drawn by
// SDL's software renderer as on any machine without a GPU driver (the
// window backend turns down OpenGL rasterised on the CPU). The town of
// bench_town (all 324 cells built, cars, 30 animals) at 1280 x 720.
//
// Each round measures, in an order that turns every round:
//   watching:   a frame of watching the town (cars and animals move, the
//               rest stands) after five others, as the window draws it, and
//               as it drew it before (no frame reuse, every copy blended by
//               SDL: the reference);
//   panning:    a frame with the map moved by a few pixels (every picture
//               drawn again), against the same calls replayed straight
//               through SDL, trimmed as the engine trims (bench_town's
//               reference, drawn into memory: no present);
//   zoomed in:  watching at orthographic size 3, against the scene zoom,
//               and the first frame after changing to it, against its replay;
// all first back to back, then paced at 60 Hz (each frame begun on a
// 1/60 s tick, as vsync would pace it, so caches cool between frames).
// Then the map list (a still screen), reuse on and off; the cold start of
// the game in a window to its first frame against the headless one; the
// peak RSS of a window run and of a headless run of the town (child
// processes, this program run again with --peak-rss).
//
// Frame costs are the main thread's CPU time (wall time beside it: the X
// server's copy of a presented frame is waited for, not computed here).
// Medians with p10-p90.
//
//   bench_window [--rounds N] [--start-only]   (--start-only: the cold start alone)

#include <SDL.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/application.h"
#include "bench/support/sample_stats.h"
#include "bench/town/draw_recorder.h"
#include "bench/town/sdl_replay.h"
#include "bench/town/town_layout.h"
#include "bench/window/x_server.h"
#include "engine/core/context.h"
#include "engine/core/object.h"
#include "engine/core/scene_manager.h"
#include "engine/render/blend.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/render/window_backend.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
using bench::Stats;
using bench::statsOf;
constexpr int kWidth = 1280, kHeight = 720;
constexpr double kFrameMs = 1000.0 / 60.0;
constexpr double kFrameSeconds = app::Application::kFixedFrameSeconds;
constexpr int kWarmUpRounds = 3;
constexpr int kAnimals = 30;
constexpr int kDriveFrames = 600, kWalkFrames = 300;
constexpr int kWatchFrames = 5;
constexpr float kPan = 0.1f;
constexpr float kZoomedIn = 3;
constexpr int kRssFrames = 600;
constexpr int kStartRounds = 10;
const std::filesystem::path kData =
    std::filesystem::temp_directory_path() / ("tinytown-bench-window-" + std::to_string(getpid()));

double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

double millisSince(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

struct Cost {
    double cpu = 0, wall = 0;
};

struct Series {
    std::vector<double> cpu, wall;
    void add(Cost c) {
        cpu.push_back(c.cpu);
        wall.push_back(c.wall);
    }
};

void printCost(const char* label, const Series& s) {
    const Stats c = statsOf(s.cpu), w = statsOf(s.wall);
    std::printf("  %-44s %6.2f ms CPU (p10 %.2f, p90 %.2f) = %.2f of 60 Hz; wall %.2f ms\n", label,
                c.median, c.p10, c.p90, c.median / kFrameMs, w.median);
}

void printRatio(const char* label, const std::vector<double>& ratios, const char* goal) {
    const Stats r = statsOf(ratios);
    std::printf("  %-44s %6.2f    (p10 %.2f, p90 %.2f)%s\n", label, r.median, r.p10, r.p90, goal);
}

// The game in a window with the town loaded, the recorder between the
// render step and the window backend.
class WindowTown {
  public:
    bool open(bool headless) {
        app::AppOptions options;
        options.headless = headless;
        options.width = kWidth;
        options.height = kHeight;
        options.assetFolder = TOWN_ASSET_DIR;
        options.dataFolder = kData / (headless ? "headless" : "window");
        application_ = bench::openTown(options);
        if (!application_) return false;
        engine::Context& c = context();
        auto& render = *c.findSingle<engine::RenderSystem>();
        window_ = dynamic_cast<engine::WindowBackend*>(&render.backend());
        if (!headless && (!window_ || window_->accelerated())) {
            std::fprintf(stderr, "bench_window: no software-rendered window\n");
            return false;
        }
        engine::Object* cameraObject = bench::rootNamed(c, "Main Camera");
        camera_ = cameraObject ? cameraObject->getComponent<engine::Camera>() : nullptr;
        if (!camera_) return false;
        recorder_ = std::make_unique<bench::DrawRecorder>(render.backend());
        render.setBackend(*recorder_);
        return true;
    }

    engine::Context& context() { return application_->context(); }
    engine::Camera& camera() { return *camera_; }
    engine::WindowBackend& window() { return *window_; }
    const bench::DrawRecorder& recorder() const { return *recorder_; }

    // One frame as the game loop runs it in a window: the window's events,
    // then the frame. With `paced`, it begins on the next 1/60 s tick.
    Cost frame() {
        if (paced_) {
            nextTick_ += std::chrono::duration_cast<Clock::duration>(
                std::chrono::duration<double>(kFrameSeconds));
            const auto now = Clock::now();
            if (nextTick_ < now) nextTick_ = now;
            std::this_thread::sleep_until(nextTick_);
        }
        const auto wall = Clock::now();
        const double cpu = threadCpuMs();
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        context().runFrame(kFrameSeconds);
        return {threadCpuMs() - cpu, millisSince(wall)};
    }

    Cost watch() {
        for (int i = 0; i < kWatchFrames; ++i) frame();
        return frame();
    }

    Cost panFrame() {
        engine::Transform& t = camera_->object().transform();
        const engine::Vec3 at = t.localPosition();
        t.setLocalPosition({at.x + kPan, at.y, at.z});
        const Cost cost = frame();
        t.setLocalPosition(at);
        return cost;
    }

    // Frames drawn as before the window reused them: whole, blended by SDL.
    void drawAsBefore(bool before) {
        window_->setReuseFrames(!before);
        window_->setOwnBlend(!before);
    }

    void setPaced(bool paced) {
        paced_ = paced;
        nextTick_ = Clock::now();
    }

    // The peak resident set of this process so far, MB: the high-water
    // mark of its own memory (getrusage would count the spawning parent's,
    // which a spawned child starts with).
    static double peakRssMb() {
        std::ifstream status("/proc/self/status");
        std::string line;
        while (std::getline(status, line)) {
            if (line.rfind("VmHWM:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
        }
        return -1;
    }

  private:
    std::unique_ptr<bench::DrawRecorder> recorder_;
    std::unique_ptr<app::Application> application_;
    engine::WindowBackend* window_ = nullptr;
    engine::Camera* camera_ = nullptr;
    bool paced_ = false;
    Clock::time_point nextTick_;
};

// The replay of the last recorded frame, in milliseconds.
double replayMs(bench::SdlReplay& replay, const WindowTown& town) {
    replay.prepare(town.recorder().calls());
    const auto t = Clock::now();
    replay.draw();
    return millisSince(t);
}

struct TownResults {
    Series reused, whole, panned, zoomed, entering;
    std::vector<double> reusedVsWhole, pannedVsReplay, zoomedVsScene, enteringVsReplay;
};

void measureTown(WindowTown& town, int rounds, bool paced, TownResults& out) {
    bench::SdlReplay replay(kWidth, kHeight, bench::SdlReplay::Pixels::DrawnSize);
    const float sceneSize = town.camera().orthographicSize;
    town.setPaced(paced);
    enum Step { Reused, Whole, Panned, Zoomed };
    for (int round = 0; round < kWarmUpRounds + rounds; ++round) {
        const bool measured = round >= kWarmUpRounds;
        Cost reused{}, whole{}, zoomed{}, entering{}, panned{};
        double panReplay = 0, enterReplay = 0;
        for (int k = 0; k < 4; ++k) {
            switch (Step((k + round) % 4)) {
                case Reused:
                    reused = town.watch();
                    break;
                case Whole:
                    town.drawAsBefore(true);
                    whole = town.watch();
                    town.drawAsBefore(false);
                    break;
                case Panned:
                    town.watch();
                    panned = town.panFrame();
                    panReplay = replayMs(replay, town);
                    break;
                case Zoomed:
                    town.camera().orthographicSize = kZoomedIn;
                    entering = town.frame();
                    enterReplay = replayMs(replay, town);
                    zoomed = town.watch();
                    town.camera().orthographicSize = sceneSize;
                    break;
            }
        }
        if (!measured) continue;
        out.reused.add(reused);
        out.whole.add(whole);
        out.panned.add(panned);
        out.zoomed.add(zoomed);
        out.entering.add(entering);
        out.reusedVsWhole.push_back(reused.cpu / whole.cpu);
        out.pannedVsReplay.push_back(panned.cpu / panReplay);
        out.zoomedVsScene.push_back(zoomed.cpu / reused.cpu);
        out.enteringVsReplay.push_back(entering.cpu / enterReplay);
    }
    town.setPaced(false);
}

void reportTown(const char* title, const TownResults& r) {
    std::printf("%s\n", title);
    printCost("watching:", r.reused);
    printCost("watching, drawn as before (the reference):", r.whole);
    printCost("panning by a few pixels:", r.panned);
    printCost("first frame zoomed in to size 3:", r.entering);
    printCost("watching zoomed in to size 3:", r.zoomed);
    printRatio("watching: now / as before:", r.reusedVsWhole, "; goal <= 0.35");
    printRatio("panning / raw SDL replay (no present):", r.pannedVsReplay, "; goal <= 1.0");
    printRatio("first zoomed frame / its raw SDL replay:", r.enteringVsReplay, "; goal <= 1.0");
    printRatio("watching at size 3 / at the scene zoom:", r.zoomedVsScene, "; goal <= 1.3");
    const Stats c = statsOf(r.reused.cpu);
    std::printf("  %-44s %6.2f    (goal <= 0.3)\n", "watching, as a share of 60 Hz:",
                c.median / kFrameMs);
}

void measureMapList(WindowTown& town, int rounds) {
    engine::Context& context = town.context();
    context.scenes().loadScene("SelectMap");
    for (int i = 0; i < 30; ++i) town.frame();
    Series reused, whole;
    std::vector<double> ratio;
    for (int round = 0; round < kWarmUpRounds + rounds; ++round) {
        const bool wholeFirst = round % 2 != 0;
        Cost on{}, off{};
        for (int k = 0; k < 2; ++k) {
            if ((k == 0) == wholeFirst) {
                town.drawAsBefore(true);
                off = town.watch();
                town.drawAsBefore(false);
            } else {
                on = town.watch();
            }
        }
        if (round < kWarmUpRounds) continue;
        reused.add(on);
        whole.add(off);
        ratio.push_back(on.cpu / off.cpu);
    }
    std::printf("map list (%s)\n", context.scenes().activeSceneName().c_str());
    printCost("frames now:", reused);
    printCost("drawn as before (the reference):", whole);
    printRatio("now / as before:", ratio, "");
}

pid_t spawnChild(const std::vector<std::string>& args, const char* output = nullptr) {
    std::vector<std::string> copy = args;
    std::vector<char*> argv;
    for (auto& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output ? output : "/dev/null",
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned =
        posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return spawned == 0 ? pid : -1;
}

int exitStatusOf(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }

int spawnAndWait(const std::vector<std::string>& args, const char* output = nullptr) {
    const pid_t pid = spawnChild(args, output);
    if (pid < 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return exitStatusOf(status);
}

// The CPU time of a process's main thread so far (the kernel's count of
// nanoseconds it ran), milliseconds; negative when it cannot be read.
double mainThreadCpuMs(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/schedstat");
    double nanoseconds = -1;
    if (!(in >> nanoseconds)) return -1;
    return nanoseconds / 1e6;
}

bool logShowsQuit(const std::filesystem::path& log) {
    std::ifstream in(log);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    return text.find("] Quit (") != std::string::npos;
}

struct StartTimes {
    double firstFrameMs = -1;     // launch to the first frame presented, wall
    double firstFrameCpuMs = -1;  // the main thread's CPU time by then
    double exitMs = -1;           // launch to the process gone, wall
};

// The game binary from launch to its first frame on the start screen, and on
// to its exit. With --frames 1 the game quits right after presenting that
// frame, and the first thing the quit does is its log line: the moment it
// is written (seen through inotify on the data folder) is taken as the first
// frame. What the quit costs after that (closing the audio device waits out
// SDL's drain delay) is in the exit time only.
StartTimes coldStart(bool headless) {
    const std::filesystem::path data = kData / (headless ? "start-headless" : "start-window");
    std::filesystem::create_directories(data);
    std::error_code ignored;
    std::filesystem::remove(data / "log.txt", ignored);
    std::vector<std::string> args = {TINYTOWN_BINARY, "--scene", "Start", "--frames", "1",
                                     "--assets",      TOWN_ASSET_DIR,     "--data-dir",
                                     data.string()};
    if (headless) args.push_back("--headless");

    StartTimes times;
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (watch < 0 || inotify_add_watch(watch, data.c_str(), IN_MODIFY | IN_CREATE) < 0) {
        if (watch >= 0) close(watch);
        return times;
    }
    const auto t = Clock::now();
    const pid_t pid = spawnChild(args);
    if (pid < 0) {
        close(watch);
        return times;
    }
    int status = 0;
    for (;;) {
        pollfd ready{watch, POLLIN, 0};
        if (poll(&ready, 1, 2) > 0) {
            char events[4096];
            while (read(watch, events, sizeof events) > 0) {
            }
            if (times.firstFrameMs < 0 && logShowsQuit(data / "log.txt")) {
                times.firstFrameMs = millisSince(t);
                times.firstFrameCpuMs = mainThreadCpuMs(pid);
            }
        }
        if (waitpid(pid, &status, WNOHANG) == pid) break;
    }
    times.exitMs = millisSince(t);
    close(watch);
    if (exitStatusOf(status) != 0 || times.firstFrameMs < 0) return StartTimes{};
    return times;
}

void measureStart(int rounds) {
    std::vector<double> window, headless, windowCpu, headlessCpu, windowExit, headlessExit;
    std::vector<double> ratio, cpuRatio, exitRatio;
    for (int round = 0; round < rounds + 1; ++round) {
        const bool headlessFirst = round % 2 != 0;
        StartTimes w, h;
        for (int k = 0; k < 2; ++k) {
            if ((k == 0) == headlessFirst) {
                h = coldStart(true);
            } else {
                w = coldStart(false);
            }
        }
        if (w.exitMs < 0 || h.exitMs < 0) {
            std::printf("cold start: the game did not start\n");
            return;
        }
        if (round == 0) continue;  // the page cache
        window.push_back(w.firstFrameMs);
        headless.push_back(h.firstFrameMs);
        windowCpu.push_back(w.firstFrameCpuMs);
        headlessCpu.push_back(h.firstFrameCpuMs);
        windowExit.push_back(w.exitMs);
        headlessExit.push_back(h.exitMs);
        ratio.push_back(w.firstFrameMs / h.firstFrameMs);
        cpuRatio.push_back(w.firstFrameCpuMs / h.firstFrameCpuMs);
        exitRatio.push_back(w.exitMs / h.exitMs);
    }
    const auto line = [](const char* label, const std::vector<double>& values) {
        const Stats s = statsOf(values);
        std::printf("  %-44s %6.0f ms (p10 %.0f, p90 %.0f)\n", label, s.median, s.p10, s.p90);
    };
    std::printf("cold start to the first frame of the start screen\n");
    line("in a window:", window);
    line("headless:", headless);
    printRatio("window / headless:", ratio, "; goal <= 1.5");
    line("main thread's CPU by then, in a window:", windowCpu);
    line("main thread's CPU by then, headless:", headlessCpu);
    printRatio("window / headless, CPU:", cpuRatio, "");
    line("launch to exit (with the quit), in a window:", windowExit);
    line("launch to exit (with the quit), headless:", headlessExit);
    printRatio("window / headless, to exit:", exitRatio, "");
}

// Child process: the town in a window (or headless) watched, panned and
// zoomed; prints the peak RSS in MB.
int peakRssChild(bool headless) {
    WindowTown town;
    if (!town.open(headless)) return 1;
    bench::placeAnimals(town.context(), kAnimals);
    const float sceneSize = town.camera().orthographicSize;
    for (int i = 0; i < kRssFrames; ++i) {
        if (i % 100 == 50) town.camera().orthographicSize = i % 200 == 50 ? kZoomedIn : sceneSize;
        if (i % 10 == 0) {
            town.panFrame();
        } else {
            town.frame();
        }
    }
    std::printf("%.1f\n", WindowTown::peakRssMb());
    return 0;
}

double childPeakRss(const char* self, bool headless) {
    const std::string out = (kData / "rss.txt").string();
    std::vector<std::string> args = {self, "--peak-rss", headless ? "headless" : "window"};
    if (spawnAndWait(args, out.c_str()) != 0) return -1;
    double mb = -1;
    if (FILE* f = std::fopen(out.c_str(), "r")) {
        if (std::fscanf(f, "%lf", &mb) != 1) mb = -1;
        std::fclose(f);
    }
    return mb;
}

int run(const char* self, int rounds) {
    WindowTown town;
    if (!town.open(false)) return 1;
    for (int i = 0; i < kDriveFrames; ++i) town.frame();
    const int animals = bench::placeAnimals(town.context(), kAnimals);
    for (int i = 0; i < kWalkFrames; ++i) town.frame();
    std::printf("window %dx%d on Xvfb %s, renderer %s, %s blend; %d animals placed; %d rounds\n",
                kWidth, kHeight, std::getenv("DISPLAY"), town.window().rendererName().c_str(),
                engine::blend::nameOf(engine::blend::fastest()), animals, rounds);

    TownResults backToBack, paced;
    measureTown(town, rounds, false, backToBack);
    measureTown(town, rounds, true, paced);
    reportTown("town, frames back to back", backToBack);
    reportTown("town, frames paced at 60 Hz", paced);
    measureMapList(town, rounds);
    measureStart(kStartRounds);

    const double window = childPeakRss(self, false), headless = childPeakRss(self, true);
    std::printf("peak RSS of a run of the town (%d frames watched, panned, zoomed)\n", kRssFrames);
    std::printf("  %-44s %6.1f MB (goal <= 100)\n", "in a window:", window);
    std::printf("  %-44s %6.1f MB\n", "headless:", headless);
    if (headless > 0) std::printf("  %-44s %6.2f\n", "window / headless:", window / headless);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    int rounds = 30;
    std::string rssMode;
    bool startOnly = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--rounds" && i + 1 < argc) {
            rounds = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "--start-only") {
            startOnly = true;
        } else if (arg == "--peak-rss" && i + 1 < argc) {
            rssMode = argv[++i];
        } else {
            std::fprintf(stderr, "usage: bench_window [--rounds N] [--start-only]\n");
            return 2;
        }
    }
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (!rssMode.empty()) return peakRssChild(rssMode == "headless");

    bench::XServer xserver;
    std::string error;
    if (!xserver.start(kWidth, kHeight + 80, error)) {
        std::fprintf(stderr, "bench_window: %s\n", error.c_str());
        return 1;
    }
    setenv("SDL_VIDEODRIVER", "x11", 1);
    std::filesystem::remove_all(kData);
    std::filesystem::create_directories(kData);
    // The games started here remember their window in a folder of their own,
    // not in the player's (a window left fullscreen would slow every start).
    setenv("XDG_CONFIG_HOME", (kData / "config").c_str(), 1);
    char self[4096] = {};
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0) return 1;
    int status = 0;
    if (startOnly) {
        measureStart(rounds);
    } else {
        status = run(self, rounds);
    }
    std::filesystem::remove_all(kData);
    return status;
}
