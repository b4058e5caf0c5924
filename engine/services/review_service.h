#pragma once
// The in-app review service of this build: a working stand-in for a phone
// store's review sheet, with its own thread. A caller asks for a review
// flow (RequestReviewFlow), and with the information it yields launches it
// (LaunchReviewFlow). Each operation completes on the service's thread
// after `latencySeconds`; the caller polls IsDone() (acquire: once it reads
// true, Error() and GetResult() are complete).
//
// The error of every request and every launch can be set, for tests and
// demos. A launch with information that did not come from a successful
// request fails with ErrorLaunchingFlow. As on a phone, the service decides
// by itself whether the sheet shows: at most `sheetQuota` sheets per run,
// and a launch past the quota still succeeds without one.

#include <atomic>
#include <memory>
#include <optional>
#include <string_view>

#include "engine/bridge/task_thread.h"

namespace engine {

class Context;

enum class ReviewErrorCode { NoError, StoreNotFound, ErrorRequestingFlow, ErrorLaunchingFlow };
const char* reviewErrorCodeName(ReviewErrorCode code);
std::optional<ReviewErrorCode> reviewErrorCodeFromName(std::string_view name);

struct ReviewSettings {
    double latencySeconds = 0.3;
    ReviewErrorCode requestError = ReviewErrorCode::NoError;
    ReviewErrorCode launchError = ReviewErrorCode::NoError;
    int sheetQuota = 1;
};

struct ReviewInfo {
    bool valid = false;
};

template <class T>
class ReviewOperation {
  public:
    bool IsDone() const { return done_.load(std::memory_order_acquire); }
    ReviewErrorCode Error() const { return error_; }
    const T& GetResult() const { return result_; }

    // Service thread: fills in the outcome, then publishes it.
    void complete(ReviewErrorCode error, T result) {
        error_ = error;
        result_ = std::move(result);
        done_.store(true, std::memory_order_release);
    }

  private:
    std::atomic<bool> done_{false};
    ReviewErrorCode error_ = ReviewErrorCode::NoError;
    T result_{};
};

// A launch has no result.
struct ReviewLaunched {};

class ReviewService {
  public:
    explicit ReviewService(ReviewSettings settings) : settings_(settings), thread_("review") {}
    ~ReviewService() { thread_.stop(); }

    static ReviewService* of(Context& context);

    std::shared_ptr<ReviewOperation<ReviewInfo>> requestFlow();
    std::shared_ptr<ReviewOperation<ReviewLaunched>> launchFlow(const ReviewInfo& info);

    int requests() const { return requests_.load(); }
    int launches() const { return launches_.load(); }
    int sheetsShown() const { return sheetsShown_.load(); }
    void waitIdle() { thread_.waitIdle(); }

  private:
    ReviewSettings settings_;
    std::atomic<int> requests_{0};
    std::atomic<int> launches_{0};
    std::atomic<int> sheetsShown_{0};
    TaskThread thread_;
};

// The game's handle on the service, as a phone's review library gives it.
class ReviewManager {
  public:
    explicit ReviewManager(ReviewService* service) : service_(service) {}

    std::shared_ptr<ReviewOperation<ReviewInfo>> RequestReviewFlow();
    std::shared_ptr<ReviewOperation<ReviewLaunched>> LaunchReviewFlow(const ReviewInfo& info);

  private:
    ReviewService* service_;  // none: every operation fails at once with StoreNotFound
};

}  // namespace engine
