#pragma once
// AdsManager: the one place where the app asks for advertisements. Screens
// call ShowInterstitial(action) on their exits; the continuation always runs
// from this behaviour's per-frame step, at the earliest on the frame after
// the request, never from inside the request itself.
//
// Ads exist on phone platforms only. Elsewhere a request shows nothing and
// its continuation runs on the next frame. This build has no mobile-ads
// service yet, so on a phone no interstitial ever finishes loading: a
// request takes the "none ready" path (continuation on the next frame, a
// new load asked for) and the load reports that there is no service.
//
// The manager lives on its own scene object "AdsManager", created on first
// use of Main() and kept across scene loads.

#include <cstdint>
#include <functional>

#include "engine/core/component.h"

namespace town {

class AdsManager : public engine::Behaviour {
    ENGINE_COMPONENT(AdsManager)
  public:
    using Action = std::function<void()>;

    // The instance; created with its own kept scene object when there is none.
    static AdsManager& Main();

    // The interstitial continuation is due.
    bool adOver = false;
    // The continuation of the current interstitial request.
    Action adAction;

    // Shows the interstitial when one is ready and runs `action` on the frame
    // after it closes; otherwise runs `action` on the next frame and asks for
    // a new interstitial.
    void ShowInterstitial(Action action);
    // Asks the ads service for the next interstitial.
    void LoadInterstitial();

    void awake() override;
    void update() override;
    void visitFields(engine::FieldVisitor& v) override;

  private:
    bool onPhone() const;
    void continuationDue();

    // The frame in which adOver was last set: the continuation waits for a later one.
    std::int64_t adOverFrame_ = -1;
};

}  // namespace town
