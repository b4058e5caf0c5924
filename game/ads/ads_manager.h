#pragma once
// AdsManager: the one place where the app talks to the mobile-ads service.
// It starts the service after the start-up consent steps (InitAdmob), keeps
// one interstitial loaded, shows it when a screen asks and then runs the
// screen's continuation, silences all sound while an ad is on screen, and
// offers banner, rewarded-video and splash operations.
//
// Ads exist on phone platforms only (Android and iPhone). Elsewhere every
// operation does nothing except run the caller's continuation, on the next
// frame for an interstitial request.
//
// The interstitial continuation always runs from this behaviour's frame
// step (adOver), at the earliest on the frame after the request or after
// the ad closed, never from inside a request or a service callback. The
// service is told to raise its events on the main thread, so the handlers
// below run there. The splash extension's callbacks come on host threads;
// the receivers registered here only hand their log lines to the main
// thread, which writes them on the next frame.
//
// The manager lives on its own scene object "AdsManager", created on first
// use of Main() and kept across scene loads.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/bridge/thread_mailbox.h"
#include "engine/core/component.h"
#include "engine/core/coroutine.h"

namespace engine {
class BannerView;
class InterstitialAd;
class MobileAds;
class RewardedAd;
struct AdError;
struct Reward;
}  // namespace engine

namespace town {

class AdsManager : public engine::Behaviour {
    ENGINE_COMPONENT(AdsManager)
  public:
    using Action = std::function<void()>;
    static constexpr double kVolumeBackAfterInterstitial = 2;
    static constexpr double kVolumeBackAfterRewarded = 1;
    static constexpr float kSplashTimeout = 6;

    // The instance; created with its own kept scene object when there is none.
    static AdsManager& Main();

    std::string bannerID;
    std::string interstitialID;
    std::string videoID;
    std::string splashID;
    std::string openID;
    bool isRewardedVideoComplete = false;
    std::shared_ptr<engine::BannerView> bannerView;
    std::shared_ptr<engine::InterstitialAd> interstitial;
    std::shared_ptr<engine::RewardedAd> rewardBasedVideo;
    // The interstitial continuation is due.
    bool adOver = false;
    // The continuation of the current interstitial request.
    Action adAction;
    Action rewardAction;
    Action closeInterstitial = [] {};

    void InitAdmob();
    // Shows the interstitial when one is ready and runs `action` on the frame
    // after it closes; otherwise runs `action` on the next frame and asks for
    // a new interstitial.
    void ShowInterstitial(Action action);
    void ShowInterstitial();
    void LoadInterstitial();
    void LoadBanner();
    void ShowBanner();
    void HideBanner();
    void LoadRewardVideo();
    void ShowWatchVideo(Action action);
    void LoadSplash();
    void ShowSplash();
    void ShowSplash(Action action);
    void SetVolume();

    void HandleOnBannerLoaded();
    void HandleOnBannerLoadFailed(const engine::AdError& error);
    void HandleOnInterstitialLoaded();
    void HandleOnInterstitialLoadFailed(const engine::AdError& error);
    void HandleOnInterstitialClosed();
    void HandleUserReward(const engine::Reward& reward);
    void HandleRewardedAdClosed();
    void HandleRewardedAdLoaded();
    void HandleRewardedAdLoadFailed(const engine::AdError& error);

    // The splash extension's receivers (host threads).
    void OnSplashComplete();
    void OnSplashFailed(const std::string& reason);
    void OnOpenAdComplete();
    void OnOpenAdLoaded();
    void OnOpenAdFailedToLoad(const std::string& reason);
    void OnOpenAdShowed();

    void awake() override;
    void update() override;
    void onDestroy() override;
    void visitFields(engine::FieldVisitor& v) override;

  private:
    bool onPhone() const;
    bool onIPhone() const;
    engine::MobileAds* service() const;
    void continuationDue();
    engine::Coroutine setVolumeAfter(double seconds);
    void logFromHost(std::string line);

    std::int64_t adOverFrame_ = -1;
    std::shared_ptr<engine::ThreadMailbox<std::string>> hostLog_ =
        std::make_shared<engine::ThreadMailbox<std::string>>();
};

}  // namespace town
