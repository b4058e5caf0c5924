/*
 * Builds the full-screen ad card, counts down in unscaled time and tells the FullScreenAd how it
 * went. open() makes the canvas and component, fills in the fields and builds the widgets;
 * update() then runs the countdown and, at zero, swaps any skip button for the close button. The
 * card holds its ad weakly, so it still counts down and closes when the ad is gone, just without
 * reporting.
 */
#include "engine/services/ad_card.h"

#include <cmath>

#include "engine/core/context.h"
#include "engine/core/object.h"
#include "engine/services/full_screen_ad.h"
#include "engine/services/overlay_ui.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace engine {

namespace {

constexpr Color kBackdrop{0.08f, 0.09f, 0.14f, 0.97f};
constexpr Color kCard{0.95f, 0.75f, 0.2f, 1};
constexpr Color kClose{0.15f, 0.55f, 0.25f, 1};
constexpr Color kSkip{0.35f, 0.35f, 0.4f, 1};
constexpr Color kDark{0.1f, 0.1f, 0.1f, 1};

}  // namespace

AdCard& AdCard::open(Context& context, std::weak_ptr<FullScreenAd> ad, double countdownSeconds) {
    Object& root = overlay::canvas(context, "AdCard", overlay::kServiceOrder + 100);
    AdCard& card = root.addComponent<AdCard>();
    // The kind is read before ad is moved from, and the fields are set before build(), which uses
    // rewarded_ and remaining_.
    auto locked = ad.lock();
    card.rewarded_ = locked && locked->kind() == FullScreenAd::Kind::Rewarded;
    card.ad_ = std::move(ad);
    card.remaining_ = countdownSeconds;
    card.build();
    return card;
}

void AdCard::build() {
    Object& root = object();
    Object& backdrop = overlay::panel(root, "backdrop", kBackdrop, overlay::fill());
    overlay::label(backdrop, "notice", "Advertisement · 广告", 64,
                   overlay::at({0.5f, 1}, {1600, 120}, {0, -110}));
    Object& card =
        overlay::panel(backdrop, "card", kCard, overlay::at({0.5f, 0.5f}, {1100, 520}, {0, 40}));
    overlay::label(card, "headline",
                   rewarded_ ? "Watch to the end for a reward" : "This is an advertisement", 56,
                   overlay::at({0.5f, 0.7f}, {1000, 120}), TextAnchor::MiddleCenter, kDark);
    overlay::label(card, "body", "Tiny Town will be back in a moment.", 40,
                   overlay::at({0.5f, 0.42f}, {1000, 100}), TextAnchor::MiddleCenter, kDark);
    countdown_ =
        &overlay::label(backdrop, "countdown", "", 48, overlay::at({0.5f, 0}, {900, 90}, {0, 250}));
    close_ = &overlay::button(backdrop, "close", "Close", 64, kClose,
                              overlay::at({0.5f, 0}, {560, 150}, {0, 130}));
    close_->onClick.addListener([this] { close(); });
    // Hidden until update() reaches zero, so a card without a skip button offers no way out before
    // then.
    close_->object().setActive(false);
    if (rewarded_) {
        Button& skip = overlay::button(backdrop, "skip", "Skip", 40, kSkip,
                                       overlay::at({1, 1}, {240, 100}, {-170, -110}));
        skip.onClick.addListener([this] { close(); });
    }
    showRemaining();
}

void AdCard::showRemaining() {
    // Rounded up: 4.2 shows 5 and 0.3 shows 1, so 0 does not appear while time is left.
    const int seconds = static_cast<int>(std::ceil(remaining_));
    countdown_->text = "The ad ends in " + std::to_string(seconds) + " s";
}

void AdCard::update() {
    if (finished_) return;
    remaining_ -= context().clock().unscaledDeltaTime();
    if (remaining_ > 0) {
        showRemaining();
        return;
    }
    finished_ = true;
    countdown_->text = rewarded_ ? "Reward earned!" : "";
    close_->object().setActive(true);
    // The path repeats the names given in build(); if they differ, the skip button stays up beside
    // the close button.
    if (Object* skip = object().find("backdrop/skip")) skip->setActive(false);
    if (auto ad = ad_.lock()) ad->countdownFinished();
}

// Serves both buttons. A skip gets here before countdownFinished() has run, which is why it earns
// nothing.
void AdCard::close() {
    if (auto ad = ad_.lock()) ad->cardClosed();
    object().destroy();
}

}  // namespace engine
