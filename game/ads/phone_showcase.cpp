/*
 * Builds a grid of buttons from a table that pairs each label with an action, then starts the ad
 * service and requests a rewarded video. A press goes through one shared listener, which logs the
 * label and calls the table's action with the live showcase. The actions call the host and ad
 * façades directly, except the spinner, which runs as a coroutine on the showcase.
 */
#include "game/ads/phone_showcase.h"

#include <functional>
#include <string>
#include <vector>

#include "engine/core/context.h"
#include "engine/core/object.h"
#include "engine/core/weak_call.h"
#include "engine/services/overlay_ui.h"
#include "engine/ui/button.h"
#include "game/ads/ads_manager.h"
#include "game/ads/in_app_review.h"
#include "game/host/zuno_user.h"
#include "game/host/zuno_utils.h"

namespace town {

namespace {

// The action receives the showcase as an argument, so table entries need not capture it when they
// are built.
struct Entry {
    const char* label;
    std::function<void(PhoneShowcase&)> press;
};

}  // namespace

void PhoneShowcase::start() {
    const std::vector<Entry> entries = {
        {"Alert",
         [](PhoneShowcase& s) {
             ZunoUtils::ShowAlert(
                 "Hello", "A native alert with three buttons.", {"One", "Two", "Three"},
                 [&s](int index) {
                     s.context().log().info("Alert closed with " + std::to_string(index));
                 });
         }},
        {"Toast", [](PhoneShowcase&) { ZunoUtils::ShowToast("A short toast", false); }},
        {"Long toast",
         [](PhoneShowcase&) { ZunoUtils::ShowToast("A long toast stays a little longer", true); }},
        {"Spinner", [](PhoneShowcase& s) { s.startCoroutine(s.spinForAWhile()); }},
        {"Rate prompt", [](PhoneShowcase&) { ZunoUtils::ShowRateAlert({}); }},
        {"Update prompt", [](PhoneShowcase&) { ZunoUtils::ShowUpdateHint(); }},
        {"User centre", [](PhoneShowcase&) { ZunoUser::ShowUC(); }},
        {"Privacy", [](PhoneShowcase&) { ZunoUser::ShowPrivacy(); }},
        {"Agreement", [](PhoneShowcase&) { ZunoUser::ShowProtocol(); }},
        {"Parent settings", [](PhoneShowcase&) { ZunoUser::ShowFirstParentSetting(); }},
        {"Parent check",
         [](PhoneShowcase& s) {
             ZunoUser::ShowParentVerify([&s] { s.context().log().info("Parent check passed"); });
         }},
        {"Store review", [](PhoneShowcase&) { InAppReview::Instance().Review(); }},
        {"Interstitial",
         [](PhoneShowcase& s) {
             AdsManager::Main().ShowInterstitial(
                 [&s] { s.context().log().info("Interstitial continuation"); });
         }},
        {"Rewarded video",
         [](PhoneShowcase& s) {
             AdsManager::Main().ShowWatchVideo([&s] { s.context().log().info("Reward earned"); });
         }},
        {"Banner", [](PhoneShowcase&) { AdsManager::Main().LoadBanner(); }},
    };
    constexpr int kColumns = 3;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // Columns run -1, 0, 1 around the centre and rows grow downwards. Entry 4 has column 0 and
        // row 1, so its offset is (0, -290); entry 14 has column 1 and row 4, giving (580, -770).
        const float column = static_cast<float>(i % kColumns) - 1;
        const float row = static_cast<float>(i / kColumns);
        engine::Button& button = engine::overlay::button(
            object(), entries[i].label, entries[i].label, 40, engine::Color{0.18f, 0.45f, 0.75f, 1},
            engine::overlay::at({0.5f, 1}, {520, 120}, {column * 580, -130 - row * 160}));
        // The listener copies the action and the label because the table is local to start and is
        // gone by the time a button is pressed.
        button.onClick.addListener(engine::weakCall(
            *this, [press = entries[i].press,
                    label = std::string(entries[i].label)](PhoneShowcase& showcase) {
                showcase.context().log().info("Showcase: " + label);
                press(showcase);
            }));
    }
    // The ads start as the intro's consent step would start them.
    AdsManager::Main().InitAdmob();
    // The ids are assigned before LoadRewardVideo is called, so the request is made with the
    // showcase id in place.
    AdsManager::Main().videoID = "showcase-video";
    AdsManager::Main().bannerID = "showcase-banner";
    AdsManager::Main().LoadRewardVideo();
}

engine::Coroutine PhoneShowcase::spinForAWhile() {
    ZunoUtils::ShowLoading();
    // Suspends this routine while frames go on, so the spinner stays up between the show and the
    // hide.
    co_await engine::waitSeconds(kSpinnerSeconds);
    ZunoUtils::HideLoading();
}

}  // namespace town
