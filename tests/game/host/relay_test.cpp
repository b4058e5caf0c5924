// Host callbacks reach the main thread through the relays: a host thread
// storms them while the main thread runs frames. Each frame runs at most
// one pending callback, once; a later publication replaces an earlier one,
// so what runs only moves forward; the last one always runs; and the int
// argument always arrives with its own callback.

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "engine/core/context.h"
#include "engine/core/object.h"
#include "game/host/alert_callback_relay.h"
#include "game/host/user_callback_relay.h"

namespace town {
namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kCallbacks = CallbackTable<int>::kKept;

TEST(RelayTest, UserRelayStormedFromAHostThreadRunsEachPendingCallbackOnceInOrder) {
    engine::Context context;
    auto& relay =
        engine::Object::createRoot(context, "zunouserdelegate").addComponent<UserCallbackRelay>();
    std::vector<int> ran;  // main thread only
    std::vector<std::uint32_t> ids;
    for (int i = 0; i < kCallbacks; ++i)
        ids.push_back(relay.remember([&ran, i] { ran.push_back(i); }));

    std::shared_ptr<HandOverSlot> slot = relay.slot();
    std::atomic<bool> done{false};
    std::thread host([&] {
        for (int round = 0; round < 20000; ++round) slot->publish(ids[round % kCallbacks], 0);
        slot->publish(ids.back(), 0);
        done.store(true, std::memory_order_release);
    });
    int frames = 0;
    while (!done.load(std::memory_order_acquire)) {
        context.runFrame(kFrame);
        ++frames;
    }
    host.join();
    context.runFrame(kFrame);
    ++frames;
    ASSERT_FALSE(ran.empty());
    EXPECT_LE(static_cast<int>(ran.size()), frames) << "at most one callback per frame";
    EXPECT_EQ(ran.back(), kCallbacks - 1) << "the last publication runs";
    const auto before = ran.size();
    context.runFrame(kFrame);
    EXPECT_EQ(ran.size(), before) << "and runs once";
    EXPECT_FALSE(relay.needAction());
}

TEST(RelayTest, TwoCallbacksBeforeAFrameLeaveTheLaterOnePending) {
    engine::Context context;
    auto& relay = engine::Object::createRoot(context, "relay").addComponent<UserCallbackRelay>();
    context.runFrame(kFrame);
    std::vector<std::string> ran;
    const auto first = relay.remember([&] { ran.push_back("first"); });
    const auto second = relay.remember([&] { ran.push_back("second"); });
    std::thread host([&] {
        relay.InvokeAction(first);
        relay.InvokeAction(second);
    });
    host.join();
    EXPECT_TRUE(relay.needAction());
    EXPECT_TRUE(ran.empty()) << "nothing runs on the host thread";
    context.runFrame(kFrame);
    context.runFrame(kFrame);
    EXPECT_EQ(ran, std::vector<std::string>{"second"});
}

TEST(RelayTest, AlertRelayDeliversEachIndexWithItsOwnCallback) {
    engine::Context context;
    auto& relay = engine::Object::createRoot(context, "AlertCloseListener")
                      .addComponent<AlertCallbackRelay>();
    // Callback i expects the index 1000 * i + something: a torn read would pair them wrongly.
    std::vector<std::pair<int, int>> ran;
    std::vector<std::uint32_t> ids;
    for (int i = 0; i < kCallbacks; ++i)
        ids.push_back(relay.remember([&ran, i](int index) { ran.push_back({i, index}); }));
    std::atomic<bool> done{false};
    std::thread host([&] {
        for (int round = 0; round < 20000; ++round) {
            const int which = round % kCallbacks;
            relay.InvokeCallback(ids[which], 1000 * which + round % 1000);
        }
        done.store(true, std::memory_order_release);
    });
    while (!done.load(std::memory_order_acquire)) context.runFrame(kFrame);
    host.join();
    context.runFrame(kFrame);
    ASSERT_FALSE(ran.empty());
    for (const auto& [which, index] : ran) EXPECT_EQ(index / 1000, which);
    EXPECT_FALSE(relay.hasCallback());
}

}  // namespace
}  // namespace town
