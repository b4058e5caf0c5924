// The mobile-ads service: loads answered on the service's thread by fill
// rate and failure settings, events handed to the main thread on request,
// the full-screen card with its countdown, rewards only for a watched ad,
// and banners.

#include "engine/services/mobile_ads.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "engine/bridge/thread_mailbox.h"
#include "engine/core/context.h"
#include "engine/core/object.h"
#include "engine/services/banner_view.h"
#include "engine/services/full_screen_ad.h"
#include "engine/services/install.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace engine {
namespace {

// Sixty of these make one second, so with the one-second countdown used below, frame counts can be
// read as sixtieths of it.
constexpr double kFrame = 1.0 / 60.0;

// An event together with the thread it was raised on, so that a test can check both what happened
// and where.
struct Heard {
    std::string event;
    std::thread::id thread;
};

// Ad callbacks may run on the service's thread, so they post to a mailbox and the test thread
// takes the entries out when it is ready.
class MobileAdsTest : public ::testing::Test {
  protected:
    Context context;
    ThreadMailbox<Heard> heard;

    // Loads are answered at once unless a test needs time to act first.
    MobileAds& install(AdSettings settings = {}, double latencySeconds = 0) {
        context.log().setEchoToStderr(false);
        // Latency and countdown are set here whatever `settings` holds, so a test that needs a
        // delay has to pass it as the second argument.
        settings.latencySeconds = latencySeconds;
        settings.countdownSeconds = 1;
        services::install(context, ServiceSettings{settings, {}});
        MobileAds& ads = *MobileAds::of(context);
        ads.initialize({});
        // Lets the service finish starting, so that what a test hears afterwards comes from its
        // own calls.
        ads.waitIdle();
        return ads;
    }
    // Call this before `loadAd`: with no latency the answer may come at once, and a listener added
    // later could miss it.
    void listen(FullScreenAd& ad) {
        ad.OnAdLoaded.add([this] { note("loaded"); });
        ad.OnAdFailedToLoad.add(
            [this](const AdError& e) { note(std::string("failed ") + adErrorCodeName(e.code)); });
        ad.OnAdClosed.add([this] { note("closed"); });
    }
    // The id is taken inside the callback, so it names the thread that raised the event and not
    // the one that reads it later.
    void note(std::string event) { heard.post({std::move(event), std::this_thread::get_id()}); }
    // Empties the mailbox, so each call returns only what was heard since the last one.
    std::vector<std::string> events() {
        std::vector<std::string> out;
        for (auto& h : heard.takeAll()) out.push_back(h.event);
        return out;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) context.runFrame(kFrame);
    }
    // Gives null when there is no card, no such button, or a button that is hidden. A null result
    // thus means that the player couldn't press it at this moment.
    Button* cardButton(const char* name) {
        Object* card = context.scenes().find("AdCard");
        Object* button = card ? card->find(std::string("backdrop/") + name) : nullptr;
        return button && button->activeInHierarchy() ? button->getComponent<Button>() : nullptr;
    }
};

