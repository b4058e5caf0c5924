#pragma once
// Interstitial and rewarded ads of the mobile-ads service (mobile_ads.h).
//
// An ad is made for one unit and loads once: loadAd() leads to OnAdLoaded
// or OnAdFailedToLoad. show() (main thread) covers the game with the ad's
// card (ad_card.h) when it has loaded, and does nothing otherwise. The card
// counts down; a rewarded ad whose countdown runs out raises
// OnUserEarnedReward; closing the card raises OnAdClosed. After destroy()
// the ad raises nothing more and its card goes.
//
// The ad is shared with the service's thread, which holds it only weakly:
// an ad its owner has dropped answers nothing.

#include <atomic>
#include <memory>
#include <string>

#include "engine/core/handle.h"
#include "engine/services/ad_event.h"
#include "engine/services/mobile_ads.h"

namespace engine {

class Object;

struct Reward {
    std::string type;
    double amount = 0;
};

class FullScreenAd : public std::enable_shared_from_this<FullScreenAd> {
  public:
    enum class Kind { Interstitial, Rewarded };
    enum class State { New, Loading, Loaded, Failed, Showing, Closed, Destroyed };

    virtual ~FullScreenAd();
    FullScreenAd(const FullScreenAd&) = delete;
    FullScreenAd& operator=(const FullScreenAd&) = delete;

    Kind kind() const { return kind_; }
    const std::string& unitId() const { return unitId_; }
    State state() const { return state_.load(std::memory_order_acquire); }
    bool isLoaded() const { return state() == State::Loaded; }

    void loadAd(const AdRequest& request);
    void show();
    void destroy();

    AdEvent<> OnAdLoaded;
    AdEvent<AdError> OnAdFailedToLoad;
    AdEvent<> OnAdOpening;
    AdEvent<> OnAdClosed;

    // From the card, on the main thread.
    void countdownFinished();
    void cardClosed();

  protected:
    FullScreenAd(MobileAds& service, Kind kind, std::string unitId);
    virtual void raiseReward() {}
    MobileAds& service() const { return service_; }
    // Raises `event` through the service unless the ad has been destroyed by then.
    void raiseUnlessDestroyed(std::function<void(FullScreenAd&)> event);

  private:
    MobileAds& service_;
    Kind kind_;
    std::string unitId_;
    std::atomic<State> state_{State::New};
    bool rewardRaised_ = false;  // main thread
    Handle<Object> card_;
};

class InterstitialAd : public FullScreenAd {
  public:
    static std::shared_ptr<InterstitialAd> create(MobileAds& service, std::string unitId);

  private:
    InterstitialAd(MobileAds& service, std::string unitId)
        : FullScreenAd(service, Kind::Interstitial, std::move(unitId)) {}
};

class RewardedAd : public FullScreenAd {
  public:
    static std::shared_ptr<RewardedAd> create(MobileAds& service, std::string unitId);

    AdEvent<Reward> OnUserEarnedReward;

  private:
    RewardedAd(MobileAds& service, std::string unitId)
        : FullScreenAd(service, Kind::Rewarded, std::move(unitId)) {}
    void raiseReward() override;
};

}  // namespace engine
