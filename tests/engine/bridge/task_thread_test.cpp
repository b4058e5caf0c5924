// The host's task threads and the lock-free hand-over between threads.

#include "engine/bridge/task_thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <thread>

#include "engine/bridge/thread_mailbox.h"

namespace engine {
namespace {

TEST(TaskThreadTest, TasksRunByDueTimeThenInPostingOrder) {
    ThreadMailbox<int> ran;
    TaskThread thread("t");
    // Posted first but due last, so it must run third. waitIdle has to cover delayed tasks as
    // well, or 3 would be absent from the result.
    thread.postAfter(0.05, [&] { ran.post(3); });
    thread.post([&] { ran.post(1); });
    thread.post([&] { ran.post(2); });
    thread.waitIdle();
    EXPECT_EQ(ran.takeAll(), (std::vector<int>{1, 2, 3}));
}

TEST(TaskThreadTest, StopDropsTasksNotYetDueAndRefusesNewOnes) {
    std::atomic<int> runs{0};
    {
        TaskThread thread("t");
        // The 30 second delay is far longer than the test should take, so a stop() or destructor
        // that waited for the task would be obvious. runs lives outside the block and outlasts the
        // thread.
        thread.postAfter(30, [&] { ++runs; });
        thread.stop();
        thread.post([&] { ++runs; });
    }  // the destructor does not wait for the dropped task
    EXPECT_EQ(runs.load(), 0);
}

TEST(TaskThreadTest, AThrowingTaskIsReportedAndTheThreadGoesOn) {
    ThreadMailbox<std::string> errors;
    std::atomic<bool> after{false};
    // Reports carry the thread's name in front, giving "host: bad state".
    TaskThread thread("host", [&](const std::string& m) { errors.post(m); });
    thread.post([] { throw std::runtime_error("bad state"); });
    thread.post([&] { after = true; });
    thread.waitIdle();
    EXPECT_EQ(errors.takeAll(), std::vector<std::string>{"host: bad state"});
    EXPECT_TRUE(after.load());
}

TEST(ThreadMailboxTest, EveryMessageArrivesOnceInEachSendersOrder) {
    constexpr int kSenders = 4;
    constexpr int kEach = 2000;
    ThreadMailbox<std::pair<int, int>> box;
    std::vector<std::thread> senders;
    for (int s = 0; s < kSenders; ++s)
        senders.emplace_back([&box, s] {
            for (int i = 0; i < kEach; ++i) box.post({s, i});
        });
    // Received while the senders are still sending.
    std::map<int, int> next;
    int received = 0;
    while (received < kSenders * kEach) {
        // A batch may be empty or mix several senders, so only the order within each sender is
        // checked. next starts at 0 for a new sender; after {2, 0} it expects {2, 1}, and a lost,
        // repeated or swapped message breaks the match.
        for (const auto& [sender, i] : box.takeAll()) {
            EXPECT_EQ(i, next[sender]) << "sender " << sender;
            next[sender] = i + 1;
            ++received;
        }
    }
    for (auto& t : senders) t.join();
    EXPECT_TRUE(box.empty());
    for (int s = 0; s < kSenders; ++s) EXPECT_EQ(next[s], kEach);
}

}  // namespace
}  // namespace engine
