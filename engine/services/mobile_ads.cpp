/*
 * Decides the outcome of ad loads on one service thread after a set delay, and passes every
 * callback through raise(), which picks the thread it runs on. A load goes from decideLoad() to a
 * delayed task, then to raise(), and so to the caller's answer. With main-thread raising on,
 * callbacks wait in a mailbox until raiseMainThreadEvents() empties it.
 */
#include "engine/services/mobile_ads.h"

#include <array>

#include "engine/core/context.h"

namespace engine {

namespace {

constexpr std::array<std::pair<AdErrorCode, const char*>, 4> kErrorNames{{
    {AdErrorCode::NoFill, "NoFill"},
    {AdErrorCode::NetworkError, "NetworkError"},
    {AdErrorCode::InvalidRequest, "InvalidRequest"},
    {AdErrorCode::InternalError, "InternalError"},
}};

const char* errorMessage(AdErrorCode code) {
    switch (code) {
        case AdErrorCode::NoFill:
            return "no ad to show";
        case AdErrorCode::NetworkError:
            return "network error";
        case AdErrorCode::InvalidRequest:
            return "invalid request";
        case AdErrorCode::InternalError:
            return "internal error";
    }
    return "";
}

}  // namespace

const char* adErrorCodeName(AdErrorCode code) {
    for (const auto& [c, name] : kErrorNames)
        if (c == code) return name;
    return "";
}

std::optional<AdErrorCode> adErrorCodeFromName(std::string_view name) {
    for (const auto& [code, n] : kErrorNames)
        if (name == n) return code;
    return std::nullopt;
}

MobileAds::MobileAds(Context& context, AdSettings settings)
    : context_(context), settings_(settings), random_(settings.seed), thread_("mobile-ads") {}

MobileAds::~MobileAds() { thread_.stop(); }

MobileAds* MobileAds::of(Context& context) { return context.findSingle<MobileAds>(); }

void MobileAds::initialize(std::function<void()> done) {
    started_.store(true, std::memory_order_release);
    thread_.postAfter(settings_.latencySeconds, [this, done = std::move(done)] {
        // Set before the callback, so that `done` already sees isInitialized() as true.
        initialized_.store(true, std::memory_order_release);
        if (done) raise(done);
    });
}

void MobileAds::decideLoad(std::string unitId, std::function<void(const LoadOutcome&)> answer) {
    // Read when the load is asked for, not when it is decided: calling initialize() during the
    // latency does not rescue an earlier load.
    const bool started = isStarted();
    thread_.postAfter(settings_.latencySeconds, [this, started, unitId = std::move(unitId),
                                                 answer = std::move(answer)] {
        LoadOutcome outcome{true, {}};
        auto fail = [&outcome](AdErrorCode code, std::string message) {
            outcome = {false, {code, std::move(message)}};
        };
        if (!started) {
            fail(AdErrorCode::InternalError, "the ads service was not initialised");
        } else if (unitId.empty()) {
            fail(AdErrorCode::InvalidRequest, "the ad unit id is empty");
        } else if (settings_.failure) {
            // A forced failure is chosen before the random draw, so it leaves the generator's
            // sequence where it was.
            fail(*settings_.failure, errorMessage(*settings_.failure));
        } else if (std::uniform_real_distribution<double>(0, 1)(random_) >= settings_.fillRate) {
            // Draws lie in [0, 1): a fillRate of 0.25 fills draws below 0.25, 1 fills every load
            // that gets here, and 0 fills none.
            fail(AdErrorCode::NoFill, errorMessage(AdErrorCode::NoFill));
        }
        raise([answer, outcome] { answer(outcome); });
    });
}

void MobileAds::raise(std::function<void()> event) {
    if (!raiseOnMain_.load(std::memory_order_acquire)) {
        // On the service thread the event runs at once, inside the current task; from another
        // thread it is queued, so callers there never run it themselves.
        if (thread_.isCurrent()) {
            event();
        } else {
            thread_.post(std::move(event));
        }
        return;
    }
    mainThreadEvents_.post(std::move(event));
}

void MobileAds::raiseMainThreadEvents() {
    for (auto& event : mainThreadEvents_.takeAll()) event();
}

}  // namespace engine
