// Flush cost of the preference store holding six full maps (about 4,000
// entries), as ratios against writing the same bytes in the same run:
//   flush call: what flush() costs the calling thread (the hand-over to the
//               store's writer thread);
//   completed:  from flush() until waitForFlushes() returns, the writer's
//               encode, write, fsyncs and renames included;
//   plain:      write a temporary file, fsync it, rename it over the old one;
//   durable:    the same plus an fsync of the folder (the full durable replace).
// The three writes are interleaved round by round in rotating order, because
// the host's speed drifts for seconds at a time; medians and p10-p90 are
// printed. Google Benchmark then times the CPU-only parts (encoding and loading).

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/prefs/preference_store.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kWarmUpRounds = 20;
constexpr int kRounds = 400;

const char* const kBuildings[] = {"住房", "图书馆", "医院", "学校", "加油站", "车站", "公园"};
const char* const kRoadShapes[] = {"直路", "弯路", "三岔路", "十字路"};

// Six full maps: a building in each of the 324 cells and a road-shape entry
// for each (mostly empty), plus the discovery flags and counters.
void fillSixMaps(engine::PreferenceStore& store) {
    int n = 0;
    for (int map = 1; map <= 6; ++map) {
        const std::string name = "map_" + std::to_string(map);
        store.setString("Map_Number_" + std::to_string(map), name);
        for (int x = 0; x < 18; ++x) {
            for (int y = 0; y < 18; ++y, ++n) {
                const std::string cell = std::to_string(x) + "_" + std::to_string(y);
                store.setString(name + "_" + cell, kBuildings[n % 7]);
                store.setString(name + "_RoadPos_" + cell, n % 9 == 0 ? kRoadShapes[n % 4] : "");
            }
        }
    }
    for (int kind = 0; kind < 100; ++kind) {
        store.setInt(std::string(kBuildings[kind % 7]) + std::to_string(kind) + "_isUnlock", 1);
    }
    store.setInt("mapnumber", 6);
    store.setInt("FirstOpenGame", 1);
}

std::size_t entryCount(const engine::PreferenceStore& store) {
    std::size_t count = 0;
    store.forEachInt([&](const std::string&, int) { ++count; });
    store.forEachString([&](const std::string&, const std::string&) { ++count; });
    return count;
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool writeAndRename(const fs::path& temporary, const fs::path& file, const std::string& bytes) {
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    const bool ok = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) &&
                    ::fsync(fd) == 0;
    return ::close(fd) == 0 && ok && ::rename(temporary.c_str(), file.c_str()) == 0;
}

bool syncFolder(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

struct Spread {
    double p10, median, p90;
};

Spread spreadOf(std::vector<double> samples) {
    std::sort(samples.begin(), samples.end());
    const auto at = [&](double q) {
        return samples[static_cast<std::size_t>(q * (samples.size() - 1))];
    };
    return {at(0.10), at(0.50), at(0.90)};
}

double secondsOf(const std::function<bool()>& work) {
    const Clock::time_point start = Clock::now();
    if (!work()) {
        std::fprintf(stderr, "bench_prefs: a write failed\n");
        std::exit(1);
    }
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void printSpread(const char* name, const std::vector<double>& samples, const char* unit) {
    const Spread s = spreadOf(samples);
    std::printf("  %-40s median %.3f%s  (p10 %.3f, p90 %.3f)\n", name, s.median, unit, s.p10,
                s.p90);
}

int compareFlushWithPlainWrites(const fs::path& folder) {
    engine::Log log;
    log.setEchoToStderr(false);
    engine::PreferenceStore store(folder / "prefs.dat", log);
    store.load();
    fillSixMaps(store);
    const std::size_t entries = entryCount(store);
    if (!store.flushAndWait()) return 1;
    const std::string bytes = readFile(folder / "prefs.dat");

    // The store's flush is timed twice: the call alone, and until completed.
    double callSeconds = 0;
    const std::array<std::function<bool()>, 3> work = {
        [&] {
            const Clock::time_point start = Clock::now();
            store.flush();
            callSeconds = std::chrono::duration<double>(Clock::now() - start).count();
            return store.waitForFlushes();
        },
        [&] { return writeAndRename(folder / "plain.tmp", folder / "plain.dat", bytes); },
        [&] {
            return writeAndRename(folder / "durable.tmp", folder / "durable.dat", bytes) &&
                   syncFolder(folder);
        },
    };
    std::vector<double> callMs, completedMs, plainMs, durableMs;
    std::vector<double> callPerPlain, completedPerPlain, completedPerDurable;
    // Each round first changes one cell, as a tap does, so that every flush writes.
    for (int round = 0; round < kWarmUpRounds + kRounds; ++round) {
        store.setString("map_1_0_0", kBuildings[round % 7]);
        std::array<double, 3> t{};
        for (int k = 0; k < 3; ++k) {
            const int which = (round + k) % 3;
            t[which] = secondsOf(work[which]);
        }
        if (round < kWarmUpRounds) continue;
        callMs.push_back(callSeconds * 1e3);
        completedMs.push_back(t[0] * 1e3);
        plainMs.push_back(t[1] * 1e3);
        durableMs.push_back(t[2] * 1e3);
        callPerPlain.push_back(callSeconds / t[1]);
        completedPerPlain.push_back(t[0] / t[1]);
        completedPerDurable.push_back(t[0] / t[2]);
    }
    std::printf("Preference store flush, %zu entries, %zu bytes, %d interleaved rounds\n", entries,
                bytes.size(), kRounds);
    printSpread("flush() on the calling thread", callMs, " ms");
    printSpread("flush() until the writer completed it", completedMs, " ms");
    printSpread("plain write+fsync+rename", plainMs, " ms");
    printSpread("write+fsync+rename+fsync folder", durableMs, " ms");
    printSpread("ratio flush call / plain write", callPerPlain, "");
    printSpread("ratio completed flush / plain write", completedPerPlain, "");
    printSpread("ratio completed flush / durable replace", completedPerDurable, "");
    std::printf("\n");
    return 0;
}

void BM_EncodeSixMaps(benchmark::State& state) {
    engine::Log log;
    log.setEchoToStderr(false);
    engine::PreferenceStore store("/nonexistent/prefs.dat", log);
    fillSixMaps(store);
    engine::PreferenceEntries entries;
    store.forEachInt([&](const std::string& k, int v) { entries.emplace(k, v); });
    store.forEachString([&](const std::string& k, const std::string& v) { entries.emplace(k, v); });
    for (auto _ : state) benchmark::DoNotOptimize(engine::prefs_file_format::encode(entries));
}
BENCHMARK(BM_EncodeSixMaps)->Unit(benchmark::kMicrosecond);

void BM_LoadSixMaps(benchmark::State& state) {
    const fs::path folder =
        fs::temp_directory_path() / ("bench_prefs_load-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    engine::Log log;
    log.setEchoToStderr(false);
    {
        engine::PreferenceStore store(folder / "prefs.dat", log);
        fillSixMaps(store);
        store.flushAndWait();
    }
    for (auto _ : state) {
        engine::PreferenceStore store(folder / "prefs.dat", log);
        benchmark::DoNotOptimize(store.load());
    }
    fs::remove_all(folder);
}
BENCHMARK(BM_LoadSixMaps)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    const fs::path folder =
        fs::temp_directory_path() / ("bench_prefs-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const int result = compareFlushWithPlainWrites(folder);
    fs::remove_all(folder);
    if (result != 0) return result;

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
