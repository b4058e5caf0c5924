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
// narrowest the pinch and the wheel allow. Each zoom is entered with one
// unmeasured frame (which resamples the pictures for the new size; that
// frame is reported separately), then one measured frame. Medians with
// p10-p90.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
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
#include "game/core/game_manager.h"
#include "game/life/car.h"
#include "game/map/game_pos_unit.h"
#include "game/screen/map_move.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kWidth = 1280, kHeight = 720;
constexpr double kFrameMs = 1000.0 / 60.0;
constexpr double kFrameSeconds = app::Application::kFixedFrameSeconds;
constexpr int kRounds = 60, kWarmUpRounds = 3;
constexpr int kAnimals = 30;
// Game time before measuring: cars spread out, animals start walking.
constexpr int kDriveFrames = 600, kWalkFrames = 300;
const std::filesystem::path kData = std::filesystem::temp_directory_path() / "tinytown-bench-town";

struct Stats {
    double median, p10, p90;
};
Stats statsOf(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    auto at = [&](double q) { return v[static_cast<size_t>(q * (v.size() - 1))]; };
    return {at(0.5), at(0.1), at(0.9)};
}
double millisSince(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

struct Zoom {
    Zoom(const char* label, float cameraSize) : name(label), size(cameraSize) {}
    const char* name;
    float size;  // the camera's orthographic size
    std::vector<double> engine, render, copies, scaled, ratioCopies, ratioScaled, entering;
    std::size_t pictures = 0, drawn = 0;
};

engine::Object* rootNamed(engine::Context& context, const std::string& name) {
    for (engine::Object* root : context.scenes().roots())
        if (root->name() == name) return root;
    return nullptr;
}

int countCars(engine::Object& map) {
    engine::Object* cars = map.find("MoveMap/Car");
    if (!cars) return 0;
    int n = 0;
    for (const auto& child : cars->children())
        if (!child->isDestroyPending() && child->getComponent<town::Car>()) ++n;
    return n;
}

int countAnimals() {
    town::GamePosUnit* grid = town::GameManager::Main().posunit.get();
    engine::Object* container = grid ? grid->Animal.get() : nullptr;
    if (!container) return 0;
    int n = 0;
    for (const auto& child : container->children())
        if (!child->isDestroyPending()) ++n;
    return n;
}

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
    return double(differing) / (a.pixels.size() / 4);
}

void savePng(const engine::Bitmap& frame, const std::string& file) {
    const auto png = engine::encodePng(frame);
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
}

