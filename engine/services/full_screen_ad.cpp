/*
 * Takes a full-screen ad through its states: New, Loading, Loaded or Failed, Showing, Closed, and
 * Destroyed once destroy() is called. loadAd() asks the service for an outcome, show() opens an
 * AdCard, and the card calls back countdownFinished() and cardClosed(). Events of a shown ad go
 * through the service's raise, while load events are raised directly in its answer. The state is
 * atomic because that answer may come on another thread.
 */
#include "engine/services/full_screen_ad.h"

#include "engine/core/context.h"
#include "engine/core/object.h"
#include "engine/services/ad_card.h"

namespace engine {

FullScreenAd::FullScreenAd(MobileAds& service, Kind kind, std::string unitId)
    : service_(service), kind_(kind), unitId_(std::move(unitId)) {}

FullScreenAd::~FullScreenAd() = default;

// The state is checked when the event runs, not when it is handed over, so one still waiting when
// destroy() is called is dropped.
void FullScreenAd::raiseUnlessDestroyed(std::function<void(FullScreenAd&)> event) {
    std::weak_ptr<FullScreenAd> weak = weak_from_this();
    service_.raise([weak, event = std::move(event)] {
        auto ad = weak.lock();
        if (ad && ad->state() != State::Destroyed) event(*ad);
    });
}

void FullScreenAd::loadAd(const AdRequest&) {
    if (state() != State::New) {
        service_.context().log().warning("Ad for " + unitId_ + " is loaded once; make a new one");
        return;
    }
    state_.store(State::Loading, std::memory_order_release);
    std::weak_ptr<FullScreenAd> weak = weak_from_this();
    service_.decideLoad(unitId_, [weak](const MobileAds::LoadOutcome& outcome) {
        auto ad = weak.lock();
        if (!ad) return;
        // destroy() may run on the main thread at any moment: the answer
        // counts only if the ad is still loading when it is recorded.
        State loading = State::Loading;
        // If destroy() has stored Destroyed since Loading was set, the exchange fails, Destroyed
        // stays and no load event is raised.
        if (!ad->state_.compare_exchange_strong(loading,
                                                outcome.filled ? State::Loaded : State::Failed,
                                                std::memory_order_acq_rel)) {
            return;
        }
        if (outcome.filled) {
            ad->OnAdLoaded.raise();
        } else {
            ad->OnAdFailedToLoad.raise(outcome.error);
        }
    });
}

void FullScreenAd::show() {
    if (!isLoaded()) {
        service_.context().log().warning("Ad for " + unitId_ + " is not ready to be shown");
        return;
    }
    // Set before the card opens, since both card callbacks are ignored in any other state.
    state_.store(State::Showing, std::memory_order_release);
    card_ = AdCard::open(service_.context(), weak_from_this(), service_.settings().countdownSeconds)
                .object()
                .handle();
    raiseUnlessDestroyed([](FullScreenAd& ad) { ad.OnAdOpening.raise(); });
}

void FullScreenAd::countdownFinished() {
    // The reward is raised at most once, and only while the card is up; after a skip the state is
    // Closed.
    if (state() != State::Showing || rewardRaised_ || kind_ != Kind::Rewarded) return;
    rewardRaised_ = true;
    raiseUnlessDestroyed([](FullScreenAd& ad) { ad.raiseReward(); });
}

void FullScreenAd::cardClosed() {
    if (state() != State::Showing) return;
    // Once Closed, a second call returns above, so OnAdClosed is not raised twice.
    state_.store(State::Closed, std::memory_order_release);
    raiseUnlessDestroyed([](FullScreenAd& ad) { ad.OnAdClosed.raise(); });
}

void FullScreenAd::destroy() {
    state_.store(State::Destroyed, std::memory_order_release);
    // The card goes without calling cardClosed(), so destroying a showing ad raises no OnAdClosed.
    if (Object* card = card_.get()) card->destroy();
    card_ = {};
}

std::shared_ptr<InterstitialAd> InterstitialAd::create(MobileAds& service, std::string unitId) {
    return std::shared_ptr<InterstitialAd>(new InterstitialAd(service, std::move(unitId)));
}

std::shared_ptr<RewardedAd> RewardedAd::create(MobileAds& service, std::string unitId) {
    return std::shared_ptr<RewardedAd>(new RewardedAd(service, std::move(unitId)));
}

void RewardedAd::raiseReward() { OnUserEarnedReward.raise(Reward{"reward", 1}); }

}  // namespace engine
