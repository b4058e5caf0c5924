#pragma once
// One run of the game: the engine context with every module installed, the
// render backend (a window, or a frame in memory for headless runs), the
// preference store in the data folder, and the frame loop around them.
//
// Launch: the start-up hooks that come before the splash run (the launch
// waits for their background tasks), then the splash shows until its time
// is up or a hook stopped it, then the first scene opens (the one asked
// for, else "Showcase" when the asset folder has it, else an empty scene)
// and the hooks that come after the first scene load run, before any start
// hook of its objects.
//
// Frames: headless runs use a fixed 1/60 s frame, so a run is the same for
// a seed every time; windowed runs measure the real time between frames
// (clamped to 0.1 s) and are paced by vsync, or by sleeping, to about 60
// frames per second. A windowed run pauses the game when the window is
// minimised or loses focus and resumes it when it comes back. While it is
// away the run rests: no frames, no drawing, the sound held, the loop asleep
// in SDL's event wait. The first frame after it comes back runs at once and
// counts one ordinary frame, so the game clock goes on where it stopped.
// --run-in-background keeps frames running instead; headless runs and
// scripted runs never rest (a script's pause only sends the pause).
//
// Quit: the window closing, SIGTERM, SIGINT or the frame limit end the run;
// close() flushes the preference store and waits until it is on disk, and
// writes the window's place, size and fullscreen state to the window
// settings file when the run has one (app/window_settings.h).

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/command_line.h"
#include "engine/core/math.h"

namespace engine {
class AudioDevice;
class Context;
class HeadlessBackend;
class Input;
class PreferenceStore;
class QuitSignals;
class RaiseListener;
class RenderBackend;
class Resources;
class SdlInput;
class SdlWindowEvents;
class WindowBackend;
enum class WindowEvent;
}  // namespace engine

namespace app {

class Application {
  public:
    static constexpr double kFixedFrameSeconds = 1.0 / 60.0;
    static constexpr double kMaxFrameSeconds = 0.1;
    static constexpr const char* kPreferencesFile = "prefs.dat";
    static constexpr const char* kWindowTitle = "Tiny Town";
    // How long a resting run sleeps at most before it looks at the quit
    // signals again.
    static constexpr int kRestWaitMs = 200;

    // Registers the game's components and start-up hooks; runs once the
    // engine is set up, before the first start-up hook.
    using GameSetup = std::function<void(engine::Context&)>;

    explicit Application(AppOptions options, GameSetup gameSetup = {});
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Sets the run up; false, with the reason in `error` (and in the log when
    // there is one), when the run cannot start.
    bool open(std::string& error);
    // After a failed open: another copy runs on the data folder and brought
    // its window to the front, so there is nothing to report.
    bool handedOverToRunningCopy() const { return handedOver_; }

    engine::Context& context() { return *context_; }
    engine::Input& input();
    const AppOptions& options() const { return options_; }
    bool headless() const { return options_.headless; }
    bool touchDevice() const;

    // One frame (a splash frame until the first scene is open); while the
    // run rests, a wait of at most kRestWaitMs for the window instead, and
    // the frame only if the window came back. Returns false, running
    // nothing, once the run has to end.
    bool step();
    // Runs splash frames until the first scene is open; false when the run
    // ended first.
    bool runUntilFirstScene();
    bool firstSceneOpen() const { return firstSceneOpen_; }
    bool quitRequested();
    const std::string& quitReason() const { return quitReason_; }
    std::int64_t framesRun() const { return framesRun_; }

    // Application pause and resume: every behaviour hears it; pausing also
    // releases held input and flushes the preference store, waiting until
    // it is on disk.
    void pause();
    void resume();
    bool paused() const { return paused_; }
    // Paused by the window going away, and so running no frames.
    bool resting() const { return resting_; }

    // What the window reported: close quits, minimising or losing focus
    // pauses, coming back resumes, a new size becomes the screen size.
    void onWindowEvent(engine::WindowEvent event);

    // The window of a windowed run, else null.
    engine::WindowBackend* window() const { return window_; }

    engine::Vec2 screenSize() const;
    bool resize(int width, int height, std::string& error);
    // The frame as last shown, as a PNG file.
    bool screenshot(const std::filesystem::path& file, std::string& error);

    // The quit path: flushes the preference store and waits until it is on
    // disk. Safe to call twice.
    void close();

  private:
    void installNetwork(engine::Context& context);
    void installPhoneServices(std::uint32_t seed);
    bool openRenderBackend(std::string& error);
    engine::Resources* openAssets(std::string& error);
    std::optional<std::string> firstSceneName() const;
    void openFirstScene();
    void pumpWindowEvents();
    void listenForSecondLaunches(const std::filesystem::path& dataFolder);
    bool restsInBackground() const;
    void startRest();
    void endRest();
    engine::AudioDevice* audioDevice() const;
    void updateScreenSize();
    double nextFrameSeconds();
    void paceFrame();
    bool paced() const;
    void flushPreferences();
    void rememberWindow();

    AppOptions options_;
    GameSetup gameSetup_;
    // Declared first: the quit signals are blocked before any thread starts.
    std::unique_ptr<engine::QuitSignals> quitSignals_;
    std::unique_ptr<engine::Context> context_;
    std::unique_ptr<engine::RenderBackend> backend_;
    engine::WindowBackend* window_ = nullptr;           // backend_ when windowed
    engine::HeadlessBackend* headlessFrame_ = nullptr;  // backend_ when headless
    std::unique_ptr<engine::SdlInput> sdlInput_;
    std::unique_ptr<engine::SdlWindowEvents> windowEvents_;
    // A window run that holds the data folder: a second launch's request
    // for the window (engine/platform/running_copy.h).
    std::unique_ptr<engine::RaiseListener> raiseListener_;
    engine::PreferenceStore* prefs_ = nullptr;
    bool handedOver_ = false;
    bool opened_ = false;
    bool closed_ = false;
    bool firstSceneOpen_ = false;
    bool paused_ = false;
    bool resting_ = false;
    bool restJustEnded_ = false;  // the next frame counts one ordinary frame
    double splashElapsed_ = 0;
    std::int64_t framesRun_ = 0;
    std::string quitReason_;
    std::chrono::steady_clock::time_point lastFrame_;
    std::chrono::steady_clock::time_point frameStart_;
};

}  // namespace app
