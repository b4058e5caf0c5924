/*
 * Keeps one ad manager per engine context and drives interstitial, banner, rewarded and splash
 * ads. InitAdmob() comes first, because the loads use the ad unit ids it copies from the build
 * settings. Ad events call back into the handlers, and a close event restores the sound and loads
 * the next ad. A continuation after an interstitial is only marked as due and runs from update()
 * in a later frame, whereas a rewarded action runs directly when the ad closes. Log lines from
 * splash callbacks may come from other threads, so they wait in a mailbox that update() empties.
 */
#include "game/ads/ads_manager.h"

#include "engine/audio/audio_listener.h"
#include "engine/core/context.h"
#include "engine/core/object.h"
#include "engine/core/weak_call.h"
#include "engine/platform/app_info.h"
#include "engine/services/banner_view.h"
#include "engine/services/full_screen_ad.h"
#include "engine/services/mobile_ads.h"
#include "game/ads/admob_extension.h"
#include "game/host/build_settings.h"

namespace town {

namespace {

struct AdsManagerSlot {
    engine::Handle<AdsManager> main;
};

// The splash extension's log lines.
constexpr const char* kSplashComplete = "Splash Complete";
constexpr const char* kSplashFailed = "Splash failed ";
constexpr const char* kOpenAdComplete = "open ad complete";
constexpr const char* kOpenAdLoaded = "open ad loaded";
constexpr const char* kOpenAdFailed = "open ad failed ";
constexpr const char* kOpenAdShowed = "open ad showed";

// Without AppInfo the run counts as a desktop one, so onPhone() and onIPhone() are both false and
// no ads are requested at start-up.
engine::RuntimePlatform platformOf(engine::Context& context) {
    const auto* info = context.findSingle<engine::AppInfo>();
    return info ? info->platform() : engine::RuntimePlatform::LinuxPlayer;
}

}  // namespace

// The new component is not stored here: awake() records it in the slot, so a manager that came
// with a scene is found the same way.
AdsManager& AdsManager::Main() {
    auto& context = engine::Context::current();
    if (AdsManager* existing = context.single<AdsManagerSlot>().main.get()) return *existing;
    engine::Object& object = engine::Object::createRoot(context, "AdsManager");
    return object.addComponent<AdsManager>();
}

void AdsManager::awake() {
    object().keepAcrossSceneLoads();
    context().single<AdsManagerSlot>().main = engine::Handle<AdsManager>(this);
}

void AdsManager::onDestroy() {
    if (interstitial) interstitial->destroy();
    if (rewardBasedVideo) rewardBasedVideo->destroy();
    if (bannerView) bannerView->destroy();
}

bool AdsManager::onPhone() const {
    const engine::RuntimePlatform platform = platformOf(context());
    return platform == engine::RuntimePlatform::Android ||
           platform == engine::RuntimePlatform::IPhonePlayer;
}

bool AdsManager::onIPhone() const {
    return platformOf(context()) == engine::RuntimePlatform::IPhonePlayer;
}

// May be null in a run without the ads service, so callers test it before use.
engine::MobileAds* AdsManager::service() const { return engine::MobileAds::of(context()); }

void AdsManager::logFromHost(std::string line) { hostLog_->post(std::move(line)); }

// Marks the continuation as due without running it. The frame number makes update() wait: marked
// in frame 120, it runs in frame 121 at the earliest, even if update() has yet to run in frame
// 120.
void AdsManager::continuationDue() {
    adOver = true;
    adOverFrame_ = context().clock().frameCount();
}

void AdsManager::InitAdmob() {
    engine::Context& ctx = context();
    ctx.log().info("InitAd InitAd");
    isRewardedVideoComplete = false;
    if (!onPhone()) return;
    engine::MobileAds* ads = service();
    if (!ads) {
        ctx.log().error("InitAdmob: this run has no mobile-ads service");
        return;
    }
    // The ad handlers use the log, coroutines and the audio volume directly, so their events must
    // arrive on the main thread. This is set before initialize() and before any ad exists.
    ads->setRaiseEventsOnMainThread(true);
    ads->initialize([] {});
    const BuildSettings& settings = BuildSettings::of(ctx);
    const AdUnits& units = onIPhone() ? settings.iphone : settings.android;
    bannerID = units.banner;
    interstitialID = units.interstitial;
    videoID = units.video;
    splashID = units.splash;
    openID = units.open;
    // The loads come after the ids are copied, since they read interstitialID, splashID and
    // openID. Banner and rewarded ads are not requested here; they wait for their own load calls.
    LoadInterstitial();
    LoadSplash();
}

void AdsManager::LoadInterstitial() {
    engine::MobileAds* ads = service();
    if (!ads) {
        context().log().warning("LoadInterstitial: this run has no mobile-ads service");
        return;
    }
    // The ad this one replaces (failed, or never shown) says nothing more.
    if (interstitial) interstitial->destroy();
    interstitial = engine::InterstitialAd::create(*ads, interstitialID);
    // Handlers are attached before loadAd() so that no event of this load is missed. weakCall ties
    // them to the manager without keeping it alive.
    interstitial->OnAdClosed.add(engine::weakCall(*this, &AdsManager::HandleOnInterstitialClosed));
    interstitial->OnAdLoaded.add(engine::weakCall(*this, &AdsManager::HandleOnInterstitialLoaded));
    interstitial->OnAdFailedToLoad.add(
        engine::weakCall(*this, &AdsManager::HandleOnInterstitialLoadFailed));
    interstitial->loadAd(engine::AdRequest{});
}

// The action runs whether or not an ad appears: after the ad closes if one was loaded, otherwise
// in a later frame. It replaces any action from an earlier request.
void AdsManager::ShowInterstitial(Action action) {
    engine::Context& ctx = context();
    ctx.log().info("展示插屏广告");
    adAction = std::move(action);
    if (!onPhone()) {
        continuationDue();
        return;
    }
    ctx.log().error("showADPlay");
    if (interstitial && interstitial->isLoaded()) {
        ctx.log().info("show ad real");
        closeInterstitial = engine::weakCall(*this, &AdsManager::continuationDue);
        // Muted only on the path that really shows an ad; HandleOnInterstitialClosed() schedules
        // the return of the sound.
        engine::AudioListener::setVolume(0);
        interstitial->show();
        return;
    }
    // No ad is ready, so the caller is not kept waiting for one; the load started here serves a
    // later request.
    continuationDue();
    LoadInterstitial();
}

// Shows an ad with no continuation of its own and leaves adAction untouched. With nothing loaded
// it only starts a load.
void AdsManager::ShowInterstitial() {
    context().log().info("展示插屏广告");
    if (!onPhone()) return;
    if (!interstitial || !interstitial->isLoaded()) {
        LoadInterstitial();
        return;
    }
    context().log().info("show ad real");
    engine::AudioListener::setVolume(0);
    interstitial->show();
}

void AdsManager::update() {
    for (const std::string& line : hostLog_->takeAll()) context().log().info(line);
    if (!adOver || context().clock().frameCount() <= adOverFrame_) return;
    // Cleared before running, so a continuation that asks for another
    // interstitial keeps its own request.
    adOver = false;
    // A copy, because the action may call ShowInterstitial(), which assigns adAction while this
    // one is still running.
    Action action = adAction;
    if (action) action();
}

engine::Coroutine AdsManager::setVolumeAfter(double seconds) {
    co_await engine::waitSeconds(seconds);
    SetVolume();
}

void AdsManager::SetVolume() { engine::AudioListener::setVolume(1); }

void AdsManager::HandleOnInterstitialClosed() {
    context().log().info("Handle Admob Interstitial Closed");
    // Taken out and replaced by a no-op before the call, so one close marks the continuation as
    // due only once. The caller's action itself runs later from update(), when this ad has been
    // dropped and the next load requested.
    Action closed = std::move(closeInterstitial);
    closeInterstitial = [] {};
    if (closed) closed();
    startCoroutine(setVolumeAfter(kVolumeBackAfterInterstitial));
    if (interstitial) interstitial->destroy();
    interstitial.reset();
    LoadInterstitial();
}

void AdsManager::HandleOnInterstitialLoaded() {
    context().log().info("Handle Admob Interstitial Loaded");
}

// Does not retry by itself; the next ShowInterstitial() that finds nothing loaded requests a new
// ad.
void AdsManager::HandleOnInterstitialLoadFailed(const engine::AdError&) {
    context().log().info("Handle Admob Interstitial Load Failed");
}

void AdsManager::LoadBanner() {
    engine::MobileAds* ads = service();
    if (!onPhone() || !ads) return;
    if (bannerView) bannerView->destroy();
    bannerView = engine::BannerView::create(*ads, bannerID, engine::AdSize::SmartBanner,
                                            engine::AdPosition::Bottom);
    bannerView->OnAdLoaded.add(engine::weakCall(*this, &AdsManager::HandleOnBannerLoaded));
    bannerView->OnAdFailedToLoad.add(
        engine::weakCall(*this, &AdsManager::HandleOnBannerLoadFailed));
    bannerView->loadAd(engine::AdRequest{});
    // Hidden while it loads; HandleOnBannerLoaded() shows it once there is something to display.
    bannerView->hide();
}

void AdsManager::ShowBanner() {
    if (onPhone() && bannerView) bannerView->show();
}

void AdsManager::HideBanner() {
    if (onPhone() && bannerView) bannerView->hide();
}

void AdsManager::HandleOnBannerLoaded() {
    context().log().info("Handle Admob Banner Loaded");
    ShowBanner();
}

void AdsManager::HandleOnBannerLoadFailed(const engine::AdError&) {
    context().log().info("Handle Admob Banner Load Failed");
}

void AdsManager::LoadRewardVideo() {
    engine::MobileAds* ads = service();
    if (!onPhone() || !ads) return;
    rewardBasedVideo = engine::RewardedAd::create(*ads, videoID);
    rewardBasedVideo->OnUserEarnedReward.add(
        engine::weakCall(*this, &AdsManager::HandleUserReward));
    rewardBasedVideo->OnAdClosed.add(engine::weakCall(*this, &AdsManager::HandleRewardedAdClosed));
    rewardBasedVideo->OnAdLoaded.add(engine::weakCall(*this, &AdsManager::HandleRewardedAdLoaded));
    rewardBasedVideo->OnAdFailedToLoad.add(
        engine::weakCall(*this, &AdsManager::HandleRewardedAdLoadFailed));
    rewardBasedVideo->loadAd(engine::AdRequest{});
}

// With no video ready this only starts a load: the action is not stored and will not run for this
// request.
void AdsManager::ShowWatchVideo(Action action) {
    if (!rewardBasedVideo || !rewardBasedVideo->isLoaded()) {
        LoadRewardVideo();
        return;
    }
    engine::AudioListener::setVolume(0);
    rewardBasedVideo->show();
    rewardAction = std::move(action);
}

// Only records that the reward was earned. The action waits for the close event, so it does not
// run while the video is still on screen.
void AdsManager::HandleUserReward(const engine::Reward&) {
    context().log().info("Handle Admob User Reward");
    isRewardedVideoComplete = true;
}

void AdsManager::HandleRewardedAdClosed() {
    context().log().info("Handle Admob Rewarded Ad Closed");
    if (rewardBasedVideo) {
        rewardBasedVideo->OnAdClosed.clear();
        rewardBasedVideo->OnAdLoaded.clear();
        rewardBasedVideo->OnAdFailedToLoad.clear();
        rewardBasedVideo.reset();
    }
    startCoroutine(setVolumeAfter(kVolumeBackAfterRewarded));
    // Watched to the reward, the flag is true, so the action runs and the flag is cleared for the
    // next video. Closed early, the flag is still false and the action is skipped.
    if (isRewardedVideoComplete) {
        if (rewardAction) rewardAction();
        isRewardedVideoComplete = false;
    }
    LoadRewardVideo();
}

void AdsManager::HandleRewardedAdLoaded() {
    context().log().info("Handle Admob Rewarded Ad Loaded");
}

void AdsManager::HandleRewardedAdLoadFailed(const engine::AdError&) {
    context().log().info("Handle Admob Rewarded Ad Load Faild");
}

// Receivers are added before Init() so that no answer is missed, and Init() precedes the other
// requests because a client may create its host object there.
void AdsManager::LoadSplash() {
    if (!onIPhone()) return;
    AdmobExtension& extension = AdmobExtension::Instance();
    // The receivers run on host threads and keep only the mailbox, never the manager.
    auto log = hostLog_;
    extension.SplashCompleteCallback.add([log] { log->post(kSplashComplete); });
    extension.SplashFailedCallback.add(
        [log](const std::string& r) { log->post(kSplashFailed + r); });
    extension.OpenAdCompleteCallback.add([log] { log->post(kOpenAdComplete); });
    extension.OpenAdFailedCallback.add(
        [log](const std::string& r) { log->post(kOpenAdFailed + r); });
    extension.OpenAdShowedCallback.add([log] { log->post(kOpenAdShowed); });
    extension.OpenAdLoadedCallback.add([log] { log->post(kOpenAdLoaded); });
    extension.Init();
    extension.InitSplash(splashID);
    extension.CacheOpenAd(openID, 1);
}

void AdsManager::ShowSplash() {
    context().log().info("展示开屏广告");
    if (!onIPhone()) return;
    AdmobExtension& extension = AdmobExtension::Instance();
    context().log().info("call show splash timeout 6f");
    extension.ShowSplash(kSplashTimeout);
    context().log().info("call cache " + openID);
    extension.CacheOpenAd(openID, 1);
}

// Off the iPhone the action runs before this call returns, unlike the interstitial's, which waits
// for a later frame. An empty action is allowed.
void AdsManager::ShowSplash(Action action) {
    context().log().info("展示开屏广告");
    if (!onIPhone()) {
        if (action) action();
        return;
    }
    AdmobExtension& extension = AdmobExtension::Instance();
    // Must precede ShowSplash(): on an iPhone the façade uses AdmobExtClientDefault, which reports
    // completion inside that call.
    extension.SplashCompleteCallback.set(std::move(action));
    context().log().info("call show splash timeout 6f");
    extension.ShowSplash(kSplashTimeout);
    context().log().info("call cache " + openID);
    extension.CacheOpenAd(openID, 1);
}

// These post to the mailbox instead of logging, so their lines appear at the next update().
void AdsManager::OnSplashComplete() { logFromHost(kSplashComplete); }
void AdsManager::OnSplashFailed(const std::string& reason) { logFromHost(kSplashFailed + reason); }
void AdsManager::OnOpenAdComplete() { logFromHost(kOpenAdComplete); }
void AdsManager::OnOpenAdLoaded() { logFromHost(kOpenAdLoaded); }
void AdsManager::OnOpenAdFailedToLoad(const std::string& reason) {
    logFromHost(kOpenAdFailed + reason);
}
void AdsManager::OnOpenAdShowed() { logFromHost(kOpenAdShowed); }

// The quoted names are separate from the members, so renaming a member leaves its visited name
// unchanged. Callbacks, ad objects and adOverFrame_ are not visited.
void AdsManager::visitFields(engine::FieldVisitor& v) {
    v.visit("bannerID", bannerID);
    v.visit("interstitialID", interstitialID);
    v.visit("videoID", videoID);
    v.visit("splashID", splashID);
    v.visit("openID", openID);
    v.visit("isRewardedVideoComplete", isRewardedVideoComplete);
    v.visit("adOver", adOver);
}

}  // namespace town
