#include "game/scenes/skip_engine_logo.h"

#include "engine/core/context.h"
#include "engine/platform/splash_screen.h"
#include "engine/platform/startup_hooks.h"

namespace town {

void SkipEngineLogo::AddStartupHook(engine::Context& context) {
    context.single<engine::StartupHooks>().addBeforeSplash(&SkipEngineLogo::BeforeSplashScreen);
}

void SkipEngineLogo::BeforeSplashScreen(engine::Context& context) {
    // The splash is looked up here, on the main thread; the task only stops it.
    engine::SplashScreen& splash = context.single<engine::SplashScreen>();
    context.single<engine::StartupHooks>().runInBackground([&splash] { AsyncSkip(splash); });
}

void SkipEngineLogo::AsyncSkip(engine::SplashScreen& splash) { splash.stop(); }

}  // namespace town
