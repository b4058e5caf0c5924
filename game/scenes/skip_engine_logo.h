#pragma once
// SkipEngineLogo: cuts the framework's splash screen short at launch. A
// start-up hook, not a scene behaviour: before the splash would show it
// starts a background task that stops the splash at once, so the intro
// scene opens on the first frame.

namespace engine {
class Context;
class SplashScreen;
}  // namespace engine

namespace town {

class SkipEngineLogo {
  public:
    // Adds BeforeSplashScreen to the context's start-up hooks.
    static void AddStartupHook(engine::Context& context);
    static void BeforeSplashScreen(engine::Context& context);
    // Stops the splash screen; safe on any thread.
    static void AsyncSkip(engine::SplashScreen& splash);
};

}  // namespace town
