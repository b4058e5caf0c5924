#pragma once
// Start-up hooks: code that runs once per process at fixed moments of the
// launch, registered before the launch begins.
//   beforeSplash         before the splash screen would show (the splash can
//                        be stopped from here, also from a background task);
//   afterFirstSceneLoad  after the first scene's objects exist, before any
//                        of their start hooks runs.
// Background tasks started from a hook run on their own threads; the launch
// waits for them to finish before its first frame, so what they do is in
// place, the same way in every run, when the frames begin.

#include <functional>
#include <thread>
#include <vector>

namespace engine {

class Context;

class StartupHooks {
  public:
    using Hook = std::function<void(Context&)>;

    StartupHooks() = default;
    ~StartupHooks();
    StartupHooks(const StartupHooks&) = delete;
    StartupHooks& operator=(const StartupHooks&) = delete;

    void addBeforeSplash(Hook hook) { beforeSplash_.push_back(std::move(hook)); }
    void addAfterFirstSceneLoad(Hook hook) { afterFirstSceneLoad_.push_back(std::move(hook)); }

    // Each runs its hooks, in registration order, the first time it is called.
    void runBeforeSplash(Context& context);
    void runAfterFirstSceneLoad(Context& context);

    void runInBackground(std::function<void()> task);
    void waitForBackgroundTasks();

  private:
    static void runOnce(std::vector<Hook>& hooks, bool& ran, Context& context);

    std::vector<Hook> beforeSplash_;
    std::vector<Hook> afterFirstSceneLoad_;
    bool ranBeforeSplash_ = false;
    bool ranAfterFirstSceneLoad_ = false;
    std::vector<std::thread> tasks_;
};

}  // namespace engine
