// The ads manager against the mobile-ads service: the interstitial's paths
// (none ready, ready with the sound off, the desktop), the rewarded video's
// reward, banners, and the log lines.

#include <gtest/gtest.h>

#include "ads_world.h"
#include "engine/services/banner_view.h"
#include "engine/services/full_screen_ad.h"

namespace town::testing {
namespace {

// Each test sets up an AdsWorld for one device and fill rate, usually starts the ads with initAds,
// makes a request inside a frame and then steps frames to see when the continuation, the ad card
// and the volume change. A fill rate of 0 makes loads fail, the default of 1 makes them succeed.
// Service answers are heard in a frame, so a settle() has to come between a load and the check of
// its result.
TEST(InterstitialTest, NoneReadyRunsTheContinuationNextFrameAndAsksForANewOne) {
    AdsWorld world(engine::DeviceProfile::Android, /*fillRate=*/0);
    world.initAds();
    EXPECT_EQ(world.logged("Handle Admob Interstitial Load Failed"), 1);
    const auto failed = AdsManager::Main().interstitial;
    int runs = 0;
    world.during([&] { AdsManager::Main().ShowInterstitial([&] { ++runs; }); });
    EXPECT_EQ(runs, 0);
    // The replacement is requested in the same frame as the failed show, while the continuation
    // still waits for the next one.
    EXPECT_NE(AdsManager::Main().interstitial, failed) << "a new ad was asked for";
    world.frames(1);
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(world.cardShown());
    // With no ad to show, the sound is left alone.
    EXPECT_EQ(world.volume(), 1);
    world.settle();
    // The replacement fails too at this fill rate, which brings the count from one to two and
    // confirms that it was a real load.
    EXPECT_EQ(world.logged("Handle Admob Interstitial Load Failed"), 2);
}

TEST(InterstitialTest, AReadyAdMutesEverythingAndTheContinuationRunsTheFrameAfterItCloses) {
    AdsWorld world(engine::DeviceProfile::Android);
    world.initAds();
    ASSERT_EQ(world.logged("Handle Admob Interstitial Loaded"), 1);
    int runs = 0;
    world.during([&] { AdsManager::Main().ShowInterstitial([&] { ++runs; }); });
    EXPECT_EQ(world.logged("show ad real"), 1);
    EXPECT_TRUE(world.cardShown());
    EXPECT_EQ(world.volume(), 0);
    // Seventy frames are about 1.17 s, enough to pass the countdown, after which the close button
    // is active and cardButton can return it.
    world.frames(70);  // the card's one-second countdown
    EXPECT_EQ(runs, 0) << "nothing runs while the ad is up";
    ASSERT_NE(world.cardButton("close"), nullptr);
    world.during([&] { world.cardButton("close")->press(); });
    world.ads->waitIdle();
    world.frames(1);  // the frame that hears the close
    EXPECT_EQ(world.logged("Handle Admob Interstitial Closed"), 1);
    EXPECT_EQ(runs, 0);
    world.frames(1);
    EXPECT_EQ(runs, 1) << "the frame after the close";
    EXPECT_EQ(world.volume(), 0);
    // Two seconds are 120 frames. With the frame before, 116 have passed since the close was
    // heard, about 1.93 s; the ten below make it 126, or 2.1 s.
    world.frames(2 * 60 - 5);
    EXPECT_EQ(world.volume(), 0) << "still muted just before 2 s";
    world.frames(10);
    EXPECT_EQ(world.volume(), 1);
    world.settle();
    EXPECT_EQ(world.logged("Handle Admob Interstitial Loaded"), 2)
        << "the next ad loads after a close";
    // Loading the next ad must not run the old continuation again.
    EXPECT_EQ(runs, 1);
}

TEST(InterstitialTest, OnTheDesktopTheContinuationRunsNextFrameAndNothingIsShown) {
    AdsWorld world(engine::DeviceProfile::Desktop);
    world.initAds();
    EXPECT_EQ(world.logged("InitAd InitAd"), 1);
    // InitAdmob still logs its line on the desktop but creates no interstitial.
    EXPECT_EQ(AdsManager::Main().interstitial, nullptr) << "no ads off the phone";
    int runs = 0;
    world.during([&] { AdsManager::Main().ShowInterstitial([&] { ++runs; }); });
    world.frames(1);
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(world.cardShown());
    EXPECT_EQ(world.logged("showADPlay"), 0);
}

TEST(InterstitialTest, ARequestBeforeInitAdmobActsAsNoneReady) {
    AdsWorld world(engine::DeviceProfile::Ios);
    int runs = 0;
    world.during([&] { AdsManager::Main().ShowInterstitial([&] { ++runs; }); });
    world.frames(1);
    EXPECT_EQ(runs, 1);
    world.settle();
    // The show request itself asked for this load. The fill rate is 1 here, so the failure comes
    // from the missing start and not from a lack of ads.
    EXPECT_EQ(world.logged("Handle Admob Interstitial Load Failed"), 1)
        << "the service was not started";
}

TEST(InterstitialTest, ARewardedVideoClosedBeforeItsRewardRunsNothing) {
    // The unwatched pass skips after 10 frames, about 0.17 s into the one-second countdown; the
    // watched pass closes after 70. A new world for each pass starts the log counts from zero.
    for (bool watched : {false, true}) {
        AdsWorld world(engine::DeviceProfile::Android);
        world.initAds();
        AdsManager& manager = AdsManager::Main();
        manager.videoID = "video";
        manager.LoadRewardVideo();
        world.settle();
        ASSERT_EQ(world.logged("Handle Admob Rewarded Ad Loaded"), 1);
        int rewards = 0;
        world.during([&] { manager.ShowWatchVideo([&] { ++rewards; }); });
        EXPECT_EQ(world.volume(), 0);
        world.frames(watched ? 70 : 10);
        // Lets an earned reward be heard before the card is closed.
        world.settle();
        world.during([&] { world.cardButton(watched ? "close" : "skip")->press(); });
        world.settle();
        EXPECT_EQ(world.logged("Handle Admob Rewarded Ad Closed"), 1);
        EXPECT_EQ(world.logged("Handle Admob User Reward"), watched ? 1 : 0);
        EXPECT_EQ(rewards, watched ? 1 : 0);
        // The flag must be down again after both endings, or a later video could inherit this
        // one's reward.
        EXPECT_FALSE(manager.isRewardedVideoComplete);
        // Sixty-five frames are about 1.08 s, so the sound is back sooner than the two seconds
        // after an interstitial.
        world.frames(65);
        EXPECT_EQ(world.volume(), 1) << "back 1 s after the close";
    }
}

TEST(InterstitialTest, ShowWatchVideoWithoutALoadedVideoLoadsOneAndDropsTheAction) {
    AdsWorld world(engine::DeviceProfile::Android);
    world.initAds();
    AdsManager& manager = AdsManager::Main();
    manager.videoID = "video";
    bool ran = false;
    // No video was loaded beforehand. The call starts a load, and the action is not kept for when
    // that load succeeds.
    manager.ShowWatchVideo([&] { ran = true; });
    world.settle();
    EXPECT_EQ(world.logged("Handle Admob Rewarded Ad Loaded"), 1);
    EXPECT_FALSE(world.cardShown());
    EXPECT_FALSE(ran);
}

TEST(InterstitialTest, ARewardedVideoThatFailsToLoadIsLoggedInItsOwnWords) {
    AdsWorld world(engine::DeviceProfile::Android, /*fillRate=*/0);
    world.initAds();
    AdsManager::Main().videoID = "video";
    AdsManager::Main().LoadRewardVideo();
    world.settle();
    // logged() compares whole lines, so this text has to match the manager's message letter for
    // letter.
    EXPECT_EQ(world.logged("Handle Admob Rewarded Ad Load Faild"), 1);
}

TEST(InterstitialTest, BannerShowsItselfOnceLoadedAndFailuresAreLogged) {
    for (double fill : {1.0, 0.0}) {
        AdsWorld world(engine::DeviceProfile::Android, fill);
        world.initAds();
        AdsManager& manager = AdsManager::Main();
        manager.bannerID = "banner";
        manager.LoadBanner();
        world.settle();
        // Nothing asks for the banner to be shown after LoadBanner; a successful load does it. The
        // view exists after a failed load as well, and hiding it then is allowed.
        EXPECT_EQ(manager.bannerView->isShown(), fill > 0);
        EXPECT_EQ(world.logged(fill > 0 ? "Handle Admob Banner Loaded"
                                        : "Handle Admob Banner Load Failed"),
                  1);
        manager.HideBanner();
        EXPECT_FALSE(manager.bannerView->isShown());
    }
}

TEST(InterstitialTest, InitAdmobTakesTheUnitsOfItsPlatformFromTheBuildSettings) {
    const struct {
        engine::DeviceProfile device;
        const char* interstitial;
        const char* open;
    } cases[] = {{engine::DeviceProfile::Android, "android-interstitial", "android-open"},
                 {engine::DeviceProfile::Ios, "ios-interstitial", "ios-splash"}};
    for (const auto& c : cases) {
        AdsWorld world(c.device);
        world.initAds();
        EXPECT_EQ(AdsManager::Main().interstitialID, c.interstitial);
        EXPECT_EQ(AdsManager::Main().openID, c.open);
        EXPECT_EQ(AdsManager::Main().bannerID, "");
    }
}

}  // namespace
}  // namespace town::testing
