// Frame cost of a full game map: the Game scene with the real generated
// assets, all 324 cells built (60 of them a road network carrying cars),
// 30 animals placed, the cars driven for a while first so that they are
// spread over the roads. One frame is the whole frame loop (input, physics
// steps, behaviours, animations, headless render at 1280 x 720, present).
//
// The reference is the same frame drawn straight through SDL: every call
// the engine made to its backend that frame is recorded, and replayed in
// the same order onto a software renderer of the same size, with the same
// textures, destination rectangles, tints and clips (see sdl_replay.h). It
// runs right after each engine frame, so both see the same state of the
// host, whose speed drifts.
//
// Three zooms, interleaved: the scene's own camera size and the widest and
// narrowest the pinch and the wheel allow. Each visit of a zoom times the
// first frame after the change (the whole view moved: every picture is
// drawn again, at a new size), runs a few frames of watching the town, and
// times the next one (the measured frame: cars and animals move, the rest
// stands), then one frame of the map panned by a few pixels (every picture
// drawn again, at the same size). The visits' order turns every round.
// All of it first with frames back to back, then with every frame begun on
// a 1/60 s tick (as a window's frames are paced: caches cool between
// frames); the replays run right after the engine frame in both.
// Medians with p10-p90.
//
//   bench_town [--engine-only] [PNG_PREFIX]
// --engine-only leaves the SDL replays out (for profiling the engine's
// frame); PNG_PREFIX saves the last engine frame and its replay.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/game_setup.h"
#include "bench/town/draw_recorder.h"
#include "bench/town/sdl_replay.h"
#include "bench/town/town_layout.h"
#include "engine/core/context.h"
#include "engine/core/object.h"
#include "engine/core/scene_manager.h"
#include "engine/prefs/preference_store.h"
#include "engine/render/camera.h"
#include "engine/render/image_codec.h"
#include "engine/render/render_system.h"
#include "engine/render/sdl_render_backend.h"
#include "game/core/game_manager.h"
#include "game/life/car.h"
#include "game/map/game_pos_unit.h"
#include "game/screen/map_move.h"
#include "bench/support/frame_pacer.h"
#include "bench/support/sample_stats.h"

