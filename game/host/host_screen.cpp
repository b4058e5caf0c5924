/*
 * Draws alerts, toasts, a spinner, pages and a parent check as panels under one canvas object and
 * turns button presses into callbacks. The show methods build a layer from the overlay helpers and
 * then pass it to layerOnTop() for stacking. Toast and spinner are kept in handles, which update()
 * uses to count the toast down and to turn the spinner. Alerts, pages and parent checks are not
 * stored: their own buttons destroy them.
 */
#include "game/host/host_screen.h"

#include <algorithm>
#include <cmath>

#include "engine/core/context.h"
#include "engine/core/object.h"
#include "engine/core/weak_call.h"
#include "engine/services/overlay_ui.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace town {

namespace {

using engine::Color;
using engine::TextAnchor;
namespace overlay = engine::overlay;

constexpr Color kDim{0, 0, 0, 0.45f};
constexpr Color kDialog{0.98f, 0.98f, 0.98f, 1};
constexpr Color kInk{0.13f, 0.13f, 0.13f, 1};
constexpr Color kAccent{0.0f, 0.47f, 0.84f, 1};
constexpr Color kToast{0.2f, 0.2f, 0.2f, 0.92f};
// Serves as the number of dots and as the spinner's speed in dots per second, so one turn takes a
// second whatever the value.
constexpr int kSpinnerDots = 8;

const char* pageTitle(HostScreen::Page page) {
    switch (page) {
        case HostScreen::Page::UserCentre:
            return "User centre";
        case HostScreen::Page::Privacy:
            return "Privacy policy";
        case HostScreen::Page::Agreement:
            return "User agreement";
        case HostScreen::Page::FirstSetting:
            return "Parent settings";
    }
    // Reached only by a value outside the enum; a new page needs its own case here and in
    // pageBody().
    return "";
}

const char* pageBody(HostScreen::Page page) {
    switch (page) {
        case HostScreen::Page::UserCentre:
            return "Your family account keeps your settings on every device.";
        case HostScreen::Page::Privacy:
            return "We collect only what the app needs to work: no names, no photos, no location. "
                   "Play statistics stay anonymous and are never sold.";
        case HostScreen::Page::Agreement:
            return "This app is made for children and used with a grown-up's consent. "
                   "Purchases and outside links are behind the parent check.";
        case HostScreen::Page::FirstSetting:
            return "Choose how long your child may play each day. You can change this later in the "
                   "user centre.";
    }
    return "";
}

}  // namespace

// The canvas is found again by its root name and component, so no pointer to it is kept between
// calls. A root of that name without a HostScreen is passed over.
HostScreen& HostScreen::of(engine::Context& context) {
    for (engine::Object* root : context.scenes().roots()) {
        if (root->name() != "AndroidHost") continue;
        if (auto* screen = root->getComponent<HostScreen>()) return *screen;
    }
    engine::Object& root = overlay::canvas(context, "AndroidHost", overlay::kServiceOrder + 200);
    return root.addComponent<HostScreen>();
}

// A new layer goes on top of the others, under a toast that is showing:
// toasts stay readable over whatever comes up while they last.
void HostScreen::layerOnTop(engine::Object& layer) {
    // The order matters: the layer goes last first, then the toast is moved behind it in the list
    // and so drawn over it. When the layer is the toast itself, the second step changes nothing.
    layer.setAsLastSibling();
    if (engine::Object* toast = toast_.get()) toast->setAsLastSibling();
}

void HostScreen::showAlert(const std::string& title, const std::string& message,
                           const std::vector<std::string>& buttons, Press onPress) {
    engine::Object& alert = overlay::panel(object(), "alert", kDim, overlay::fill());
    engine::Object& dialog =
        overlay::panel(alert, "dialog", kDialog, overlay::at({0.5f, 0.5f}, {1000, 520}));
    overlay::label(dialog, "title", title, 46, overlay::at({0.5f, 1}, {900, 90}, {0, -70}),
                   TextAnchor::MiddleLeft, kInk)
        .fontStyle = engine::FontStyle::Bold;
    overlay::label(dialog, "message", message, 36, overlay::at({0.5f, 0.5f}, {900, 240}, {0, 10}),
                   TextAnchor::UpperLeft, kInk);
    const float width = 280;
    // Offsets count from the middle of the 1000 wide dialog: its right edge is at 500, less a
    // margin of 40.
    const float right = 500 - 40;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        // Buttons sit in a row at the bottom right, the first one leftmost.
        const float x =
            right - width / 2 - static_cast<float>(buttons.size() - 1 - i) * (width + 20);
        // With two buttons, x is 460 - 140 - 300 = 20 for the first and 460 - 140 = 320 for the
        // second. More buttons push the first ones further left.
        engine::Button& button =
            overlay::button(dialog, "button" + std::to_string(i), buttons[i], 36, kAccent,
                            overlay::at({0.5f, 0}, {width, 100}, {x, 70}));
        const int index = static_cast<int>(i);
        button.onClick.addListener(engine::weakCall(alert, [onPress, index](engine::Object& shown) {
            // A destroyed alert can still get a press until it is really gone; this check lets
            // `onPress` run at most once per alert.
            if (shown.isDestroyPending()) return;
            // Closed before the callback runs, so that `onPress` may open another alert, as the
            // consent question does when declined.
            shown.destroy();
            if (onPress) onPress(index);
        }));
    }
    layerOnTop(alert);
}