// Events are not sent to the main thread here, so each answer must come from another thread. Every
// case differs from "filled" in a single setting.
TEST_F(MobileAdsTest, LoadsAreAnsweredOnTheServiceThreadBySettings) {
    const struct {
        const char* name;
        double fillRate;
        std::optional<AdErrorCode> failure;
        bool started;
        std::string unit;
        std::string answer;
    } cases[] = {
        {.name = "filled",
         .fillRate = 1,
         .failure = {},
         .started = true,
         .unit = "unit",
         .answer = "loaded"},
        {.name = "no fill",
         .fillRate = 0,
         .failure = {},
         .started = true,
         .unit = "unit",
         .answer = "failed NoFill"},
        {.name = "forced",
         .fillRate = 1,
         .failure = AdErrorCode::NetworkError,
         .started = true,
         .unit = "unit",
         .answer = "failed NetworkError"},
        {.name = "empty unit",
         .fillRate = 1,
         .failure = {},
         .started = true,
         .unit = "",
         .answer = "failed InvalidRequest"},
        {.name = "never started",
         .fillRate = 1,
         .failure = {},
         .started = false,
         .unit = "unit",
         .answer = "failed InternalError"},
    };
    for (const auto& c : cases) {
        // Each case builds its own service directly and not through `install`, because `install`
        // always initialises it and the last case needs one that was never started.
        Context own;
        own.log().setEchoToStderr(false);
        AdSettings settings;
        settings.latencySeconds = 0;
        settings.fillRate = c.fillRate;
        settings.failure = c.failure;
        MobileAds ads(own, settings);
        if (c.started) ads.initialize({});
        auto ad = InterstitialAd::create(ads, c.unit);
        listen(*ad);
        ad->loadAd({});
        // The answer comes from another thread, so the mailbox is read only once the service has
        // nothing left to do.
        ads.waitIdle();
        auto got = heard.takeAll();
        // Exactly one answer per load: a failure must not be followed by a success, or be reported
        // twice.
        ASSERT_EQ(got.size(), 1u) << c.name;
        EXPECT_EQ(got[0].event, c.answer) << c.name;
        EXPECT_NE(got[0].thread, std::this_thread::get_id()) << c.name;
        EXPECT_EQ(ad->isLoaded(), c.answer == "loaded") << c.name;
    }
}

// 400 loads at 0.3 should fill about 120. The count must lie strictly between 80 and 160, more
// than four standard deviations (about 9 each) either way, and the seed is fixed as well.
TEST_F(MobileAdsTest, FillRateFillsItsShareOfLoads) {
    Context own;
    AdSettings settings;
    settings.latencySeconds = 0;
    settings.fillRate = 0.3;
    settings.seed = 7;
    MobileAds ads(own, settings);
    ads.initialize({});
    // Holds every ad until the count is done, since `isLoaded` is asked of them only after all
    // loads were answered.
    std::vector<std::shared_ptr<InterstitialAd>> kept;
    for (int i = 0; i < 400; ++i) {
        kept.push_back(InterstitialAd::create(ads, "unit"));
        kept.back()->loadAd({});
    }
    ads.waitIdle();
    const auto filled =
        std::count_if(kept.begin(), kept.end(), [](auto& ad) { return ad->isLoaded(); });
    EXPECT_GT(filled, 80);
    EXPECT_LT(filled, 160);
}

TEST_F(MobileAdsTest, EventsHandedToTheMainThreadWaitForItsNextFrame) {
    MobileAds& ads = install();
    ads.setRaiseEventsOnMainThread(true);
    auto ad = InterstitialAd::create(ads, "unit");
    listen(*ad);
    ad->loadAd({});
    // After this the load has been answered, so an empty mailbox means that the event is being
    // held back and not that it is still on its way.
    ads.waitIdle();
    EXPECT_TRUE(heard.empty()) << "nothing is raised between frames";
    frames(1);
    auto got = heard.takeAll();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].event, "loaded");
    EXPECT_EQ(got[0].thread, std::this_thread::get_id());
}

// Follows one ad through its life: shown too early, loaded, shown, half counted down, closable,
// closed. Each step depends on the state that the one before has left.
TEST_F(MobileAdsTest, InterstitialCardSaysWhatItIsAndClosesOnlyAfterItsCountdown) {
    MobileAds& ads = install();
    ads.setRaiseEventsOnMainThread(true);
    auto ad = InterstitialAd::create(ads, "unit");
    listen(*ad);
    ad->show();
    EXPECT_EQ(context.scenes().find("AdCard"), nullptr)
        << "an ad that has not loaded shows nothing";
    ad->loadAd({});
    ads.waitIdle();
    frames(1);
    ad->show();
    Object* card = context.scenes().find("AdCard");
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->find("backdrop/notice")->getComponent<Text>()->text, "Advertisement · 广告");
    // 30 frames are half of the one-second countdown. The 31 that follow make 61, one more than
    // the 60 needed, so rounding in the summed frame times can't leave the button hidden.
    frames(30);
    EXPECT_EQ(cardButton("close"), nullptr) << "half the countdown";
    frames(31);
    ASSERT_NE(cardButton("close"), nullptr);
    // Drops the "loaded" event heard earlier, so that "closed" is the only entry left to compare
    // below.
    events();
    cardButton("close")->press();
    ads.waitIdle();
    // The closing event goes to the main thread in this test, so it takes one more frame to be
    // raised.
    frames(1);
    EXPECT_EQ(events(), std::vector<std::string>{"closed"});
    EXPECT_EQ(context.scenes().find("AdCard"), nullptr);
}

