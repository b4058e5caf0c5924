/*
 * Drives a PreferenceWriter with a write function that keeps the entries it receives, and compares
 * that record with what was requested. A request returns before its write ends, so the tests steer
 * the timing through a gate: close it, request, wait until the write has started, request more,
 * then open it. Those later requests gather behind the held write and come out together. Results
 * are read after waitUntilIdle, a join or the writer's destruction, when no write is still
 * running.
 */
#include "engine/prefs/preference_writer.h"

#include <gtest/gtest.h>

#include <cerrno>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace engine {
namespace {

using namespace std::chrono_literals;

// A write function that records every set of entries it is given. A closed
// gate holds each write at its start until the test opens it, so the test
// knows a write is running; failNext makes the coming writes fail.
class RecordedWrites {
  public:
    // The returned function keeps a pointer to this object, so the object must outlive the writer
    // that calls it. The tests declare it before the writer for that reason, as locals are
    // destroyed in reverse order.
    PreferenceWriter::WriteEntries function() {
        return [this](const PreferenceEntries& entries) -> std::optional<safe_files::Problem> {
            std::unique_lock lock(mutex_);
            // Counted before the gate is checked, so awaitStarted can return while this write is
            // still held.
            ++started_;
            changed_.notify_all();
            // Waiting releases the mutex, which lets the test call openGate or written while a
            // write is held.
            changed_.wait(lock, [this] { return gateOpen_; });
            // Recorded before the failure is decided, so a failed attempt appears in written() as
            // well.
            written_.push_back(entries);
            changed_.notify_all();
            if (failNext_ > 0) {
                --failNext_;
                return safe_files::Problem{"disk full", ENOSPC};
            }
            return std::nullopt;
        };
    }

    void closeGate() { setGate(false); }
    void openGate() { setGate(true); }
    void failNext(int writes) {
        std::lock_guard lock(mutex_);
        failNext_ = writes;
    }
    // The count runs from construction, not from this call, so a write that began earlier
    // satisfies the wait at once.
    void awaitStarted(int writes) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return started_ >= writes; });
    }
    std::vector<PreferenceEntries> written() {
        std::lock_guard lock(mutex_);
        return written_;
    }

  private:
    void setGate(bool open) {
        std::lock_guard lock(mutex_);
        gateOpen_ = open;
        // Both awaitStarted and a held write wait on this one condition variable, so all waiters
        // are woken and check their own condition.
        changed_.notify_all();
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    bool gateOpen_ = true;
    int failNext_ = 0;
    int started_ = 0;
    std::vector<PreferenceEntries> written_;
};

PreferenceEntries entries(std::initializer_list<PreferenceEntries::value_type> list) {
    return PreferenceEntries(list);
}

TEST(PreferenceWriter, each_write_carries_every_entry_handed_over_so_far) {
    RecordedWrites writes;
    PreferenceWriter writer(writes.function());
    writer.request(entries({{"a", 1}, {"b", std::string("x")}}));
    // Without this wait the two requests could merge into a single write.
    ASSERT_TRUE(writer.waitUntilIdle());
    // Changes "b" from text to a number, adds "c" and leaves "a" out; "a" must still be in the
    // second write.
    writer.request(entries({{"b", 2}, {"c", std::string("住房")}}));
    ASSERT_TRUE(writer.waitUntilIdle());

    const std::vector<PreferenceEntries> expected = {
        entries({{"a", 1}, {"b", std::string("x")}}),
        entries({{"a", 1}, {"b", 2}, {"c", std::string("住房")}}),
    };
    EXPECT_EQ(writes.written(), expected);
}

TEST(PreferenceWriter, requests_during_a_write_merge_into_one_write_of_the_newest_values) {
    RecordedWrites writes;
    PreferenceWriter writer(writes.function());
    writes.closeGate();
    writer.request(entries({{"cell", std::string("住房")}}));
    // The first write must have taken its entries before more arrive, or all four requests could
    // end up in one write.
    writes.awaitStarted(1);
    writer.request(entries({{"cell", std::string("学校")}}));
    writer.request(entries({{"flag", 1}}));
    writer.request(entries({{"cell", std::string("医院")}}));
    writes.openGate();
    ASSERT_TRUE(writer.waitUntilIdle());

    const std::vector<PreferenceEntries> expected = {
        entries({{"cell", std::string("住房")}}),
        entries({{"cell", std::string("医院")}, {"flag", 1}}),
    };
    EXPECT_EQ(writes.written(), expected);
}

