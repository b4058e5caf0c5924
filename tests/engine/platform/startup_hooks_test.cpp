// Start-up hooks run once per process, in order, and the launch waits for
// their background tasks.

#include "engine/platform/startup_hooks.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/context.h"
#include "engine/platform/splash_screen.h"

namespace engine {
namespace {

// The hooks capture `hooks`, `ran` and `context` by reference, so they write straight into the
// vector checked at the end.
TEST(StartupHooks, EachMomentRunsOnceInRegistrationOrder) {
    Context context;
    StartupHooks hooks;
    std::vector<std::string> ran;
    hooks.addBeforeSplash([&](Context&) { ran.push_back("splash 1"); });
    // The second hook registers a third while the hooks are being run. The expected list has it
    // right after its creator, so a hook added during a run still belongs to that run, and the
    // stored list must cope with growing while it is walked.
    hooks.addBeforeSplash([&](Context&) {
        ran.push_back("splash 2");
        hooks.addBeforeSplash([&](Context&) { ran.push_back("splash 3, added by 2"); });
    });
    hooks.addAfterFirstSceneLoad(
        [&](Context& c) { ran.push_back(&c == &context ? "scene" : "wrong context"); });
    hooks.runBeforeSplash(context);
    hooks.runAfterFirstSceneLoad(context);
    // The repeated calls must add nothing, or `ran` would hold more than four entries.
    hooks.runBeforeSplash(context);
    hooks.runAfterFirstSceneLoad(context);
    EXPECT_EQ(ran,
              (std::vector<std::string>{"splash 1", "splash 2", "splash 3, added by 2", "scene"}));
}

TEST(StartupHooks, BackgroundTaskStoppingTheSplashIsDoneWhenTheWaitReturns) {
    Context context;
    StartupHooks hooks;
    SplashScreen splash;
    hooks.addBeforeSplash([&](Context&) {
        hooks.runInBackground([&] {
            // The 20 ms delay makes it likely that the wait starts before stop() is called, so a
            // wait that returned early would find the splash still running.
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            splash.stop();
        });
    });
    hooks.runBeforeSplash(context);
    hooks.waitForBackgroundTasks();
    EXPECT_TRUE(splash.isStopped());
    EXPECT_FALSE(splash.showsAfter(0));
}

TEST(SplashScreen, ShowsForItsTimeUnlessStopped) {
    SplashScreen splash;
    splash.setSeconds(0.5);
    EXPECT_TRUE(splash.showsAfter(0.49));
    // The end is exclusive: with 0.5 seconds set, 0.49 still shows and 0.5 does not.
    EXPECT_FALSE(splash.showsAfter(0.5));
    splash.stop();
    EXPECT_FALSE(splash.showsAfter(0));
}

}  // namespace
}  // namespace engine
