#pragma once
// A banner of the mobile-ads service: a strip across the full width of the
// screen at its top or bottom edge that says it is an advertisement.
// loadAd() leads to OnAdLoaded or OnAdFailedToLoad (mobile_ads.h); show()
// and hide() (main thread) put the strip up and take it down; a banner
// that has not loaded shows nothing. destroy() removes it for good.

#include <atomic>
#include <memory>
#include <string>

#include "engine/core/handle.h"
#include "engine/services/ad_event.h"
#include "engine/services/mobile_ads.h"

namespace engine {

class Object;

enum class AdSize { SmartBanner };
enum class AdPosition { Top, Bottom };

class BannerView : public std::enable_shared_from_this<BannerView> {
  public:
    static constexpr float kHeight = 110;  // reference units of a 1920 × 1080 screen

    static std::shared_ptr<BannerView> create(MobileAds& service, std::string unitId, AdSize size,
                                              AdPosition position);
    ~BannerView();

    void loadAd(const AdRequest& request);
    bool isLoaded() const { return loaded_.load(std::memory_order_acquire); }
    void show();
    void hide();
    bool isShown() const;
    void destroy();

    AdEvent<> OnAdLoaded;
    AdEvent<AdError> OnAdFailedToLoad;

  private:
    BannerView(MobileAds& service, std::string unitId, AdPosition position)
        : service_(service), unitId_(std::move(unitId)), position_(position) {}

    MobileAds& service_;
    std::string unitId_;
    AdPosition position_;
    std::atomic<bool> loaded_{false};
    std::atomic<bool> destroyed_{false};
    Handle<Object> strip_;
};

}  // namespace engine
