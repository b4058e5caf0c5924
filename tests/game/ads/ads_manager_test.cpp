// Interstitial requests: the continuation runs from the manager's frame step
// on the frame after the request, on every platform of this build, and the
// manager survives scene loads.

#include "game/ads/ads_manager.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/core/context.h"
#include "engine/core/object.h"
#include "engine/platform/app_info.h"
#include "game/ads/analytics.h"
#include "game/ads/interstitial_counters.h"

namespace town {
namespace {

// Interstitial requests are made inside a frame, as a button would make them, and the tests count
// frames until the continuation runs. The fixture prepares a context for one device profile, makes
// the manager and runs its start pass; during() then places a request in the UI event stage of one
// more frame. The last two tests need no manager and use plain contexts to check the counters and
// the analytics log.
constexpr double kFrame = 1.0 / 60.0;

class AdsManagerTest : public ::testing::TestWithParam<engine::DeviceProfile> {
  protected:
    engine::Context context;

    AdsManagerTest() {
        context.log().setEchoToStderr(false);
        // The device profile goes in before the first Main() call, so the manager is made and
        // started with its platform already known.
        context.setSingle(std::make_shared<engine::AppInfo>(
            GetParam(), engine::SystemLanguage::English, "test", "/tmp"));
        AdsManager::Main();
        context.runFrame(kFrame);  // the manager's start pass
    }
    // Runs one frame in whose UI event stage `request` runs, as a tap would.
    void during(std::function<void()> request) {
        // The reference is to the context's own hook list, so the added entry takes part in the
        // very next frame, after the hooks already there.
        auto& hooks = context.hooks().uiEvents;
        hooks.push_back(std::move(request));
        context.runFrame(kFrame);
        // Without this the request would be repeated in later frames. It removes the right entry
        // as long as the request itself adds no hook behind it.
        hooks.pop_back();
    }
};

TEST_P(AdsManagerTest, ContinuationRunsOnTheNextFrameOnce) {
    int runs = 0;
    during([&] { AdsManager::Main().ShowInterstitial([&] { ++runs; }); });
    EXPECT_EQ(runs, 0) << "never within the frame of the request";
    context.runFrame(kFrame);
    EXPECT_EQ(runs, 1);
    // One more frame shows that the continuation was dropped after its run and is not called
    // again.
    context.runFrame(kFrame);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(context.log().contains(engine::LogLevel::Info, "展示插屏广告"));
}

TEST_P(AdsManagerTest, ContinuationThatAsksAgainGetsItsOwnTurn) {
    std::vector<int> order;
    during([&] {
        AdsManager::Main().ShowInterstitial([&] {
            order.push_back(1);
            // This request is made while the manager is running the first continuation. The
            // manager must let go of the old one before calling it, or clearing it afterwards
            // would lose the new one. The list goes from empty in the request frame to {1} and
            // then {1, 2}.
            AdsManager::Main().ShowInterstitial([&] { order.push_back(2); });
        });
    });
    context.runFrame(kFrame);
    EXPECT_EQ(order, std::vector<int>{1});
    context.runFrame(kFrame);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST_P(AdsManagerTest, OnlyPhonesReportTheShowRequestAtErrorLevel) {
    during([&] { AdsManager::Main().ShowInterstitial([] {}); });
    const bool phone = GetParam() != engine::DeviceProfile::Desktop;
    // Equality checks both directions: Android and iOS must log the line at error level, and the
    // desktop must not.
    EXPECT_EQ(context.log().contains(engine::LogLevel::Error, "showADPlay"), phone);
}

TEST_P(AdsManagerTest, ManagerIsKeptAcrossSceneLoadsAndStaysTheSame) {
    AdsManager* first = &AdsManager::Main();
    // The loader adds no objects, so a manager found after the load cannot have come from the new
    // scene.
    context.scenes().setSceneLoader([](engine::Context&, const std::string&) { return true; });
    context.scenes().loadScene("Next");
    context.runFrame(kFrame);
    EXPECT_EQ(&AdsManager::Main(), first);
    EXPECT_NE(context.scenes().find("AdsManager"), nullptr);
}

// Three profiles times the four TEST_P bodies give twelve tests.
INSTANTIATE_TEST_SUITE_P(Platforms, AdsManagerTest,
                         ::testing::Values(engine::DeviceProfile::Desktop,
                                           engine::DeviceProfile::Android,
                                           engine::DeviceProfile::Ios));

TEST(InterstitialCountersTest, StepsAreLoggedByNameAndCountersAreSeparate) {
    engine::Context context;
    context.log().setEchoToStderr(false);
    auto& counters = InterstitialCounters::of(context);
    // step raises the counter it is given, returns the new value and logs the name with that value
    // appended, so the second call logs "BackIndex2".
    EXPECT_EQ(InterstitialCounters::step(context, counters.BackIndex, "BackIndex"), 1);
    EXPECT_EQ(InterstitialCounters::step(context, counters.BackIndex, "BackIndex"), 2);
    EXPECT_EQ(InterstitialCounters::step(context, counters.selectIndex, "selectIndex"), 1);
    EXPECT_TRUE(context.log().contains(engine::LogLevel::Error, "BackIndex2"));
    EXPECT_TRUE(context.log().contains(engine::LogLevel::Error, "selectIndex1"));
    EXPECT_EQ(counters.tujianIndex, 0);

    // The first context is still alive here with BackIndex at 2, so the zero shows that counters
    // belong to their context.
    engine::Context fresh;
    EXPECT_EQ(InterstitialCounters::of(fresh).BackIndex, 0) << "a new context is a new process";
}

TEST(AnalyticsTest, EventsAreLoggedAndKeptInOrder) {
    engine::Context context;
    context.log().setEchoToStderr(false);
    Analytics::Main().LogEvent("开始游戏");
    Analytics::Main().LogEvent("用户第一次开始游戏");
    EXPECT_EQ(Analytics::Main().events(),
              (std::vector<std::string>{"开始游戏", "用户第一次开始游戏"}));
    EXPECT_TRUE(context.log().contains(engine::LogLevel::Info, "analytics: 开始游戏"));
}

}  // namespace
}  // namespace town
