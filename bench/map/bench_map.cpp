// Map costs on the main thread, each as a fraction of a 60 Hz frame
// (16.7 ms), with the real generated templates:
//   load: a stored map with all 324 cells built, from the store to the
//         anchor grid's isready: the frame whose start pass reads the cells
//         and instantiates them, and the next frame, where the buildings'
//         own start steps run their tile and fusion checks. Three maps:
//         mixed kinds with no 2 x 2 group of one kind; every cell the big
//         高楼大厦, stored without its groups (the grouping is chosen on
//         load); every cell a house, fusing into 64 groups as they start;
//   tap:  one building tap on an empty cell (house built, sounds, smoke,
//         effect, store write and flush), then the shovel to empty it again
//         (not timed);
//   flush: the store's flush() call on its own (the hand-over to the
//         store's writer thread), and the time until the writer completed it.
// Medians with p10-p90 over interleaved rounds. The tap and the flush are
// also given as ratios to a plain write, fsync and rename of the store's
// bytes timed in the same round, since the shared host's speed drifts. The
// store's writer is idle when the reference write runs.

#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/audio/audio_codec.h"
#include "engine/audio/install.h"
#include "engine/core/context.h"
#include "engine/core/object.h"
#include "engine/fx/install.h"
#include "engine/physics/install.h"
#include "engine/platform/app_info.h"
#include "engine/prefs/preference_store.h"
#include "engine/render/install.h"
#include "engine/resources/install.h"
#include "engine/resources/resources.h"
#include "engine/tween/install.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/install.h"
#include "game/audio/audio_manager.h"
#include "game/base/recipe.h"
#include "game/core/game_manager.h"
#include "game/core/install.h"
#include "game/map/game_pos_unit.h"
#include "game/map/game_unit.h"
#include "game/map/install.h"
#include "game/map/set_game_unit.h"
#include "bench/support/sample_stats.h"

namespace {

using Clock = std::chrono::steady_clock;
using bench::Stats;
using bench::statsOf;
using town::建筑;
constexpr double kFrameMs = 1000.0 / 60.0;
constexpr int kRounds = 40;
constexpr int kTapRounds = 200;

// Kinds without road or water tiles, so the load measures buildings.
const 建筑 kKinds[] = {建筑::住房, 建筑::学校,   建筑::风车, 建筑::草地,   建筑::医院,  建筑::银行,
                       建筑::花园, 建筑::消防站, 建筑::餐馆, 建筑::动物园, 建筑::博物馆};

// CPU time of the calling thread: what the tap costs the main thread even
// when the shared host takes the core away in the middle of it.
double threadCpuMs() {
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The reference: the bytes written to a temporary file, fsynced and renamed
// into place, as a store's write does without its folder fsync.
double plainWriteMs(const std::filesystem::path& folder, const std::string& bytes) {
    const std::filesystem::path temporary = folder / "plain.tmp";
    const auto start = Clock::now();
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    bool ok = fd >= 0 &&
              ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) &&
              ::fsync(fd) == 0;
    if (fd >= 0) ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(temporary.c_str(), (folder / "plain.dat").c_str()) == 0;
    if (!ok) {
        std::fprintf(stderr, "bench_map: the reference write failed\n");
        std::exit(1);
    }
    return msSince(start);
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
        engine::render::install(context);
        engine::ui::install(context);
        engine::audio::install(context);
        engine::physics::install(context);
        engine::fx::install(context);
        town::core::install(context);
        town::map::install(context);
        auto& resources = engine::resources::install(context, TOWN_ASSET_DIR);
        resources.setClipDecoder(
            [](const std::vector<std::uint8_t>& bytes, const std::string& path) {
                return engine::decodeAudio(bytes, path);
            });
        engine::tween::install(context);
        context.setSingle(std::make_shared<engine::AppInfo>(
            engine::DeviceProfile::Desktop, engine::SystemLanguage::English, "bench", data));
        store = &context.setSingle(
            std::make_shared<engine::PreferenceStore>(data / "prefs.dat", context.log()));
        store->load();
        engine::Object::createRoot(context, "AudioManager").addComponent<town::AudioManager>();
        auto& game = town::GameManager::Main();
        game.list = town::MakeRecipeTable();
        game.mapname = "map_1";
        storeMap("map_1", [](int x, int y) { return kKinds[(x * 3 + y) % std::size(kKinds)]; });
        store->flushAndWait();
    }

