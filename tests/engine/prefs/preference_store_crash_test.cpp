// A writer process flushes generation after generation of a full-size store
// and is SIGKILLed at random moments; after every kill the file must load and
// hold exactly one whole generation, no older than the last one the writer
// reported as flushed. The writer reports a generation only once
// waitForFlushes() says the store's writer thread completed it, and it
// writes the next generation number into the store while that flush is on
// its way, so a snapshot that took a later write would load as a number
// whose values do not match.

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <new>
#include <random>
#include <string>
#include <vector>

#include "engine/prefs/preference_store.h"
#include "tests/support/scratch_folder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr int kKills = 200;
constexpr int kTimeoutMs = 30000;

// What the writer is doing and how long its flushes take, in memory shared
// with the parent so that it survives the kill. Flushing runs from flush()
// to the return of waitForFlushes().
enum Phase : int { SettingValues, Flushing, Reporting };
struct SharedState {
    std::atomic<int> phase{SettingValues};
    std::atomic<int> flushMicroseconds{0};
};

// Six full maps: every cell and road-shape entry, plus discovery flags, about
// 4,000 entries. Every value changes with every generation.
struct Workload {
    std::vector<std::string> textKeys;
    std::vector<std::string> intKeys;

    Workload() {
        for (int map = 1; map <= 6; ++map) {
            const std::string name = "map_" + std::to_string(map);
            for (int x = 0; x < 18; ++x) {
                for (int y = 0; y < 18; ++y) {
                    const std::string cell = std::to_string(x) + "_" + std::to_string(y);
                    textKeys.push_back(name + "_" + cell);
                    textKeys.push_back(name + "_RoadPos_" + cell);
                }
            }
        }
        for (int kind = 0; kind < 100; ++kind) {
            intKeys.push_back("kind" + std::to_string(kind) + "_isUnlock");
        }
    }

    // The six building names of a generation, tagged with its number; cell i
    // holds name (generation + i) % 6.
    static std::array<std::string, 6> textValues(int generation) {
        const std::string tag = "#" + std::to_string(generation);
        return {"住房" + tag, "图书馆" + tag, "医院" + tag,
                "学校" + tag, "加油站" + tag, "车站" + tag};
    }
    static int intValue(int generation, std::size_t i) {
        return generation * 7 + static_cast<int>(i);
    }

    void write(PreferenceStore& store, int generation) const {
        const std::array<std::string, 6> names = textValues(generation);
        for (std::size_t i = 0; i < textKeys.size(); ++i) {
            store.setString(textKeys[i], names[(generation + i) % 6]);
        }
        for (std::size_t i = 0; i < intKeys.size(); ++i) {
            store.setInt(intKeys[i], intValue(generation, i));
        }
        store.setInt("generation", generation);
    }

    int mismatches(const PreferenceStore& store, int generation) const {
        const std::array<std::string, 6> names = textValues(generation);
        int wrong = 0;
        for (std::size_t i = 0; i < textKeys.size(); ++i) {
            if (store.getString(textKeys[i]) != names[(generation + i) % 6]) ++wrong;
        }
        for (std::size_t i = 0; i < intKeys.size(); ++i) {
            if (store.getInt(intKeys[i]) != intValue(generation, i)) ++wrong;
        }
        return wrong;
    }
};

int microsecondsSince(std::chrono::steady_clock::time_point start) {
    const auto elapsed = std::chrono::steady_clock::now() - start;
    return static_cast<int>(std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count());
}

// The writer is forked from the parent while the parent holds no store (and
// so no writer thread); it loads the file like a fresh process would.
[[noreturn]] void runWriter(const std::filesystem::path& file, const Workload& workload,
                            int reportFd, SharedState& shared) {
    Log log;
    log.setEchoToStderr(false);
    PreferenceStore store(file, log);
    store.load();
    for (int generation = store.getInt("generation") + 1;; ++generation) {
        shared.phase = SettingValues;
        workload.write(store, generation);
        shared.phase = Flushing;
        const auto start = std::chrono::steady_clock::now();
        store.flush();
        store.setInt("generation", generation + 1);
        if (!store.waitForFlushes()) ::_exit(2);
        shared.flushMicroseconds = microsecondsSince(start);
        shared.phase = Reporting;
        if (::write(reportFd, &generation, sizeof generation) != sizeof generation) ::_exit(3);
    }
}

