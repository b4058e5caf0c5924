// Map costs on the main thread, each as a fraction of a 60 Hz frame
// (16.7 ms), with the real generated templates:
//   load: a stored map with all 324 cells built (mixed kinds, no 2 x 2
//         group of one kind), from the store to the anchor grid's isready:
//         the frame whose start pass reads the cells and instantiates them;
//   tap:  one building tap on an empty cell (house built, sounds, smoke,
//         effect, store write and flush), then the shovel to empty it again
//         (not timed);
//   flush: the store's flush() call on its own (the hand-over to the
//         store's writer thread), and the time until the writer completed it.
// Medians with p10-p90 over interleaved rounds.

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/audio_codec.h"
#include "engine/audio/register.h"
#include "engine/core/context.h"
#include "engine/core/object.h"
#include "engine/fx/register.h"
#include "engine/physics/register.h"
#include "engine/platform/app_info.h"
#include "engine/prefs/preference_store.h"
#include "engine/render/register.h"
#include "engine/resources/resources.h"
#include "engine/tween/install.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/register.h"
#include "game/audio/audio_manager.h"
#include "game/core/game_manager.h"
#include "game/core/recipe.h"
#include "game/core/register.h"
#include "game/map/game_pos_unit.h"
#include "game/map/game_unit.h"
#include "game/map/register.h"
#include "game/map/set_game_unit.h"

namespace {

using Clock = std::chrono::steady_clock;
using town::建筑;
constexpr double kFrameMs = 1000.0 / 60.0;
constexpr int kRounds = 40;
constexpr int kTapRounds = 200;

// Kinds without road or water tiles, so the load measures buildings.
const 建筑 kKinds[] = {建筑::住房, 建筑::学校,   建筑::风车, 建筑::草地,   建筑::医院,  建筑::银行,
                       建筑::花园, 建筑::消防站, 建筑::餐馆, 建筑::动物园, 建筑::博物馆};

struct Stats {
    double median, p10, p90;
};
// CPU time of the calling thread: what the tap costs the main thread even
// when the shared host takes the core away in the middle of it.
double threadCpuMs() {
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}

Stats statsOf(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    auto at = [&](double q) { return v[static_cast<size_t>(q * (v.size() - 1))]; };
    return {at(0.5), at(0.1), at(0.9)};
}

class MapBench {
  public:
    std::filesystem::path data = std::filesystem::temp_directory_path() / "tinytown-bench-map";
    engine::Context context{3};
    engine::PreferenceStore* store = nullptr;

    MapBench() {
        std::filesystem::remove_all(data);
        std::filesystem::create_directories(data);
        context.log().setEchoToStderr(false);
        auto& registry = context.registry();
        engine::registerRenderComponents(registry);
        engine::registerUiComponents(registry);
        engine::registerAudioComponents(registry);
        engine::registerPhysicsComponents(registry);
        engine::registerFxComponents(registry);
        town::registerCoreComponents(registry);
        town::registerMapComponents(registry);
        auto& resources = engine::installResources(context, TOWN_ASSET_DIR);
        resources.setClipDecoder(
            [](const std::vector<std::uint8_t>& bytes, const std::string& path) {
                return engine::decodeAudio(bytes, path);
            });
        engine::installPhysics(context);
        engine::installTweens(context);
        context.setSingle(std::make_shared<engine::AppInfo>(
            engine::DeviceProfile::Desktop, engine::SystemLanguage::English, "bench", data));
        store = &context.setSingle(
            std::make_shared<engine::PreferenceStore>(data / "prefs.dat", context.log()));
        store->load();
        engine::Object::createRoot(context, "AudioManager").addComponent<town::AudioManager>();
        auto& game = town::GameManager::Main();
        game.list = town::MakeRecipeTable();
        game.mapname = "map_1";
        for (int x = 0; x < 18; ++x)
            for (int y = 0; y < 18; ++y)
                store->setString("map_1_" + std::to_string(x) + "_" + std::to_string(y),
                                 town::toText(kKinds[(x * 3 + y) % std::size(kKinds)]));
        store->flushAndWait();
    }

