#pragma once
// The simulated Android host: in-process stand-ins of every host class the
// game reaches through the Java bridge, defined in the bridge by their Java
// names, with threads of their own:
//
//   com.tinytown.player.GamePlayer            "currentActivity"() → the activity
//   com.zunoland.plexa.android.ZunoUtils      alerts, toasts, spinner, Huawei market
//   com.vornlabs.qmod.VornAppManager          user centre and pages, parent check,
//                                             the consent alert at first start
//   com.vornlabs.analytics.VornAnalyticsManager  events as JSON lines in the data folder
//   com.zunoland.plexa.admobext.AdmobExt      splash and app-open ads
//
// What the host shows is drawn by HostScreen on the main thread, where the
// game's calls arrive. Everything the host calls back (alert closes, parent
// checks passed, ad events) it calls on one of its own threads, as a phone
// does. Errors a callback raises on a host thread are written to the log on
// the main thread's next frame.
//
// The consent alert shows on the first start only: agreeing is recorded in
// the data folder ("host-consent.txt"); declining explains why and asks
// again.

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/bridge/task_thread.h"
#include "engine/bridge/thread_mailbox.h"

namespace engine {
class Context;
}

namespace town {

struct AndroidHostSettings {
    std::filesystem::path dataFolder;
    double adLatencySeconds = 0.5;
    double adFillRate = 1;
    bool adFailure = false;
    double openAdSeconds = 3;  // how long an app-open or splash ad stays
    std::uint32_t seed = 1;
};

class AndroidHost {
  public:
    static constexpr const char* kAnalyticsFile = "host-analytics.jsonl";
    static constexpr const char* kConsentFile = "host-consent.txt";

    AndroidHost(engine::Context& context, AndroidHostSettings settings);
    ~AndroidHost();
    AndroidHost(const AndroidHost&) = delete;
    AndroidHost& operator=(const AndroidHost&) = delete;

    // Defines the host classes in the context's bridge and keeps the host in the context.
    static AndroidHost& install(engine::Context& context, AndroidHostSettings settings);
    static AndroidHost* of(engine::Context& context);

    // The app's state as the host sees it (kept up to date by the app's pause and resume).
    struct AppState {
        std::atomic<bool> background{false};
        std::atomic<bool> fromBackground{false};
        std::atomic<bool> signedIn{false};
    };
    AppState& appState() { return *appState_; }

    // Waits until every host thread has run what it was given so far.
    void waitIdle();
    // Main thread: writes the host threads' errors to the log.
    void reportErrors();

    engine::TaskThread& uiThread() { return ui_; }
    engine::TaskThread& analyticsThread() { return analytics_; }
    engine::TaskThread& adsThread() { return ads_; }
    const AndroidHostSettings& settings() const { return settings_; }

  private:
    void defineClasses();

    engine::Context& context_;
    AndroidHostSettings settings_;
    std::shared_ptr<AppState> appState_ = std::make_shared<AppState>();
    std::shared_ptr<engine::ThreadMailbox<std::string>> errors_ =
        std::make_shared<engine::ThreadMailbox<std::string>>();
    engine::TaskThread ui_;
    engine::TaskThread analytics_;
    engine::TaskThread ads_;
};

}  // namespace town