// Waits until the writer starts a flush; false if it died or never got there.
bool awaitFlushStart(pid_t writer, const SharedState& shared) {
    const auto start = std::chrono::steady_clock::now();
    while (shared.phase != Flushing) {
        if (::waitpid(writer, nullptr, WNOHANG) != 0) return false;
        if (microsecondsSince(start) > kTimeoutMs * 1000) return false;
        ::usleep(20);
    }
    return true;
}

// Reads the reports left in the pipe by the dead writer.
void drainReports(int fd, int& lastCompleted) {
    int generation = 0;
    while (::read(fd, &generation, sizeof generation) == sizeof generation) {
        lastCompleted = generation;
    }
}

// Each kill comes at a random instant from the start of a flush to half a
// flush's time after its end, so most land inside the flush (writing the
// temporary file, syncing, between the renames) and the rest just after it.
TEST(PreferenceStoreCrash, a_kill_at_any_moment_keeps_the_last_completed_flush) {
    testing::ScratchFolder folder;
    const fs::path file = folder.path() / "prefs.dat";
    const fs::path temporary = folder.path() / "prefs.dat.tmp";
    const Workload workload;
    void* memory = ::mmap(nullptr, sizeof(SharedState), PROT_READ | PROT_WRITE,
                          MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(memory, MAP_FAILED);
    auto* shared = new (memory) SharedState();

    Log log;
    log.setEchoToStderr(false);
    int lastCompleted = 1;
    {
        PreferenceStore store(file, log);
        store.load();
        workload.write(store, lastCompleted);
        const auto start = std::chrono::steady_clock::now();
        ASSERT_TRUE(store.flushAndWait());
        shared->flushMicroseconds = microsecondsSince(start);
    }

    std::mt19937 random(20240601);
    int killedIn[3] = {0, 0, 0};
    int killedWithTemporaryFile = 0;
    int foundMainMissing = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        shared->phase = SettingValues;
        const pid_t writer = ::fork();
        ASSERT_GE(writer, 0);
        if (writer == 0) {
            ::close(fds[0]);
            runWriter(file, workload, fds[1], *shared);
        }
        ::close(fds[1]);
        const bool flushing = awaitFlushStart(writer, *shared);
        if (flushing) {
            std::uniform_int_distribution<int> delay(0, shared->flushMicroseconds * 3 / 2);
            ::usleep(static_cast<useconds_t>(delay(random)));
        }
        ::kill(writer, SIGKILL);
        int status = 0;
        ::waitpid(writer, &status, 0);
        drainReports(fds[0], lastCompleted);
        ::close(fds[0]);
        ASSERT_TRUE(flushing) << "the writer never started a flush";
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself, status " << status;
        ++killedIn[shared->phase];
        if (fs::exists(temporary)) ++killedWithTemporaryFile;

        log.drain();
        PreferenceStore store(file, log);
        const PreferenceStore::LoadResult result = store.load();
        ASSERT_TRUE(result == PreferenceStore::LoadResult::Loaded ||
                    result == PreferenceStore::LoadResult::FromBackup);
        if (result == PreferenceStore::LoadResult::FromBackup) {
            ++foundMainMissing;
            ASSERT_EQ(log.recent().size(), 1u);
            EXPECT_EQ(log.recent()[0].level, LogLevel::Warning) << log.recent()[0].text;
        } else {
            EXPECT_TRUE(log.recent().empty());
        }
        // The writer may have completed one flush it had no time to report;
        // whatever was found on disk is flushed and must survive later kills.
        const int generation = store.getInt("generation");
        ASSERT_GE(generation, lastCompleted);
        ASSERT_LE(generation, lastCompleted + 1);
        ASSERT_EQ(workload.mismatches(store, generation), 0) << "generation " << generation;
        lastCompleted = generation;
    }

    std::printf(
        "[ stats    ] %d kills: %d inside flush, %d while reporting, %d while setting values; "
        "%d left a temporary file, %d found only the backup (killed between the renames, or "
        "before the next writer's first flush repaired that); generation %d reached; last flush "
        "%d us\n",
        kKills, killedIn[Flushing], killedIn[Reporting], killedIn[SettingValues],
        killedWithTemporaryFile, foundMainMissing, lastCompleted, shared->flushMicroseconds.load());
    ::munmap(memory, sizeof(SharedState));
    EXPECT_GE(killedIn[Flushing], kKills / 4) << "too few kills landed inside a flush";
}

}  // namespace
}  // namespace engine