// Runs the same ad twice, leaving by the skip button in the first pass and by the close button in
// the second.
TEST_F(MobileAdsTest, RewardIsEarnedOnlyByWatchingToTheEnd) {
    for (bool watched : {false, true}) {
        Context own;
        own.log().setEchoToStderr(false);
        AdSettings settings;
        settings.latencySeconds = 0;
        settings.countdownSeconds = 1;
        services::install(own, ServiceSettings{settings, {}});
        MobileAds& ads = *MobileAds::of(own);
        ads.initialize({});
        auto ad = RewardedAd::create(ads, "video");
        listen(*ad);
        ad->OnUserEarnedReward.add([this](const Reward&) { note("reward"); });
        ad->loadAd({});
        ads.waitIdle();
        ad->show();
        // 70 frames are about 1.17 seconds and so past the one-second countdown; 10 frames are
        // about 0.17 seconds, well inside it.
        for (int i = 0; i < (watched ? 70 : 10); ++i) own.runFrame(kFrame);
        Object* card = own.scenes().find("AdCard");
        ASSERT_NE(card, nullptr);
        // Which button is active depends on the countdown: "skip" while it runs and "close" once
        // it is over.
        Object* button = card->find(watched ? "backdrop/close" : "backdrop/skip");
        ASSERT_TRUE(button && button->activeInHierarchy()) << watched;
        button->getComponent<Button>()->press();
        ads.waitIdle();
        // Order counts as well as content: the reward has to be raised before the ad reports that
        // it was closed.
        const auto expected = watched ? std::vector<std::string>{"loaded", "reward", "closed"}
                                      : std::vector<std::string>{"loaded", "closed"};
        EXPECT_EQ(events(), expected) << (watched ? "watched" : "skipped");
    }
}

TEST_F(MobileAdsTest, DestroyedAdsRaiseNothingMore) {
    // The answer comes later than the destroy, as for an ad given up while loading.
    MobileAds& ads = install(AdSettings{}, 0.2);
    auto ad = InterstitialAd::create(ads, "unit");
    listen(*ad);
    ad->loadAd({});
    // Comes well inside the 0.2 seconds of latency, so the load is still unanswered when the ad is
    // destroyed.
    ad->destroy();
    ads.waitIdle();
    EXPECT_TRUE(heard.empty());
    // The late answer must not mark the ad as loaded either; checking the events alone would not
    // show that.
    EXPECT_FALSE(ad->isLoaded());
}

TEST_F(MobileAdsTest, BannerIsAStripAtTheBottomOnceLoaded) {
    MobileAds& ads = install();
    auto banner = BannerView::create(ads, "banner", AdSize::SmartBanner, AdPosition::Bottom);
    // Too early a call has no effect, and the test calls `show` again once the banner has loaded.
    banner->show();
    EXPECT_FALSE(banner->isShown()) << "not loaded yet";
    banner->loadAd({});
    ads.waitIdle();
    banner->show();
    frames(1);
    ASSERT_TRUE(banner->isShown());
    Object* strip = context.scenes().find("AdBanner")->find("strip");
    // An anchor with y at 0 ties the strip to the bottom edge, as `AdPosition::Bottom` asks.
    EXPECT_EQ(strip->transform().layout().anchorMin.y, 0);
    banner->hide();
    EXPECT_FALSE(banner->isShown());
    banner->destroy();
    // The banner's object is looked for only after another frame, which gives the scene the chance
    // to remove it.
    frames(1);
    EXPECT_EQ(context.scenes().find("AdBanner"), nullptr);
}

}  // namespace
}  // namespace engine
