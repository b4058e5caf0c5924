#pragma once
// The mobile-ads service of this build: a working stand-in for a phone's
// ad network SDK, with its own thread. It serves three kinds of units:
// interstitials and rewarded ads (full-screen cards, full_screen_ad.h) and
// banners (banner_view.h).
//
//   initialize(done)  starts the service; `done` runs once it is up
//   load              a unit asks for an ad; after `latencySeconds` the
//                     service answers with loaded, or failed with an
//                     AdError: NoFill for the share of loads beyond
//                     `fillRate`, `failure` for every load when that is set,
//                     InvalidRequest for an empty unit id, InternalError
//                     when the service was never started
//   show              a loaded full-screen ad covers the game with a card
//                     that says it is an advertisement and counts down;
//                     its close button ends it: closed (and for a rewarded
//                     ad whose countdown ran out, first the reward)
//
// Events are raised on the service's thread, as a phone's SDK does; after
// setRaiseEventsOnMainThread(true) they are handed to the main thread and
// raised at the start of its next frame instead. Loads are decided by the
// service's own random generator (seeded from the settings), so a run with
// the same settings and seed fills the same loads.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>

#include "engine/bridge/task_thread.h"
#include "engine/bridge/thread_mailbox.h"

namespace engine {

class Context;

enum class AdErrorCode { NoFill, NetworkError, InvalidRequest, InternalError };
const char* adErrorCodeName(AdErrorCode code);
std::optional<AdErrorCode> adErrorCodeFromName(std::string_view name);

struct AdError {
    AdErrorCode code;
    std::string message;
};

struct AdSettings {
    double latencySeconds = 0.5;
    double fillRate = 1.0;               // 0..1
    std::optional<AdErrorCode> failure;  // every load fails with this code
    double countdownSeconds = 5;         // of a full-screen card
    std::uint32_t seed = 1;
};

// A plain ad request (the service takes no targeting here).
struct AdRequest {};

class MobileAds {
  public:
    MobileAds(Context& context, AdSettings settings);
    ~MobileAds();
    MobileAds(const MobileAds&) = delete;
    MobileAds& operator=(const MobileAds&) = delete;

    // The context's service, or nullptr when the run has none.
    static MobileAds* of(Context& context);

    void initialize(std::function<void()> done);
    bool isStarted() const { return started_.load(std::memory_order_acquire); }
    bool isInitialized() const { return initialized_.load(std::memory_order_acquire); }
    void setRaiseEventsOnMainThread(bool onMain) {
        raiseOnMain_.store(onMain, std::memory_order_release);
    }
    const AdSettings& settings() const { return settings_; }
    Context& context() const { return context_; }

    // Service side, used by the ad objects.
    struct LoadOutcome {
        bool filled;
        AdError error;
    };
    // Decides a load for `unitId` on the service thread after the latency,
    // then raises `answer` with the outcome.
    void decideLoad(std::string unitId, std::function<void(const LoadOutcome&)> answer);
    // Raises `event` from the service thread (or hands it to the main thread).
    void raise(std::function<void()> event);
    // Raises the events handed to the main thread (at the start of a frame).
    void raiseMainThreadEvents();
    // Waits until the service thread has answered everything asked of it so far.
    void waitIdle() { thread_.waitIdle(); }

  private:
    Context& context_;
    AdSettings settings_;
    std::atomic<bool> started_{false};
    std::atomic<bool> initialized_{false};
    std::atomic<bool> raiseOnMain_{false};
    std::mt19937 random_;  // used on the service thread only
    ThreadMailbox<std::function<void()>> mainThreadEvents_;
    TaskThread thread_;  // last: stopped first, before what its tasks use
};

}  // namespace engine
