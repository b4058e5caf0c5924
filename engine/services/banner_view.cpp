/*
 * Loads a banner ad and puts its strip up or takes it down. The service's answer sets loaded_,
 * which show() requires; the canvas is built on the first show, then switched on and off until
 * destroy(). The flags are atomic because the answer may come on the service's thread.
 */
#include "engine/services/banner_view.h"

#include "engine/core/context.h"
#include "engine/core/object.h"
#include "engine/services/overlay_ui.h"

namespace engine {

// loadAd() takes a weak_ptr to the banner, so a shared_ptr must own it; the private constructor
// rules out make_shared.
std::shared_ptr<BannerView> BannerView::create(MobileAds& service, std::string unitId, AdSize,
                                               AdPosition position) {
    return std::shared_ptr<BannerView>(new BannerView(service, std::move(unitId), position));
}

BannerView::~BannerView() = default;

void BannerView::loadAd(const AdRequest&) {
    std::weak_ptr<BannerView> weak = weak_from_this();
    service_.decideLoad(unitId_, [weak](const MobileAds::LoadOutcome& outcome) {
        auto banner = weak.lock();
        if (!banner || banner->destroyed_.load(std::memory_order_acquire)) return;
        banner->loaded_.store(outcome.filled, std::memory_order_release);
        if (outcome.filled) {
            banner->OnAdLoaded.raise();
        } else {
            banner->OnAdFailedToLoad.raise(outcome.error);
        }
    });
}

void BannerView::show() {
    if (destroyed_ || !isLoaded()) return;
    if (Object* strip = strip_.get()) {
        strip->setActive(true);
        return;
    }
    Object& root = overlay::canvas(service_.context(), "AdBanner", overlay::kServiceOrder + 50);
    // Anchors and pivot share this edge: at the bottom (0) the strip extends 110 units up, at the
    // top (1) 110 units down.
    const float edge = position_ == AdPosition::Bottom ? 0.0f : 1.0f;
    RectLayout layout;
    layout.anchorMin = {0, edge};
    layout.anchorMax = {1, edge};
    layout.pivot = {0.5f, edge};
    layout.sizeDelta = {0, kHeight};
    Object& strip = overlay::panel(root, "strip", Color{0.2f, 0.3f, 0.6f, 1}, layout);
    overlay::label(strip, "label", "Advertisement banner · 广告", 44, overlay::fill(10));
    // The handle is to the canvas, so hiding or destroying it takes the panel and label along.
    strip_ = root.handle();
}

void BannerView::hide() {
    if (Object* strip = strip_.get()) strip->setActive(false);
}

bool BannerView::isShown() const {
    Object* strip = strip_.get();
    return strip && strip->activeSelf();
}

void BannerView::destroy() {
    destroyed_.store(true, std::memory_order_release);
    if (Object* strip = strip_.get()) strip->destroy();
    strip_ = {};
}

}  // namespace engine