    // Writes every cell of the map `name` and makes it the one to open.
    void storeMap(const std::string& name, const std::function<建筑(int, int)>& kindAt) {
        for (int x = 0; x < 18; ++x)
            for (int y = 0; y < 18; ++y)
                store->setString(name + "_" + std::to_string(x) + "_" + std::to_string(y),
                                 town::toText(kindAt(x, y)));
        town::GameManager::Main().mapname = name;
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

void printLine(const char* what, const Stats& s, const char* tail) {
    std::printf("%-52s %.3f ms (p10 %.3f, p90 %.3f) = %.3f of a frame%s\n", what, s.median, s.p10,
                s.p90, s.median / kFrameMs, tail);
}

void printRatio(const char* what, const Stats& s) {
    std::printf("%-52s %.3f (p10 %.3f, p90 %.3f)\n", what, s.median, s.p10, s.p90);
}

struct LoadCase {
    const char* map;
    const char* what;
    std::function<建筑(int, int)> kindAt;
    std::vector<double> loads{}, starts{}, opens{};
};

}  // namespace

int main() {
    MapBench bench;
    LoadCase cases[] = {
        {"map_1", "a full stored map, mixed kinds (324 cells)",
         [](int x, int y) { return kKinds[(x * 3 + y) % std::size(kKinds)]; }},
        {"map_2", "324 cells of 高楼大厦 stored without groups", [](int, int) { return 建筑::高楼大厦; }},
        {"map_3", "324 houses, fusing as they start", [](int, int) { return 建筑::住房; }},
    };
    for (int round = 0; round < kRounds + 3; ++round) {
        for (LoadCase& c : cases) {
            bench.storeMap(c.map, c.kindAt);  // fusing on load rewrites the houses
            const double load = bench.loadMap(false);
            if (round < 3) continue;
            c.loads.push_back(load);
            c.starts.push_back(bench.lastStartSteps());
            c.opens.push_back(load + bench.lastStartSteps());
        }
    }
    town::GameManager::Main().mapname = "map_1";
    bench.store->flushAndWait();
    std::ifstream file(bench.data / "prefs.dat", std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};

    // The taps go to cell (0, 0) of a map where it is empty.
    bench.store->setString("map_1_0_0", "");
    bench.loadMap(true);
    town::GameUnit& cell = *town::GameManager::Main().gameunit->unitAt(0, 0);
    std::vector<double> taps, tapsCpu, tapRatios;
    for (int round = 0; round < kTapRounds + 3; ++round) {
        const MapBench::TapTime tap = bench.tap(cell);
        bench.store->waitForFlushes();
        const double reference = plainWriteMs(bench.data, bytes);
        // A frame between the write and the next tap, as the game runs frames between taps.
        bench.context.runFrame(1.0 / 60.0);
        if (round < 3) continue;
        taps.push_back(tap.wallMs);
        tapsCpu.push_back(tap.cpuMs);
        tapRatios.push_back(tap.wallMs / reference);
    }

    std::vector<double> flushCalls, flushesCompleted, completedRatios;
    for (int round = 0; round < kRounds; ++round) {
        double reference = round % 2 ? plainWriteMs(bench.data, bytes) : 0;
        bench.store->setString("map_1_0_0", round % 2 ? "住房" : "");
        const auto start = Clock::now();
        bench.store->flush();
        flushCalls.push_back(msSince(start));
        bench.store->waitForFlushes();
        flushesCompleted.push_back(msSince(start));
        if (round % 2 == 0) reference = plainWriteMs(bench.data, bytes);
        completedRatios.push_back(flushesCompleted.back() / reference);
    }

    for (const LoadCase& c : cases) {
        std::printf("load of %s:\n", c.what);
        printLine("  to isready:", statsOf(c.loads), " (goal <= 0.25)");
        printLine("  the buildings' start steps in the next frame:", statsOf(c.starts), "");
        printLine("  both frames:", statsOf(c.opens), "");
    }
    printLine("one building tap with its store write and flush:", statsOf(taps), " (goal <= 0.05)");
    printLine("  the same tap in main-thread CPU time:", statsOf(tapsCpu), "");
    printRatio("  ratio tap / plain write+fsync+rename:", statsOf(tapRatios));
    printLine("  of which the flush call (hand-over to the writer):", statsOf(flushCalls), "");
    printLine("the writer's durable write, flush to completed:", statsOf(flushesCompleted),
              " (off the main thread)");
    printRatio("  ratio completed flush / plain write+fsync+rename:", statsOf(completedRatios));
    std::filesystem::remove_all(bench.data);
    return 0;
}