namespace {

using Clock = std::chrono::steady_clock;
using bench::Stats;
using bench::statsOf;
constexpr int kWidth = 1280, kHeight = 720;
constexpr double kFrameMs = 1000.0 / 60.0;
constexpr double kFrameSeconds = app::Application::kFixedFrameSeconds;
constexpr int kRounds = 60, kPacedRounds = 30, kWarmUpRounds = 3;
constexpr int kAnimals = 30;
// Game time before measuring: cars spread out, animals start walking.
constexpr int kDriveFrames = 600, kWalkFrames = 300;
// Frames of watching between the zoom change and the measured frame.
constexpr int kWatchFrames = 5;
// The pan of the measured pan frame, world units (about 4 pixels at the scene's zoom).
constexpr float kPan = 0.1f;
const std::filesystem::path kData = std::filesystem::temp_directory_path() / "tinytown-bench-town";

double millisSince(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

struct Zoom {
    Zoom(const char* label, float cameraSize) : name(label), size(cameraSize) {}
    const char* name;
    float size;  // the camera's orthographic size
    // Per measured visit, milliseconds.
    std::vector<double> frame, render, entering, panned, copies, scaled;
    std::vector<double> ratioCopies, ratioScaled, ratioEntering, ratioPanned;
    std::size_t pictures = 0, onScreen = 0, reused = 0, uploads = 0;
};

// Share of pixels whose colour differs by more than 2 in some channel.
double differingShare(const engine::Bitmap& a, const engine::Bitmap& b) {
    if (a.width != b.width || a.height != b.height) return 1;
    std::size_t differing = 0;
    for (std::size_t i = 0; i < a.pixels.size(); i += 4) {
        for (int c = 0; c < 3; ++c) {
            if (std::abs(int(a.pixels[i + c]) - int(b.pixels[i + c])) > 2) {
                ++differing;
                break;
            }
        }
    }
    return double(differing) / double(a.pixels.size() / 4);
}

void savePng(const engine::Bitmap& frame, const std::string& file) {
    const auto png = engine::encodePng(frame);
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
}

void printStats(const char* label, const Stats& s) {
    std::printf("  %-46s %7.2f ms (p10 %.2f, p90 %.2f)\n", label, s.median, s.p10, s.p90);
}
void printRatio(const char* label, const Stats& s, const char* goal) {
    std::printf("  %-46s %7.2f    (p10 %.2f, p90 %.2f%s)\n", label, s.median, s.p10, s.p90, goal);
}

// The game with the town loaded, the recorder between the render step and
// the headless backend, and the render stage timed by hooks around it.
class Town {
  public:
    bool open() {
        app::AppOptions options;
        options.headless = true;
        options.width = kWidth;
        options.height = kHeight;
        options.assetFolder = TOWN_ASSET_DIR;
        options.dataFolder = kData;
        application_ = bench::openTown(options);
        if (!application_) return false;
        engine::Context& c = context();
        map_ = bench::rootNamed(c, "Map");
        engine::Object* cameraObject = bench::rootNamed(c, "Main Camera");
        camera_ = cameraObject ? cameraObject->getComponent<engine::Camera>() : nullptr;
        if (!map_ || !camera_) {
            std::fprintf(stderr, "bench_town: the game scene has no map or camera\n");
            return false;
        }
        auto& render = *c.findSingle<engine::RenderSystem>();
        backend_ = dynamic_cast<engine::SdlRenderBackend*>(&render.backend());
        recorder_ = std::make_unique<bench::DrawRecorder>(render.backend());
        render.setBackend(*recorder_);
        auto& hooks = c.hooks().render;
        hooks.insert(hooks.begin(), [this] { renderStart_ = Clock::now(); });
        hooks.push_back([this] { renderMs_ = millisSince(renderStart_); });
        return true;
    }

    engine::Context& context() { return application_->context(); }
    engine::Camera& camera() { return *camera_; }
    const bench::DrawRecorder& recorder() const { return *recorder_; }
    double lastRenderMs() const { return renderMs_; }
    std::size_t reusedCalls() const { return backend_ ? backend_->reusedCalls() : 0; }
    std::size_t uploads() const {
        return backend_ && backend_->textures() ? backend_->textures()->uploads() : 0;
    }
    engine::Bitmap shownFrame() { return context().findSingle<engine::RenderSystem>()->readPixels(); }

    // One frame with the camera moved sideways by `units`, in milliseconds;
    // the camera is put back for the frames after.
    double panFrame(float units) {
        engine::Transform& t = camera_->object().transform();
        const engine::Vec3 at = t.localPosition();
        t.setLocalPosition({at.x + units, at.y, at.z});
        const double ms = frame();
        t.setLocalPosition(at);
        return ms;
    }

    // One frame, in milliseconds; begun on the next 1/60 s tick when paced.
    double frame() {
        pacer_.wait();
        const auto t = Clock::now();
        context().runFrame(kFrameSeconds);
        return millisSince(t);
    }

    void setPaced(bool paced) { pacer_.setPaced(paced); }
    void restartPacing() { pacer_.restart(); }

    int cars() const {
        engine::Object* cars = map_->find("MoveMap/Car");
        if (!cars) return 0;
        int n = 0;
        for (const auto& child : cars->children())
            if (!child->isDestroyPending() && child->getComponent<town::Car>()) ++n;
        return n;
    }
    int animals() const {
        town::GamePosUnit* grid = town::GameManager::Main().posunit.get();
        engine::Object* container = grid ? grid->Animal.get() : nullptr;
        if (!container) return 0;
        int n = 0;
        for (const auto& child : container->children())
            if (!child->isDestroyPending()) ++n;
        return n;
    }

  private:
    // The recorder outlives the run, whose last frames (the quit's
    // thumbnail) still draw through it.
    std::unique_ptr<bench::DrawRecorder> recorder_;
    std::unique_ptr<app::Application> application_;
    engine::SdlRenderBackend* backend_ = nullptr;
    engine::Object* map_ = nullptr;
    engine::Camera* camera_ = nullptr;
    Clock::time_point renderStart_;
    double renderMs_ = 0;
    bench::FramePacer pacer_;
};

void report(const std::vector<Zoom>& zooms) {
    const Stats base = statsOf(zooms[0].frame);
    for (const Zoom& zoom : zooms) {
        const Stats f = statsOf(zoom.frame), e = statsOf(zoom.entering);
        std::printf(
            "%s (orthographic size %.0f): %zu pictures painted, %zu on screen, %zu calls reused, "
            "%.1f textures made per frame\n",
            zoom.name, zoom.size, zoom.pictures, zoom.onScreen, zoom.reused,
            double(zoom.uploads) / double(zoom.frame.size()));
        printStats("frame while watching (update + render):", f);
        printStats("  of which the render stage:", statsOf(zoom.render));
        printStats("raw SDL, 1:1 copies of the drawn pixels:", statsOf(zoom.copies));
        printStats("raw SDL, the pictures scaled by SDL:", statsOf(zoom.scaled));
        printStats("first frame after the zoom change:", e);
        printStats("frame while panning:", statsOf(zoom.panned));
        printRatio("ratio frame / raw 1:1 copies:", statsOf(zoom.ratioCopies), "; goal <= 1.3");
        printRatio("ratio first frame / raw 1:1 copies:", statsOf(zoom.ratioEntering), "");
        printRatio("ratio panning frame / raw 1:1 copies:", statsOf(zoom.ratioPanned), "");
        printRatio("ratio frame / raw SDL scaling:", statsOf(zoom.ratioScaled), "");
        printRatio("frame as a share of 60 Hz:",
                   {f.median / kFrameMs, f.p10 / kFrameMs, f.p90 / kFrameMs}, "; goal <= 0.5");
        printRatio("first frame as a share of 60 Hz:",
                   {e.median / kFrameMs, e.p10 / kFrameMs, e.p90 / kFrameMs}, "");
        const Stats p = statsOf(zoom.panned);
        printRatio("panning frame as a share of 60 Hz:",
                   {p.median / kFrameMs, p.p10 / kFrameMs, p.p90 / kFrameMs}, "");
        if (&zoom != &zooms[0]) {
            std::printf("  %-46s %7.2f    (goal <= 2)\n", "frame vs the scene zoom's frame:",
                        f.median / base.median);
            std::printf("  %-46s %7.2f\n", "first frame vs the scene zoom's first frame:",
                        e.median / statsOf(zooms[0].entering).median);
            std::printf("  %-46s %7.2f\n", "panning frame vs the scene zoom's:",
                        p.median / statsOf(zooms[0].panned).median);
        }
    }
}

int run(bool engineOnly, const std::string& pngPrefix) {
    Town town;
    if (!town.open()) return 1;
    const int carsAtLoad = town.cars();
    for (int i = 0; i < kDriveFrames; ++i) town.frame();
    const int animalsPlaced = bench::placeAnimals(town.context(), kAnimals);
    for (int i = 0; i < kWalkFrames; ++i) town.frame();
    const int carsBefore = town.cars(), animalsBefore = town.animals();
    std::printf(
        "town: %zu road cells of 324, %d cars spawned at load, %d after %.0f s of driving; "
        "%d animals placed, %d on the map\n",
        bench::roadCells().size(), carsAtLoad, carsBefore,
        (kDriveFrames + kWalkFrames) * kFrameSeconds, animalsPlaced, animalsBefore);
    if (carsBefore == 0 || animalsBefore == 0) {
        std::fprintf(stderr, "bench_town: no cars or no animals on the map\n");
        return 1;
    }

    const std::vector<Zoom> zoomsOfTheMap = {{"scene zoom", town.camera().orthographicSize},
                                             {"widest zoom", town::MapMove::kMaxSize},
                                             {"narrowest zoom", town::MapMove::kMinSize}};
    std::vector<Zoom> backToBack = zoomsOfTheMap, paced = zoomsOfTheMap;
    bench::SdlReplay copies(kWidth, kHeight, bench::SdlReplay::Pixels::DrawnSize);
    bench::SdlReplay scaled(kWidth, kHeight, bench::SdlReplay::Pixels::Original);
    double differs = -1;
    const auto measure = [&](std::vector<Zoom>& zooms, int rounds, const std::string& png) {
        for (int round = 0; round < kWarmUpRounds + rounds; ++round) {
            const bool measured = round >= kWarmUpRounds;
            for (std::size_t k = 0; k < zooms.size(); ++k) {
                Zoom& zoom = zooms[(k + round) % zooms.size()];
                town.camera().orthographicSize = zoom.size;
                const double entering = town.frame();
                for (int i = 0; i < kWatchFrames; ++i) town.frame();
                const std::size_t uploadsBefore = town.uploads();
                const double frame = town.frame();
                const std::size_t uploads = town.uploads() - uploadsBefore;
                const double render = town.lastRenderMs();
                const std::size_t reused = town.reusedCalls();
                if (engineOnly) {
                    town.panFrame(kPan);
                    if (measured) zoom.frame.push_back(frame);
                    continue;
                }
                copies.prepare(town.recorder().calls());
                scaled.prepare(town.recorder().calls());
                auto t = Clock::now();
                copies.draw();
                const double copyMs = millisSince(t);
                t = Clock::now();
                scaled.draw();
                const double scaledMs = millisSince(t);
                if (measured && &zoom == &zooms[0]) {
                    const engine::Bitmap shown = town.shownFrame();
                    differs = std::max(differs, differingShare(shown, copies.frame()));
                    if (!png.empty() && round + 1 == kWarmUpRounds + rounds) {
                        savePng(shown, png + "_engine.png");
                        savePng(copies.frame(), png + "_sdl.png");
                    }
                }
                zoom.pictures = town.recorder().pictureCount();
                zoom.onScreen = copies.copies();
                zoom.reused = reused;
                town.restartPacing();  // the replays took the pan frame's tick
                const double panned = town.panFrame(kPan);
                if (!measured) continue;
                zoom.frame.push_back(frame);
                zoom.render.push_back(render);
                zoom.entering.push_back(entering);
                zoom.panned.push_back(panned);
                zoom.copies.push_back(copyMs);
                zoom.scaled.push_back(scaledMs);
                zoom.ratioCopies.push_back(frame / copyMs);
                zoom.ratioScaled.push_back(frame / scaledMs);
                zoom.ratioEntering.push_back(entering / copyMs);
                zoom.ratioPanned.push_back(panned / copyMs);
                zoom.uploads += uploads;
            }
            // One more frame, so that the measured frames do not keep the same
            // place in the 50 Hz physics steps' pattern over the 60 Hz frames.
            town.frame();
        }
    };
    measure(backToBack, kRounds, pngPrefix);
    town.setPaced(true);
    measure(paced, kPacedRounds, "");
    town.setPaced(false);
    std::printf("cars during the measurement: %d at the start, %d at the end; animals %d, %d\n",
                carsBefore, town.cars(), animalsBefore, town.animals());
    if (engineOnly) {
        std::printf("frames back to back\n");
        for (const Zoom& zoom : backToBack) printStats(zoom.name, statsOf(zoom.frame));
        std::printf("frames paced at 60 Hz\n");
        for (const Zoom& zoom : paced) printStats(zoom.name, statsOf(zoom.frame));
        return 0;
    }
    std::printf("replayed frames vs engine frames (scene zoom): at most %.2f %% of pixels differ\n",
                differs * 100);
    std::printf("=== frames back to back\n");
    report(backToBack);
    std::printf("=== frames paced at 60 Hz (each begun on a 1/60 s tick)\n");
    report(paced);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    bool engineOnly = false;
    std::string pngPrefix;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--engine-only") {
            engineOnly = true;
        } else {
            pngPrefix = arg;
        }
    }
    std::filesystem::remove_all(kData);
    const int status = run(engineOnly, pngPrefix);
    std::filesystem::remove_all(kData);
    return status;
}