    // Builds the grids like the game scene; returns the milliseconds of the
    // frame that loads the stored map. The map is removed again unless kept.
    double loadMap(bool keep) {
        engine::Object& map = engine::Object::createRoot(context, "Map");
        map.transform().makeRect();
        map.transform().setLocalScale({0.01f, 0.01f, 1});
        engine::Object& cells = map.createChild("Cells");
        engine::Object& anchors = map.createChild("Anchors");
        map.createChild("Animal").transform().makeRect();
        cells.transform().makeRect();
        anchors.transform().makeRect();
        auto ground = context.findSingle<engine::Resources>()->sprite("Sprite/Game/草地格");
        for (int x = 0; x < 18; ++x) {
            for (int y = 0; y < 18; ++y) {
                const std::string name = std::to_string(x) + "_" + std::to_string(y);
                const engine::Vec2 at{86.6f * (x + y), 50.0f * (x - y)};
                engine::Object& cell = cells.createChild(name);
                cell.transform().makeRect();
                cell.transform().setAnchoredPosition(at);
                cell.addComponent<engine::Image>().sprite = ground;
                cell.addComponent<engine::Button>();
                engine::Object& anchor = anchors.createChild(name);
                anchor.transform().makeRect();
                anchor.transform().setAnchoredPosition(at);
            }
        }
        cells.addComponent<town::SetGameUnit>();
        anchors.addComponent<town::GamePosUnit>();
        const auto a = Clock::now();
        context.runFrame(1.0 / 60.0);
        const auto b = Clock::now();
        if (!town::GameManager::Main().posunit->isready)
            std::fprintf(stderr, "bench_map: map did not load\n");
        context.runFrame(1.0 / 60.0);  // the buildings' own start steps (fusion checks)
        const auto c = Clock::now();
        if (!keep) {
            map.destroy();
            context.runFrame(1.0 / 60.0);
        }
        loadStartSteps_ = std::chrono::duration<double, std::milli>(c - b).count();
        return std::chrono::duration<double, std::milli>(b - a).count();
    }
    double lastStartSteps() const { return loadStartSteps_; }

    // One building tap on the empty cell (0, 0) of a loaded map, timed, then
    // the shovel empties it again.
    struct TapTime {
        double wallMs, cpuMs;
    };
    TapTime tap(town::GameUnit& cell) {
        auto& game = town::GameManager::Main();
        game.selectjianzhu = true;
        game.selectnow = town::元素::建筑元素;
        const auto a = Clock::now();
        const double cpuA = threadCpuMs();
        game.ChangeJianzhu(cell);
        const double cpuB = threadCpuMs();
        const auto b = Clock::now();
        context.runFrame(1.0 / 60.0);
        game.selectnow = town::元素::铲子元素;
        game.ChangeJianzhu(cell);
        context.runFrame(1.0 / 60.0);
        return {std::chrono::duration<double, std::milli>(b - a).count(), cpuB - cpuA};
    }

  private:
    double loadStartSteps_ = 0;
};

}  // namespace

int main() {
    MapBench bench;
    std::vector<double> loads, starts, taps, tapsCpu;
    for (int round = 0; round < kRounds + 3; ++round) {
        const double load = bench.loadMap(false);
        if (round < 3) continue;
        loads.push_back(load);
        starts.push_back(bench.lastStartSteps());
    }
    // The taps go to cell (0, 0) of a map where it is empty.
    bench.store->setString("map_1_0_0", "");
    bench.loadMap(true);
    town::GameUnit& cell = *town::GameManager::Main().gameunit->unitAt(0, 0);
    for (int round = 0; round < kTapRounds + 3; ++round) {
        const MapBench::TapTime tap = bench.tap(cell);
        if (round < 3) continue;
        taps.push_back(tap.wallMs);
        tapsCpu.push_back(tap.cpuMs);
    }
    bench.store->waitForFlushes();
    std::vector<double> flushCalls, flushesCompleted;
    for (int round = 0; round < kRounds; ++round) {
        bench.store->setString("map_1_0_0", round % 2 ? "住房" : "");
        const auto a = Clock::now();
        bench.store->flush();
        const auto b = Clock::now();
        bench.store->waitForFlushes();
        const auto c = Clock::now();
        flushCalls.push_back(std::chrono::duration<double, std::milli>(b - a).count());
        flushesCompleted.push_back(std::chrono::duration<double, std::milli>(c - a).count());
    }
    const Stats l = statsOf(loads), s = statsOf(starts), t = statsOf(taps), tc = statsOf(tapsCpu);
    const Stats f = statsOf(flushCalls), w = statsOf(flushesCompleted);
    std::printf(
        "load of a full stored map (324 cells) to isready: %.2f ms (p10 %.2f, p90 %.2f) = %.3f of "
        "a frame "
        "(goal <= 0.25)\n",
        l.median, l.p10, l.p90, l.median / kFrameMs);
    std::printf(
        "  the buildings' start steps in the next frame:    %.2f ms (p10 %.2f, p90 %.2f) = %.3f of "
        "a frame\n",
        s.median, s.p10, s.p90, s.median / kFrameMs);
    std::printf(
        "one building tap with its store write and flush:  %.3f ms (p10 %.3f, p90 %.3f) = %.3f of "
        "a frame "
        "(goal <= 0.05)\n",
        t.median, t.p10, t.p90, t.median / kFrameMs);
    std::printf(
        "  the same tap in main-thread CPU time:            %.3f ms (p10 %.3f, p90 %.3f) = %.3f of "
        "a frame\n",
        tc.median, tc.p10, tc.p90, tc.median / kFrameMs);
    std::printf(
        "  of which the flush call (hand-over to the writer): %.3f ms (p10 %.3f, p90 %.3f) = %.3f "
        "of a frame\n",
        f.median, f.p10, f.p90, f.median / kFrameMs);
    std::printf(
        "the writer thread's durable write, flush to completed: %.3f ms (p10 %.3f, p90 %.3f), off "
        "the main thread\n",
        w.median, w.p10, w.p90);
    std::filesystem::remove_all(bench.data);
    return 0;
}
