/*
 * Runs review requests and launches as delayed tasks that fill in a shared operation, which the
 * caller polls. ReviewManager forwards to the service, or hands back an operation that has already
 * failed when it has none. The task and the caller both hold the operation, so a caller may drop
 * its copy before the answer comes.
 */
#include "engine/services/review_service.h"

#include <array>
#include <utility>

#include "engine/core/context.h"

namespace engine {

namespace {

constexpr std::array<std::pair<ReviewErrorCode, const char*>, 4> kNames{{
    {ReviewErrorCode::NoError, "NoError"},
    {ReviewErrorCode::StoreNotFound, "StoreNotFound"},
    {ReviewErrorCode::ErrorRequestingFlow, "ErrorRequestingFlow"},
    {ReviewErrorCode::ErrorLaunchingFlow, "ErrorLaunchingFlow"},
}};

// Completes the operation before returning it, so the first IsDone() already reads true and no
// thread is involved.
template <class T>
std::shared_ptr<ReviewOperation<T>> failedAtOnce(ReviewErrorCode error) {
    auto operation = std::make_shared<ReviewOperation<T>>();
    operation->complete(error, T{});
    return operation;
}

}  // namespace

const char* reviewErrorCodeName(ReviewErrorCode code) {
    for (const auto& [c, name] : kNames)
        if (c == code) return name;
    return "";
}

std::optional<ReviewErrorCode> reviewErrorCodeFromName(std::string_view name) {
    for (const auto& [code, n] : kNames)
        if (name == n) return code;
    return std::nullopt;
}

ReviewService* ReviewService::of(Context& context) { return context.findSingle<ReviewService>(); }

std::shared_ptr<ReviewOperation<ReviewInfo>> ReviewService::requestFlow() {
    auto operation = std::make_shared<ReviewOperation<ReviewInfo>>();
    // Counted when asked for, so requests that later fail are included.
    ++requests_;
    thread_.postAfter(settings_.latencySeconds, [this, operation] {
        const ReviewErrorCode error = settings_.requestError;
        operation->complete(error, ReviewInfo{error == ReviewErrorCode::NoError});
    });
    return operation;
}

std::shared_ptr<ReviewOperation<ReviewLaunched>> ReviewService::launchFlow(const ReviewInfo& info) {
    auto operation = std::make_shared<ReviewOperation<ReviewLaunched>>();
    ++launches_;
    // Copied now because the task runs after the latency, when the caller's `info` may no longer
    // exist.
    const bool valid = info.valid;
    thread_.postAfter(settings_.latencySeconds, [this, operation, valid] {
        // Invalid information takes precedence over the configured launch error.
        ReviewErrorCode error = valid ? settings_.launchError : ReviewErrorCode::ErrorLaunchingFlow;
        // Only these tasks change the count, one after another on the service thread, so the check
        // and the increment cannot interleave. With a quota of 1, two good launches both succeed
        // and the count stays at 1.
        if (error == ReviewErrorCode::NoError && sheetsShown_.load() < settings_.sheetQuota)
            ++sheetsShown_;
        operation->complete(error, ReviewLaunched{});
    });
    return operation;
}

std::shared_ptr<ReviewOperation<ReviewInfo>> ReviewManager::RequestReviewFlow() {
    if (!service_) return failedAtOnce<ReviewInfo>(ReviewErrorCode::StoreNotFound);
    return service_->requestFlow();
}

std::shared_ptr<ReviewOperation<ReviewLaunched>> ReviewManager::LaunchReviewFlow(
    const ReviewInfo& info) {
    if (!service_) return failedAtOnce<ReviewLaunched>(ReviewErrorCode::StoreNotFound);
    return service_->launchFlow(info);
}

}  // namespace engine