TEST(PreferenceWriter, a_failed_write_is_reported_once_and_written_again_at_the_next_request) {
    RecordedWrites writes;
    PreferenceWriter writer(writes.function());
    writes.failNext(1);
    writer.request(entries({{"a", 1}}));
    // The result tells whether the last write succeeded, not merely that the writer went idle.
    EXPECT_FALSE(writer.waitUntilIdle());
    EXPECT_TRUE(writer.lastWriteFailed());
    const auto failures = writer.takeFailures();
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].text, "disk full");
    EXPECT_EQ(failures[0].error, ENOSPC);
    EXPECT_TRUE(writer.takeFailures().empty());

    // Nothing new: the retry writes the kept changes.
    writer.request({});
    EXPECT_TRUE(writer.waitUntilIdle());
    EXPECT_FALSE(writer.lastWriteFailed());
    EXPECT_TRUE(writer.takeFailures().empty());
    // The failed attempt and its retry carry the same entries, hence two equal records.
    const std::vector<PreferenceEntries> expected = {entries({{"a", 1}}), entries({{"a", 1}})};
    EXPECT_EQ(writes.written(), expected);
}

TEST(PreferenceWriter, a_failure_in_a_merged_burst_is_followed_by_the_write_of_the_rest) {
    RecordedWrites writes;
    PreferenceWriter writer(writes.function());
    writes.failNext(1);
    writes.closeGate();
    writer.request(entries({{"a", 1}}));
    writes.awaitStarted(1);
    writer.request(entries({{"b", 2}}));
    writes.openGate();

    // The failed first write does not make this false, since the second one succeeded; the failure
    // remains available from takeFailures.
    EXPECT_TRUE(writer.waitUntilIdle()) << "the last write succeeded";
    EXPECT_EQ(writer.takeFailures().size(), 1u);
    ASSERT_EQ(writes.written().size(), 2u);
    EXPECT_EQ(writes.written().back(), entries({{"a", 1}, {"b", 2}}));
}

TEST(PreferenceWriter, waiting_returns_only_after_the_running_write_finished) {
    RecordedWrites writes;
    PreferenceWriter writer(writes.function());
    writes.closeGate();
    writer.request(entries({{"a", 1}}));
    writes.awaitStarted(1);

    // Atomic because it is read while the waiter runs; seenWrites is read after the join and needs
    // no such protection.
    std::atomic<bool> returned = false;
    std::size_t seenWrites = 0;
    std::thread waiter([&] {
        writer.waitUntilIdle();
        seenWrites = writes.written().size();
        returned = true;
    });
    std::this_thread::sleep_for(20ms);
    EXPECT_FALSE(returned);
    writes.openGate();
    waiter.join();
    // A write is recorded after passing the gate, so a wait that returned early would have seen 0
    // here.
    EXPECT_EQ(seenWrites, 1u);
}

TEST(PreferenceWriter, destruction_finishes_the_pending_requests_first) {
    RecordedWrites writes;
    // Declared outside the block because the gate has to open while the writer's destructor is
    // blocked on the held write, and the thread is joined after that.
    std::thread opener;
    {
        PreferenceWriter writer(writes.function());
        writes.closeGate();
        writer.request(entries({{"a", 1}}));
        writes.awaitStarted(1);
        writer.request(entries({{"b", 2}}));
        opener = std::thread([&] {
            std::this_thread::sleep_for(10ms);
            writes.openGate();
        });
    }
    opener.join();
    const std::vector<PreferenceEntries> written = writes.written();
    ASSERT_EQ(written.size(), 2u);
    EXPECT_EQ(written.back(), entries({{"a", 1}, {"b", 2}}));
}

TEST(PreferenceWriter, reset_replaces_the_copy_and_forgets_a_failed_write) {
    RecordedWrites writes;
    PreferenceWriter writer(writes.function());
    writes.failNext(1);
    writer.request(entries({{"old", 1}}));
    // Called without waiting first. Exactly one failure is expected right afterwards, so the write
    // of "old" must have ended by the time reset returns.
    writer.reset(entries({{"loaded", 7}}));
    EXPECT_FALSE(writer.lastWriteFailed());
    EXPECT_EQ(writer.takeFailures().size(), 1u) << "the failure is still reported";

    writer.request(entries({{"new", 2}}));
    ASSERT_TRUE(writer.waitUntilIdle());
    // "old" is absent: a failed change is normally carried into the next write, but reset discards
    // it.
    EXPECT_EQ(writes.written().back(), entries({{"loaded", 7}, {"new", 2}}));
}

}  // namespace
}  // namespace engine
