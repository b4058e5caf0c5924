/*
 * Drives a two-stage review as a coroutine: each stage starts an operation and polls it once per
 * frame, and the launch needs the request's result.
 */
#include "game/ads/in_app_review.h"

#include "engine/core/context.h"

namespace town {

void InAppReview::Init() { _reviewManager.emplace(engine::ReviewService::of(context())); }

void InAppReview::Review() { startCoroutine(Review_IEnu()); }

engine::Coroutine InAppReview::Review_IEnu() {
    // Review may run before Init, so the manager is made on demand.
    if (!_reviewManager) Init();
    auto request = _reviewManager->RequestReviewFlow();
    while (!request->IsDone()) co_await engine::nextFrame();
    if (request->Error() != engine::ReviewErrorCode::NoError) {
        context().log().info(engine::reviewErrorCodeName(request->Error()));
        co_return;
    }
    // The result is read only after the error check above.
    auto launch = _reviewManager->LaunchReviewFlow(request->GetResult());
    while (!launch->IsDone()) co_await engine::nextFrame();
    if (launch->Error() != engine::ReviewErrorCode::NoError) {
        context().log().info(engine::reviewErrorCodeName(launch->Error()));
    } else {
        context().log().info("InAppReview Success");
    }
}

}  // namespace town