void HostScreen::showToast(const std::string& message, bool isLong) {
    // One toast at a time: a new one replaces the old at once instead of waiting for its time to
    // end.
    if (engine::Object* old = toast_.get()) old->destroy();
    engine::Object& toast = overlay::panel(object(), "toast", kToast,
                                           overlay::at({0.5f, 0}, {1100, 110}, {0, 170}), false);
    overlay::label(toast, "text", message, 38, overlay::fill(12));
    // Set before layerOnTop(), which raises whatever `toast_` refers to.
    toast_ = toast.handle();
    toastLeft_ = isLong ? kLongToastSeconds : kShortToastSeconds;
    layerOnTop(toast);
}

void HostScreen::showSpinner() {
    // Calls are not counted: a second showSpinner() does nothing, and a single hideSpinner() ends
    // them all.
    if (spinner_) return;
    engine::Object& spinner = overlay::panel(object(), "loading", kDim, overlay::fill());
    engine::Object& ring = overlay::panel(spinner, "ring", Color{0, 0, 0, 0},
                                          overlay::at({0.5f, 0.5f}, {220, 220}), false);
    for (int i = 0; i < kSpinnerDots; ++i) {
        // Spreads the dots evenly on a circle of radius 90: dot 2 of 8 is a quarter turn on, at
        // about (0, 90). update() finds the dots by the names given here.
        const float angle = static_cast<float>(i) * 6.2831853f / kSpinnerDots;
        overlay::panel(
            ring, "dot" + std::to_string(i), Color{1, 1, 1, 1},
            overlay::at({0.5f, 0.5f}, {34, 34}, {90 * std::cos(angle), 90 * std::sin(angle)}),
            false);
    }
    overlay::label(spinner, "text", "Loading…", 40,
                   overlay::at({0.5f, 0.5f}, {600, 80}, {0, -180}));
    spinner_ = spinner.handle();
    layerOnTop(spinner);
}

void HostScreen::hideSpinner() {
    if (engine::Object* spinner = spinner_.get()) spinner->destroy();
    // Cleared at once, so spinnerShown() is false and a new spinner can be built even while the
    // old one awaits its destruction.
    spinner_ = {};
}

bool HostScreen::spinnerShown() const { return static_cast<bool>(spinner_); }

void HostScreen::showPage(Page page, std::function<bool()> signedIn,
                          std::function<void()> toggleSignIn) {
    engine::Object& layer = overlay::panel(object(), "page", kDialog, overlay::fill());
    buildPage(layer, page, std::move(signedIn), std::move(toggleSignIn));
    layerOnTop(layer);
}

void HostScreen::buildPage(engine::Object& page, Page which, std::function<bool()> signedIn,
                           std::function<void()> toggleSignIn) {
    // Starts from a full-size layout and lifts the lower anchor to the top edge, which turns the
    // 150 in `sizeDelta` into the bar's height.
    engine::Object& bar = overlay::panel(page, "bar", kAccent, [] {
        engine::RectLayout layout = overlay::fill();
        layout.anchorMin = {0, 1};
        layout.pivot = {0.5f, 1};
        layout.sizeDelta = {0, 150};
        return layout;
    }());
    overlay::label(bar, "title", pageTitle(which), 56, overlay::fill(20)).fontStyle =
        engine::FontStyle::Bold;
    overlay::label(page, "body", pageBody(which), 40, overlay::at({0.5f, 0.6f}, {1500, 300}),
                   TextAnchor::UpperCenter, kInk);
    engine::Button& close = overlay::button(page, "close", "Close", 44, kAccent,
                                            overlay::at({0.5f, 0}, {420, 130}, {0, 140}));
    close.onClick.addListener(engine::weakCall(page, &engine::Object::destroy));
    // Only the user centre has the account part; for the other pages, or without `signedIn`, both
    // callbacks are dropped here.
    if (which != Page::UserCentre || !signedIn) return;
    engine::Text& status =
        overlay::label(page, "status", "", 40, overlay::at({0.5f, 0.42f}, {1200, 80}),
                       TextAnchor::MiddleCenter, kInk);
    engine::Button& account = overlay::button(page, "account", "", 40, Color{0.2f, 0.6f, 0.3f, 1},
                                              overlay::at({0.5f, 0.3f}, {420, 120}));
    engine::Text* accountLabel = account.object().find("label")->getComponent<engine::Text>();
    // Holds references to two texts of this page. The button whose listener keeps this lambda
    // belongs to the same page.
    auto refresh = [&status, accountLabel, signedIn] {
        const bool in = signedIn();
        status.text = in ? "Signed in as Family" : "Not signed in";
        accountLabel->text = in ? "Sign out" : "Sign in";
    };
    // Both texts were created empty and get their first wording here.
    refresh();
    account.onClick.addListener([refresh, toggleSignIn] {
        // The state is read again after the toggle, so the texts show what `signedIn` reports and
        // not an assumed change.
        if (toggleSignIn) toggleSignIn();
        refresh();
    });
}

