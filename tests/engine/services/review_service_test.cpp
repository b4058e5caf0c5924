// The review service: request then launch, the settable error codes, a
// launch without a good request, and a run with no service at all.

#include "engine/services/review_service.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Runs the service until it is idle and then checks that the operation has finished, so callers
// can read its error and result straight after. ASSERT_TRUE leaves only this helper when it fails,
// not the calling test, which would go on with an unfinished operation.
template <class T>
void waitFor(ReviewService& service, const std::shared_ptr<ReviewOperation<T>>& operation) {
    service.waitIdle();
    ASSERT_TRUE(operation->IsDone());
}

TEST(ReviewServiceTest, RequestAndLaunchCompleteWithTheirSetErrors) {
    using E = ReviewErrorCode;
    // The first two fields are the errors put into the settings, the next two are what the
    // operations must report. They differ only in the last row, where the launch is set to succeed
    // and still ends with ErrorLaunchingFlow.
    const struct {
        E request;
        E launch;
        E requestSeen;
        E launchSeen;
        int sheets;
    } cases[] = {
        {.request = E::NoError,
         .launch = E::NoError,
         .requestSeen = E::NoError,
         .launchSeen = E::NoError,
         .sheets = 1},
        {.request = E::NoError,
         .launch = E::ErrorLaunchingFlow,
         .requestSeen = E::NoError,
         .launchSeen = E::ErrorLaunchingFlow,
         .sheets = 0},
        // The launch gets the info of a failed request, which is not good for a launch.
        {.request = E::ErrorRequestingFlow,
         .launch = E::NoError,
         .requestSeen = E::ErrorRequestingFlow,
         .launchSeen = E::ErrorLaunchingFlow,
         .sheets = 0},
    };
    for (const auto& c : cases) {
        // A new service for each row makes sheetsShown() start from nothing, so the expected count
        // belongs to that row alone. The quota of 1 leaves room for the one sheet the first row
        // expects.
        ReviewService service(ReviewSettings{.latencySeconds = 0,
                                             .requestError = c.request,
                                             .launchError = c.launch,
                                             .sheetQuota = 1});
        // Declared after the service it points to, so it is destroyed first.
        ReviewManager manager(&service);
        auto request = manager.RequestReviewFlow();
        waitFor(service, request);
        EXPECT_EQ(request->Error(), c.requestSeen);
        // The result is passed on even when the request failed; the last row depends on this.
        auto launch = manager.LaunchReviewFlow(request->GetResult());
        waitFor(service, launch);
        EXPECT_EQ(launch->Error(), c.launchSeen);
        EXPECT_EQ(service.sheetsShown(), c.sheets);
    }
}

TEST(ReviewServiceTest, TheServiceShowsNoMoreSheetsThanItsQuota) {
    ReviewService service(ReviewSettings{
        .latencySeconds = 0, .requestError = {}, .launchError = {}, .sheetQuota = 1});
    ReviewManager manager(&service);
    // Three rounds against a quota of 1: the launches count up to 3 while the sheets stay at 1,
    // and the caller gets NoError each time, so it cannot tell from the error whether a sheet was
    // shown.
    for (int i = 0; i < 3; ++i) {
        auto request = manager.RequestReviewFlow();
        waitFor(service, request);
        auto launch = manager.LaunchReviewFlow(request->GetResult());
        waitFor(service, launch);
        EXPECT_EQ(launch->Error(), ReviewErrorCode::NoError)
            << "a launch past the quota still succeeds";
    }
    EXPECT_EQ(service.launches(), 3);
    EXPECT_EQ(service.sheetsShown(), 1);
}

TEST(ReviewServiceTest, WithoutAServiceEveryOperationFailsAtOnce) {
    // With no service there is nothing to wait for, so the operations must already be done when
    // the manager returns them.
    ReviewManager manager(nullptr);
    auto request = manager.RequestReviewFlow();
    ASSERT_TRUE(request->IsDone());
    EXPECT_EQ(request->Error(), ReviewErrorCode::StoreNotFound);
    // The info is empty here, yet the expected error is StoreNotFound and not ErrorLaunchingFlow:
    // the absent service is what gets reported.
    EXPECT_EQ(manager.LaunchReviewFlow({})->Error(), ReviewErrorCode::StoreNotFound);
}

TEST(ReviewServiceTest, ErrorCodesAreKnownByName) {
    // Each code goes to its name and back. The list is written by hand, so a new code is covered
    // only once it is added here.
    for (auto code : {ReviewErrorCode::NoError, ReviewErrorCode::StoreNotFound,
                      ReviewErrorCode::ErrorRequestingFlow, ReviewErrorCode::ErrorLaunchingFlow})
        EXPECT_EQ(reviewErrorCodeFromName(reviewErrorCodeName(code)), code);
    EXPECT_FALSE(reviewErrorCodeFromName("Nope"));
}

}  // namespace
}  // namespace engine
