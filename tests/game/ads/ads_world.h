#pragma once
// A phone (or desktop) run with the mobile-ads and review services
// answering at once and one-second ad cards, the build's ad units set, and
// helpers to run frames, find the ad card's buttons and count log lines.

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/audio/audio_listener.h"
#include "engine/core/context.h"
#include "engine/core/object.h"
#include "engine/platform/app_info.h"
#include "engine/services/install.h"
#include "engine/ui/button.h"
#include "game/ads/ads_manager.h"
#include "game/host/build_settings.h"

namespace town::testing {

struct AdsWorld {
    static constexpr double kFrame = 1.0 / 60.0;

    engine::Context context;
    engine::MobileAds* ads = nullptr;

    explicit AdsWorld(engine::DeviceProfile device, double fillRate = 1,
                      engine::ReviewSettings review = {
                          .latencySeconds = 0,
                          .requestError = engine::ReviewErrorCode::NoError,
                          .launchError = engine::ReviewErrorCode::NoError,
                          .sheetQuota = 1}) {
        context.log().setEchoToStderr(false);
        context.setSingle(std::make_shared<engine::AppInfo>(device, engine::SystemLanguage::English,
                                                            "test", "/tmp"));
        engine::ServiceSettings settings;
        settings.ads.latencySeconds = 0;
        settings.ads.fillRate = fillRate;
        settings.ads.countdownSeconds = 1;
        settings.review = review;
        engine::services::install(context, settings);
        ads = engine::MobileAds::of(context);
        BuildSettings& build = BuildSettings::of(context);
        build.android = {"", "android-interstitial", "android-video", "android-splash",
                         "android-open"};
        build.iphone = {"", "ios-interstitial", "ios-video", "ios-splash", "ios-splash"};
        AdsManager::Main();
        frames(1);
    }

    // Starts the service and lets the first loads answer.
    void initAds() {
        AdsManager::Main().InitAdmob();
        settle();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) context.runFrame(kFrame);
    }
    // The services have answered, and the frame that hears their answers has run.
    void settle() {
        ads->waitIdle();
        engine::ReviewService::of(context)->waitIdle();
        frames(1);
    }
    // Runs one frame in whose UI event stage `request` runs, as a tap would.
    void during(std::function<void()> request) {
        auto& hooks = context.hooks().uiEvents;
        hooks.push_back(std::move(request));
        context.runFrame(kFrame);
        hooks.pop_back();
    }
    engine::Button* cardButton(const char* name) {
        engine::Object* card = context.scenes().find("AdCard");
        engine::Object* button = card ? card->find(std::string("backdrop/") + name) : nullptr;
        return button && button->activeInHierarchy() ? button->getComponent<engine::Button>()
                                                     : nullptr;
    }
    bool cardShown() { return context.scenes().find("AdCard") != nullptr; }
    float volume() { return engine::AudioListener::volume(); }
    int logged(const std::string& text) {
        int count = 0;
        for (const auto& line : context.log().recent()) count += line.text == text;
        return count;
    }
};

}  // namespace town::testing
