// Splash and app-open ads on the iPhone branch (no host: the default
// client) and through the simulated Android host's ad class; the consent
// step before the ads start; the store review routine.

#include <gtest/gtest.h>

#include <atomic>

#include "../host/host_world.h"
#include "ads_world.h"
#include "engine/bridge/thread_mailbox.h"
#include "game/ads/admob_ext_client_android.h"
#include "game/ads/admob_extension.h"
#include "game/ads/get_att.h"
#include "game/ads/in_app_review.h"

namespace town::testing {
namespace {

// Splash ads, the consent step and the store review are followed through their callbacks, log
// lines and service counts. AdsWorld serves the tests that need no host, while HostWorld adds a
// simulated Android host that answers on its own thread. Those answers go through a mailbox and
// are read on the test's thread after waitIdle; the consent and review tests instead step frames
// until their routines have finished.
TEST(SplashTest, OnTheIPhoneTheSplashCompletesAtOnceWithTheDefaultClientAndLogsItsSteps) {
    AdsWorld world(engine::DeviceProfile::Ios);
    world.initAds();
    bool completed = false;
    AdsManager::Main().ShowSplash([&] { completed = true; });
    // No frame runs between the call and this check, so the action has to be called before
    // ShowSplash returns.
    EXPECT_TRUE(completed);
    for (const char* line :
         {"展示开屏广告", "call show splash timeout 6f", "call cache ios-splash"})
        EXPECT_EQ(world.logged(line), 1) << line;
    EXPECT_TRUE(AdmobExtension::Instance().IsInBackground()) << "the default client answers true";
}

TEST(SplashTest, OffTheIPhoneShowSplashRunsItsActionAndTouchesNoExtension) {
    AdsWorld world(engine::DeviceProfile::Android);
    world.initAds();
    bool completed = false;
    AdsManager::Main().ShowSplash([&] { completed = true; });
    EXPECT_TRUE(completed);
    EXPECT_EQ(world.logged("call show splash timeout 6f"), 0);
    // Making the extension on Android logs this line, so a count of zero proves that nobody asked
    // for it. Calling Instance() in this test would spoil the check.
    EXPECT_EQ(world.logged("安卓"), 0) << "the extension was never made";
}

TEST(SplashTest, TheAndroidClientTalksToTheHostAdClassWhichAnswersOnItsThread) {
    HostWorld world;
    AdmobExtension& extension = AdmobExtension::Instance();
    EXPECT_TRUE(world.context.log().contains(engine::LogLevel::Info, "安卓"));
    // Callbacks arrive on the host's thread, so they post what they heard, with whether they ran
    // off the test's thread, and the checks wait until takeAll.
    engine::ThreadMailbox<std::pair<std::string, bool>> heard;
    const auto main = std::this_thread::get_id();
    auto note = [&heard, main](std::string what) {
        heard.post({std::move(what), std::this_thread::get_id() != main});
    };
    // The callbacks are added before Init so that no answer is missed. They hold references to
    // locals, so the host has to be idle before the test ends.
    extension.SplashCompleteCallback.add([&] { note("splash complete"); });
    extension.SplashFailedCallback.add([&](const std::string& r) { note("splash failed " + r); });
    extension.OpenAdLoadedCallback.add([&] { note("open loaded"); });
    extension.OpenAdShowedCallback.add([&] { note("open showed"); });
    extension.OpenAdCompleteCallback.add([&] { note("open complete"); });
    extension.OpenAdFailedCallback.add([&](const std::string& r) { note("open failed " + r); });

    extension.Init();
    // No unit is set yet, so this one must fail. Waiting before InitSplash keeps the failure from
    // racing with the unit being set.
    extension.ShowSplash(6);
    world.host->waitIdle();
    extension.InitSplash("splash-unit");
    extension.ShowSplash(6);
    world.host->waitIdle();
    extension.ShowOpenAd();
    // There is no wait after the failed show above, so the expected order also needs the host to
    // answer that call before it reports this load.
    extension.CacheOpenAd("open-unit", 1);
    world.host->waitIdle();
    // The ad is cached by now, so the same call that failed before gives "open showed" and then
    // "open complete".
    extension.ShowOpenAd();
    world.host->waitIdle();
    std::vector<std::string> events;
    for (const auto& [what, onHostThread] : heard.takeAll()) {
        events.push_back(what);
        EXPECT_TRUE(onHostThread) << what;
    }
    EXPECT_EQ(events, (std::vector<std::string>{"splash failed no splash unit", "splash complete",
                                                "open failed no ad cached", "open loaded",
                                                "open showed", "open complete"}));

    // Unlike the default client, this one follows the application's pause state. Coming from the
    // background becomes true after a pause has ended, not during it.
    EXPECT_FALSE(extension.IsInBackground());
    EXPECT_FALSE(extension.IsFromBackground());
    world.context.sendApplicationPause(true);
    EXPECT_TRUE(extension.IsInBackground());
    world.context.sendApplicationPause(false);
    EXPECT_FALSE(extension.IsInBackground());
    EXPECT_TRUE(extension.IsFromBackground());
}

TEST(SplashTest, TheAndroidClientBeforeAHostIsThereFailsAtInit) {
    HostWorld world(engine::DeviceProfile::Android, engine::SystemLanguage::English,
                    /*withHost=*/false);
    AdmobExtension& extension = AdmobExtension::Instance();
    // Getting the instance works without a host; the first call that needs the host's class is the
    // one that throws.
    EXPECT_THROW(extension.Init(), engine::JavaException);
}

TEST(GetATTTest, TheIntroIsSwitchedOnTwoFramesAfterStartAndThenTheAdsStart) {
    for (auto device : {engine::DeviceProfile::Android, engine::DeviceProfile::Desktop}) {
        AdsWorld world(device);
        engine::Object& intro = engine::Object::createRoot(world.context, "Intro");
        intro.setActive(false);
        engine::Object& holder = engine::Object::createRoot(world.context, "Canvas");
        // The reference is set before the first frame, so it is in place when the component
        // starts.
        holder.addComponent<GetATT>().anim = intro.handle();
        world.frames(1);  // the start
        EXPECT_FALSE(intro.activeSelf());
        EXPECT_EQ(world.logged("InitAd InitAd"), 0) << "no ads before consent";
        world.frames(1);
        EXPECT_FALSE(intro.activeSelf());
        // This is the third frame: the start, one frame of waiting, then the switch, with the ads
        // starting in the same frame.
        world.frames(1);
        EXPECT_TRUE(intro.activeSelf());
        EXPECT_EQ(world.logged("InitAd InitAd"), 1);
    }
}

TEST(InAppReviewTest, TwoRequestsRunTwoIndependentRoutines) {
    AdsWorld world(engine::DeviceProfile::Android);
    InAppReview& review = InAppReview::Instance();
    review.Review();
    // The second routine starts on the same instance while the first is still waiting, so state
    // shared between them would show as a missing request or launch.
    InAppReview::Instance().startCoroutine(InAppReview::Instance().Review_IEnu());
    // A routine waits first for the request and then for the launch, and an answer is heard in a
    // later frame, so one settle() is not enough.
    for (int i = 0; i < 4; ++i) world.settle();
    EXPECT_EQ(engine::ReviewService::of(world.context)->requests(), 2);
    // AdsWorld sets sheetQuota to 1, yet both launches are counted and both routines log success.
    EXPECT_EQ(engine::ReviewService::of(world.context)->launches(), 2);
    EXPECT_EQ(world.logged("InAppReview Success"), 2);
}

TEST(InAppReviewTest, AFailedRequestOrLaunchLogsItsErrorCodeName) {
    using E = engine::ReviewErrorCode;
    const struct {
        E request;
        E launch;
        const char* line;
        int launches;
    } cases[] = {{E::ErrorRequestingFlow, E::NoError, "ErrorRequestingFlow", 0},
                 {E::NoError, E::ErrorLaunchingFlow, "ErrorLaunchingFlow", 1}};
    for (const auto& c : cases) {
        // The fill rate is passed at its default value to reach the review settings that follow
        // it.
        AdsWorld world(engine::DeviceProfile::Android, 1,
                       {.latencySeconds = 0,
                        .requestError = c.request,
                        .launchError = c.launch,
                        .sheetQuota = 1});
        InAppReview::Instance().Review();
        for (int i = 0; i < 4; ++i) world.settle();
        EXPECT_EQ(world.logged(c.line), 1);
        EXPECT_EQ(world.logged("InAppReview Success"), 0);
        EXPECT_EQ(engine::ReviewService::of(world.context)->launches(), c.launches);
    }
}

}  // namespace
}  // namespace town::testing
