/*
 * Runs each hook list at most once, on the calling thread, and holds background tasks as threads
 * until they are joined, at the latest on destruction.
 */
#include "engine/platform/startup_hooks.h"

#include <utility>

namespace engine {

StartupHooks::~StartupHooks() { waitForBackgroundTasks(); }

void StartupHooks::runOnce(std::vector<Hook>& hooks, bool& ran, Context& context) {
    if (ran) return;
    // Set first, so a hook that calls back in does not start the list again.
    ran = true;
    // Index loop: a hook may register further hooks of the same moment.
    for (std::size_t i = 0; i < hooks.size(); ++i) {
        // Copied because a registration made by the hook can reallocate the vector and destroy the
        // callable while it runs.
        Hook hook = hooks[i];
        hook(context);
    }
}

void StartupHooks::runBeforeSplash(Context& context) {
    runOnce(beforeSplash_, ranBeforeSplash_, context);
}

void StartupHooks::runAfterFirstSceneLoad(Context& context) {
    runOnce(afterFirstSceneLoad_, ranAfterFirstSceneLoad_, context);
}

void StartupHooks::runInBackground(std::function<void()> task) {
    tasks_.emplace_back(std::move(task));
}

void StartupHooks::waitForBackgroundTasks() {
    for (auto& task : std::exchange(tasks_, {})) task.join();
}

}  // namespace engine