void HostScreen::showParentCheck(std::function<void()> onPassed) {
    std::uniform_int_distribution<int> digit(3, 9);
    const int a = digit(questions_);
    const int b = digit(questions_);
    const int answer = a * b;
    // For 7 × 6 the choices are 42, 49 and 36. Both factors are at least 3, so the three values
    // always differ and stay positive.
    std::vector<int> choices{answer, answer + a, answer - b};
    std::shuffle(choices.begin(), choices.end(), questions_);

    engine::Object& gate = overlay::panel(object(), "parentcheck", kDim, overlay::fill());
    engine::Object& dialog =
        overlay::panel(gate, "dialog", kDialog, overlay::at({0.5f, 0.5f}, {1000, 560}));
    overlay::label(dialog, "title", "For grown-ups", 46,
                   overlay::at({0.5f, 1}, {900, 90}, {0, -70}), TextAnchor::MiddleCenter, kInk)
        .fontStyle = engine::FontStyle::Bold;
    overlay::label(dialog, "question", std::to_string(a) + " × " + std::to_string(b) + " = ?", 60,
                   overlay::at({0.5f, 0.6f}, {900, 120}), TextAnchor::MiddleCenter, kInk);
    for (std::size_t i = 0; i < choices.size(); ++i) {
        const int value = choices[i];
        // Three answers stand at x = -300, 0 and 300; the formula centres the row for exactly
        // three.
        engine::Button& button = overlay::button(
            dialog, "answer" + std::to_string(i), std::to_string(value), 48, kAccent,
            overlay::at({0.5f, 0}, {240, 120}, {(static_cast<float>(i) - 1) * 300, 110}));
        button.onClick.addListener(
            engine::weakCall(gate, [value, answer, onPassed](engine::Object& shown) {
                if (shown.isDestroyPending()) return;
                // Any answer closes the check, so a wrong one cannot be followed by another try on
                // the same question. The caller hears of the right answer only.
                shown.destroy();
                if (value == answer && onPassed) onPassed();
            }));
    }
    engine::Button& cancel = overlay::button(dialog, "cancel", "×", 40, Color{0.5f, 0.5f, 0.5f, 1},
                                             overlay::at({1, 1}, {90, 90}, {-60, -60}));
    // Cancelling closes the check without calling `onPassed`.
    cancel.onClick.addListener(engine::weakCall(gate, &engine::Object::destroy));
    layerOnTop(gate);
}

void HostScreen::update() {
    // Unscaled time keeps toasts and the spinner going while the game's own time is slowed or
    // paused.
    const double dt = context().clock().unscaledDeltaTime();
    if (engine::Object* toast = toast_.get()) {
        toastLeft_ -= dt;
        if (toastLeft_ <= 0) {
            toast->destroy();
            toast_ = {};
        }
    }
    if (engine::Object* spinner = spinner_.get()) {
        // The angle is measured in dots, not radians, and wraps to stay below 8.
        spinnerAngle_ = std::fmod(spinnerAngle_ + dt * kSpinnerDots, kSpinnerDots);
        engine::Object* ring = spinner->find("ring");
        for (int i = 0; ring && i < kSpinnerDots; ++i) {
            // The dots fade behind a bright one that goes round.
            const double behind = std::fmod(spinnerAngle_ - i + kSpinnerDots, kSpinnerDots);
            // `behind` is how many dots this one trails the bright one; adding 8 before the wrap
            // keeps it from going negative. At angle 1, dot 1 gives 0 and alpha 1, dot 7 gives 2
            // and alpha 0.8, and dot 2 gives 7 and alpha 0.3.
            if (auto* dot = ring->find("dot" + std::to_string(i))->getComponent<engine::Image>())
                dot->color.a = static_cast<float>(1.0 - 0.8 * behind / kSpinnerDots);
        }
    }
}

}  // namespace town