void printStats(const char* label, const Stats& s, const char* unit = "ms") {
    std::printf("  %-44s %7.2f %s (p10 %.2f, p90 %.2f)\n", label, s.median, unit, s.p10, s.p90);
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::remove_all(kData);
    app::AppOptions options;
    options.headless = true;
    options.width = kWidth;
    options.height = kHeight;
    options.scene = "Start";
    options.assetFolder = TOWN_ASSET_DIR;
    options.dataFolder = kData;
    app::Application application(options, app::setUpGame);
    std::string error;
    if (!application.open(error) || !application.runUntilFirstScene()) {
        std::fprintf(stderr, "bench_town: %s\n", error.c_str());
        return 1;
    }
    engine::Context& context = application.context();
    context.log().setEchoToStderr(false);

    engine::PreferenceStore* store = context.findSingle<engine::PreferenceStore>();
    if (!store) {
        std::fprintf(stderr, "bench_town: no preference store\n");
        return 1;
    }
    bench::storeTown(*store, "map_1");
    auto& game = town::GameManager::Main();
    game.mapname = "map_1";
    context.scenes().loadScene("Game");
    for (int i = 0; i < 10 && !(game.posunit && game.posunit->isready); ++i)
        context.runFrame(kFrameSeconds);
    engine::Object* map = rootNamed(context, "Map");
    engine::Object* cameraObject = rootNamed(context, "Main Camera");
    engine::Camera* camera = cameraObject ? cameraObject->getComponent<engine::Camera>() : nullptr;
    if (!game.posunit || !game.posunit->isready || !map || !camera) {
        std::fprintf(stderr, "bench_town: the game scene did not load its map\n");
        return 1;
    }

    auto& render = *context.findSingle<engine::RenderSystem>();
    bench::DrawRecorder recorder(render.backend());
    render.setBackend(recorder);

    // The render stage's share of the frame, timed by hooks around it.
    Clock::time_point renderStart;
    double renderMs = 0;
    auto& renderHooks = context.hooks().render;
    renderHooks.insert(renderHooks.begin(), [&] { renderStart = Clock::now(); });
    renderHooks.push_back([&] { renderMs = millisSince(renderStart); });

    const int carsAtLoad = countCars(*map);
    for (int i = 0; i < kDriveFrames; ++i) context.runFrame(kFrameSeconds);
    const int animalsPlaced = bench::placeAnimals(context, kAnimals);
    for (int i = 0; i < kWalkFrames; ++i) context.runFrame(kFrameSeconds);
    const int carsBefore = countCars(*map), animalsBefore = countAnimals();
    std::printf("town: %zu road cells of 324, %d cars spawned at load, %d after %.0f s of driving; "
                "%d animals placed, %d on the map\n",
                bench::roadCells().size(), carsAtLoad, carsBefore,
                (kDriveFrames + kWalkFrames) * kFrameSeconds, animalsPlaced, animalsBefore);
    if (carsBefore == 0 || animalsBefore == 0) {
        std::fprintf(stderr, "bench_town: no cars or no animals on the map\n");
        return 1;
    }

    std::vector<Zoom> zooms = {{"scene zoom", camera->orthographicSize},
                               {"widest zoom", town::MapMove::kMaxSize},
                               {"narrowest zoom", town::MapMove::kMinSize}};
    bench::SdlReplay copies(kWidth, kHeight, bench::SdlReplay::Pixels::DrawnSize);
    bench::SdlReplay scaled(kWidth, kHeight, bench::SdlReplay::Pixels::Original);
    double sceneDiffers = -1;
    for (int round = 0; round < kWarmUpRounds + kRounds; ++round) {
        const bool measured = round >= kWarmUpRounds;
        for (std::size_t k = 0; k < zooms.size(); ++k) {
            // The order of the zooms turns every round.
            Zoom& zoom = zooms[(k + round) % zooms.size()];
            camera->orthographicSize = zoom.size;
            auto t = Clock::now();
            context.runFrame(kFrameSeconds);
            const double entering = millisSince(t);
            t = Clock::now();
            context.runFrame(kFrameSeconds);
            const double frame = millisSince(t);
            copies.prepare(recorder.calls());
            scaled.prepare(recorder.calls());
            t = Clock::now();
            copies.draw();
            const double copyMs = millisSince(t);
            t = Clock::now();
            scaled.draw();
            const double scaledMs = millisSince(t);
            if (!measured) continue;
            zoom.entering.push_back(entering);
            zoom.engine.push_back(frame);
            zoom.render.push_back(renderMs);
            zoom.copies.push_back(copyMs);
            zoom.scaled.push_back(scaledMs);
            zoom.ratioCopies.push_back(frame / copyMs);
            zoom.ratioScaled.push_back(frame / scaledMs);
            zoom.pictures = recorder.pictureCount();
            zoom.drawn = copies.copies();
            if (&zoom == &zooms[0]) {
                const auto shown = render.readPixels();
                sceneDiffers = differingShare(shown, copies.frame());
                if (argc > 1 && round + 1 == kWarmUpRounds + kRounds) {
                    savePng(shown, std::string(argv[1]) + "_engine.png");
                    savePng(copies.frame(), std::string(argv[1]) + "_sdl.png");
                }
            }
        }
        // One more frame, so that the measured frames do not keep the same
        // place in the 50 Hz physics steps' pattern over the 60 Hz frames.
        context.runFrame(kFrameSeconds);
    }
    const int carsAfter = countCars(*map), animalsAfter = countAnimals();

    std::printf("cars during the measurement: %d at the start, %d at the end; animals %d, %d\n",
                carsBefore, carsAfter, animalsBefore, animalsAfter);
    std::printf("replayed frame vs engine frame (scene zoom): %.2f %% of pixels differ\n",
                sceneDiffers * 100);
    const Stats base = statsOf(zooms[0].engine);
    for (const Zoom& zoom : zooms) {
        const Stats e = statsOf(zoom.engine);
        std::printf("%s (orthographic size %.0f): %zu pictures painted, %zu on screen\n", zoom.name,
                    zoom.size, zoom.pictures, zoom.drawn);
        printStats("engine frame (update + render):", e);
        printStats("  of which the render stage:", statsOf(zoom.render));
        printStats("raw SDL, 1:1 copies of the drawn pixels:", statsOf(zoom.copies));
        printStats("raw SDL, the pictures scaled by SDL:", statsOf(zoom.scaled));
        printStats("first frame after switching to this zoom:", statsOf(zoom.entering));
        const Stats rc = statsOf(zoom.ratioCopies), rs = statsOf(zoom.ratioScaled);
        std::printf("  ratio frame / raw 1:1 copies:   %.2f (p10 %.2f, p90 %.2f; goal <= 1.3)\n",
                    rc.median, rc.p10, rc.p90);
        std::printf("  ratio frame / raw SDL scaling:  %.2f (p10 %.2f, p90 %.2f)\n", rs.median,
                    rs.p10, rs.p90);
        std::printf("  share of a 60 Hz frame:         %.2f (p10 %.2f, p90 %.2f; goal <= 0.5)\n",
                    e.median / kFrameMs, e.p10 / kFrameMs, e.p90 / kFrameMs);
        if (&zoom != &zooms[0])
            std::printf("  vs the scene zoom's frame:      %.2f (goal <= 2)\n",
                        e.median / base.median);
    }
    std::filesystem::remove_all(kData);
    return 0;
}
