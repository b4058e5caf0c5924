#include "app/application.h"

#include <unistd.h>

#include <csignal>
#include <fstream>
#include <thread>
#include <utility>

#include "app/engine_modules.h"
#include "app/window_settings.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/audio_mixer.h"
#include "engine/core/context.h"
#include "engine/core/scene_manager.h"
#include "engine/input/input.h"
#include "engine/input/sdl_input.h"
#include "engine/net/install.h"
#include "engine/net/net_settings.h"
#include "engine/platform/app_info.h"
#include "engine/platform/data_folder_lock.h"
#include "engine/platform/install.h"
#include "engine/platform/quit_signals.h"
#include "engine/platform/running_copy.h"
#include "engine/platform/sdl_window_events.h"
#include "engine/platform/splash_screen.h"
#include "engine/platform/startup_hooks.h"
#include "engine/prefs/preference_store.h"
#include "engine/render/headless_backend.h"
#include "engine/render/image_codec.h"
#include "engine/render/render_system.h"
#include "engine/render/window_backend.h"
#include "engine/resources/install.h"
#include "engine/resources/resources.h"
#include "engine/services/install.h"

namespace app {

namespace {

// The game opens on its intro; an asset folder without it (the engine on its
// own) opens the showcase.
constexpr const char* kDefaultFirstScenes[] = {"Intro", "Showcase"};
// The smallest window the game's screens are laid out for.
constexpr int kMinimumWindowWidth = 640;
constexpr int kMinimumWindowHeight = 360;

// Beside the binary's folder in a build tree (build/<preset>/assets); where
// the install put it, relative to the installed binary, otherwise.
std::filesystem::path defaultAssetFolder() {
    std::error_code error;
    const auto binary = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return "assets";
    const auto buildTree = (binary.parent_path() / ".." / "assets").lexically_normal();
    const auto installed = (binary.parent_path() / TOWN_INSTALLED_ASSETS).lexically_normal();
    if (!std::filesystem::is_directory(buildTree, error) &&
        std::filesystem::is_directory(installed, error))
        return installed;
    return buildTree;
}

std::uint32_t clockSeed() {
    return static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count() ^
                                      ::getpid());
}

}  // namespace

Application::Application(AppOptions options, GameSetup gameSetup)
    : options_(std::move(options)),
      gameSetup_(std::move(gameSetup)),
      quitSignals_(std::make_unique<engine::QuitSignals>()) {}

Application::~Application() {
    close();
    // Scene objects go while the backend they may draw with still exists,
    // the backend before the context whose log it writes to.
    if (context_) context_->scenes().clear();
    raiseListener_.reset();
    windowEvents_.reset();
    sdlInput_.reset();
    backend_.reset();
    context_.reset();
}

engine::Input& Application::input() { return context_->single<engine::Input>(); }

bool Application::touchDevice() const { return options_.device != engine::DeviceProfile::Desktop; }

bool Application::open(std::string& error) {
    const std::uint32_t seed = options_.seed.value_or(options_.headless ? 1u : clockSeed());
    context_ = std::make_unique<engine::Context>(seed);
    engine::Context& context = *context_;

    engine::PlatformOptions platform;
    platform.device = options_.device;
    platform.language = options_.language;
    platform.dataFolder = options_.dataFolder;
    platform.headless = options_.headless;
    engine::AppInfo* info = engine::platform::install(context, platform);
    if (!info) {
        handedOver_ = context.findSingle<engine::RunningCopyRaised>() != nullptr;
        error = context.log().recent().empty() ? "the platform could not be set up"
                                               : context.log().recent().back().text;
        return false;
    }
    context.log().info("Random seed " + std::to_string(seed));
    // The window first: it starts video while no other thread runs (see
    // WindowBackend::open); the network's worker thread starts after it.
    if (!openRenderBackend(error)) return false;
    installNetwork(context);
    listenForSecondLaunches(info->persistentDataPath());
    engine::Resources* resources = openAssets(error);
    if (!resources) return false;
    installEngineModules(context, *backend_, *resources,
                         options_.headless ? SoundOutput::Virtual : SoundOutput::Device);
    installPhoneServices(seed);
    engine::Input& in = input();
    in.setTouchSupported(touchDevice());
    in.setEmulateTouchFromMouse(touchDevice());
    updateScreenSize();

    auto store = std::make_shared<engine::PreferenceStore>(
        info->persistentDataPath() / kPreferencesFile, context.log());
    store->load();
    prefs_ = &context.setSingle(store);

    if (gameSetup_) gameSetup_(context);

    auto& hooks = context.single<engine::StartupHooks>();
    hooks.runBeforeSplash(context);
    hooks.waitForBackgroundTasks();
    opened_ = true;
    lastFrame_ = std::chrono::steady_clock::now();
    return true;
}

// Headless runs are reproducible: they reach no server unless told to.
void Application::installNetwork(engine::Context& context) {
    engine::NetSettings net;
    net.buildHosts = !options_.headless;
    if (options_.promoHost) net.webHost = net.promoHost = *options_.promoHost;
    net.caFile = options_.caFile;
    engine::net::install(context, net);
}

// A phone run has the phone's ad and review services; their loads are
// decided by the run's seed, so a headless phone run repeats itself.
void Application::installPhoneServices(std::uint32_t seed) {
    if (options_.device == engine::DeviceProfile::Desktop) return;
    engine::ServiceSettings services = options_.services;
    services.ads.seed = seed;
    engine::services::install(*context_, services);
}

bool Application::openRenderBackend(std::string& error) {
    engine::Log& log = context_->log();
    if (options_.headless) {
        auto frame =
            std::make_unique<engine::HeadlessBackend>(options_.width, options_.height, log);
        headlessFrame_ = frame.get();
        backend_ = std::move(frame);
        return true;
    }
    engine::WindowOptions window;
    window.title = kWindowTitle;
    window.width = options_.width;
    window.height = options_.height;
    window.minimumWidth = kMinimumWindowWidth;
    window.minimumHeight = kMinimumWindowHeight;
    if (options_.windowSettingsFile) {
        if (auto remembered = loadWindowSettings(*options_.windowSettingsFile, log)) {
            window.position = remembered->position;
            window.fullscreen = remembered->fullscreen;
            if (!options_.sizeGiven) {
                window.width = remembered->width;
                window.height = remembered->height;
            }
        }
    }
    auto opened = engine::WindowBackend::open(window, log);
    if (!opened) {
        error = "no window could be opened (run with --headless where there is no display)";
        return false;
    }
    window_ = opened.get();
    backend_ = std::move(opened);
    sdlInput_ = std::make_unique<engine::SdlInput>(input());
    const engine::Vec2 size = backend_->screenSize();
    sdlInput_->setWindowSize(static_cast<int>(size.x), static_cast<int>(size.y));
    windowEvents_ = std::make_unique<engine::SdlWindowEvents>(*sdlInput_);
    return true;
}

engine::Resources* Application::openAssets(std::string& error) {
    const auto folder = options_.assetFolder.value_or(defaultAssetFolder());
    std::error_code ignored;
    if (!std::filesystem::is_directory(folder, ignored)) {
        // A run without assets still works (an empty scene); say why it is empty.
        context_->log().warning("Asset folder not found: " + folder.string() +
                                " (no scenes, pictures or sounds)");
    }
    engine::Resources& resources = engine::resources::install(*context_, folder);
    if (options_.scene && !resources.hasTemplate("Scenes/" + *options_.scene)) {
        error = "--scene " + *options_.scene + ": no such scene in " + folder.string();
        // In the log file too: a run started from a menu has no terminal.
        context_->log().error(error);
        return nullptr;
    }
    return &resources;
}

std::optional<std::string> Application::firstSceneName() const {
    if (options_.scene) return options_.scene;
    auto* resources = context_->findSingle<engine::Resources>();
    for (const char* name : kDefaultFirstScenes) {
        if (resources && resources->hasTemplate(std::string("Scenes/") + name)) return name;
    }
    return std::nullopt;
}

void Application::openFirstScene() {
    firstSceneOpen_ = true;
    if (auto name = firstSceneName()) {
        context_->log().info("Opening scene " + *name);
        context_->scenes().loadSceneNow(*name);
    } else {
        context_->log().info(
            "No first scene: neither Scenes/Intro nor Scenes/Showcase is in the asset folder, the "
            "run "
            "starts with an empty scene");
    }
    context_->single<engine::StartupHooks>().runAfterFirstSceneLoad(*context_);
}

bool Application::quitRequested() {
    if (!quitReason_.empty()) return true;
    if (quitSignals_->requested()) {
        quitReason_ = quitSignals_->signal() == SIGINT ? "SIGINT" : "SIGTERM";
    } else if (options_.frames && framesRun_ >= *options_.frames) {
        quitReason_ = "--frames " + std::to_string(*options_.frames) + " reached";
    }
    return !quitReason_.empty();
}

bool Application::step() {
    if (!opened_ || closed_) return false;
    pumpWindowEvents();
    if (quitRequested()) return false;
    if (resting_) {
        // Asleep until the window says something; woken now and then all the
        // same, because the quit signals arrive on a file, not as events.
        engine::SdlWindowEvents::waitForEvent(kRestWaitMs);
        pumpWindowEvents();
        if (quitRequested()) return false;
        if (resting_) return true;
    }
    frameStart_ = std::chrono::steady_clock::now();
    const double seconds = nextFrameSeconds();
    if (!firstSceneOpen_) {
        auto& splash = context_->single<engine::SplashScreen>();
        // A tiny tolerance: sixty frames of 1/60 s add up to a hair under 1.
        if (!splash.showsAfter(splashElapsed_ + 1e-9)) openFirstScene();
        splashElapsed_ += seconds;
    }
    context_->runFrame(seconds);
    ++framesRun_;
    if (paced()) paceFrame();
    return true;
}

bool Application::runUntilFirstScene() {
    while (!firstSceneOpen_) {
        if (!step()) return false;
    }
    return true;
}

double Application::nextFrameSeconds() {
    if (options_.headless) return kFixedFrameSeconds;
    const auto now = std::chrono::steady_clock::now();
    if (std::exchange(restJustEnded_, false)) {
        // The time spent away is not game time: no jump, no burst of physics steps.
        lastFrame_ = now;
        return kFixedFrameSeconds;
    }
    const double seconds = std::chrono::duration<double>(now - lastFrame_).count();
    lastFrame_ = now;
    return std::clamp(seconds, 0.0, kMaxFrameSeconds);
}

// Headless runs with a script or a frame limit go as fast as they can; the
// others show frames to someone (or wait for a signal) and keep real time.
bool Application::paced() const {
    return !options_.headless || (!options_.scripted() && !options_.frames);
}

void Application::paceFrame() {
    const auto due = frameStart_ + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                       std::chrono::duration<double>(kFixedFrameSeconds));
    std::this_thread::sleep_until(due);
}

// Only the copy that holds the data folder answers: a run whose folder
// could not be locked (it cannot save there) leaves the socket alone.
void Application::listenForSecondLaunches(const std::filesystem::path& dataFolder) {
    if (!window_ || !context_->findSingle<engine::DataFolderLock>()) return;
    raiseListener_ = engine::RaiseListener::listen(dataFolder, context_->log());
}

void Application::pumpWindowEvents() {
    if (raiseListener_ && raiseListener_->takeRaiseRequest()) {
        context_->log().info("A second launch asked for the game: its window is brought to the front");
        window_->raise();
    }
    if (!windowEvents_) return;
    windowEvents_->pump(
        [this](const SDL_Event& event) { onWindowEvent(window_->handleEvent(event)); });
}

void Application::onWindowEvent(engine::WindowEvent event) {
    using engine::WindowEvent;
    switch (event) {
        case WindowEvent::CloseRequested:
            quitReason_ = "window closed";
            break;
        case WindowEvent::Minimized:
        case WindowEvent::FocusLost:
            pause();
            if (restsInBackground()) startRest();
            break;
        case WindowEvent::Restored:
        case WindowEvent::FocusGained:
            resume();
            break;
        case WindowEvent::Resized:
        case WindowEvent::FullscreenToggled:
            updateScreenSize();
            break;
        case WindowEvent::None:
            break;
    }
}

void Application::updateScreenSize() {
    const engine::Vec2 size = backend_->screenSize();
    if (auto* info = context_->findSingle<engine::AppInfo>())
        info->setScreenSize(static_cast<int>(size.x), static_cast<int>(size.y));
}

engine::Vec2 Application::screenSize() const { return backend_->screenSize(); }

void Application::pause() {
    if (paused_) return;
    paused_ = true;
    input().feedReleaseAll();
    context_->sendApplicationPause(true);
    flushPreferences();
}

void Application::resume() {
    if (!paused_) return;
    paused_ = false;
    endRest();
    context_->sendApplicationPause(false);
}

bool Application::restsInBackground() const {
    return window_ && !options_.scripted() && !options_.runInBackground;
}

engine::AudioDevice* Application::audioDevice() const {
    auto* mixer = context_->findSingle<engine::AudioMixer>();
    return mixer ? mixer->device() : nullptr;
}

void Application::startRest() {
    if (resting_ || closed_) return;
    resting_ = true;
    if (auto* device = audioDevice()) device->hold();
    context_->log().info("The window went away: resting (no frames) until it comes back");
}

void Application::endRest() {
    if (!resting_) return;
    resting_ = false;
    restJustEnded_ = true;
    if (auto* device = audioDevice()) device->release();
    context_->log().info("The window is back: frames run again");
}

bool Application::resize(int width, int height, std::string& error) {
    if (width <= 0 || height <= 0) {
        error = "the size must be positive";
        return false;
    }
    if (headlessFrame_) {
        headlessFrame_->resize(width, height);
    } else {
        window_->setWindowSize(width, height);
        if (sdlInput_) sdlInput_->setWindowSize(width, height);
    }
    updateScreenSize();
    return true;
}

bool Application::screenshot(const std::filesystem::path& file, std::string& error) {
    auto* render = context_->findSingle<engine::RenderSystem>();
    if (!render) {
        error = "no render step is installed";
        return false;
    }
    const auto png = engine::encodePng(render->readPixels());
    if (png.empty()) {
        error = "no frame has been shown yet";
        return false;
    }
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    out.close();
    if (!out) {
        error = "cannot write " + file.string();
        return false;
    }
    return true;
}

// Blocks until the store's writer thread has everything on disk: a paused
// app may be killed without another word, and a quit ends the process.
void Application::flushPreferences() {
    if (prefs_) prefs_->flushAndWait();
}

void Application::rememberWindow() {
    if (!window_ || !options_.windowSettingsFile) return;
    const engine::WindowPlacement placement = window_->windowedPlacement();
    WindowSettings settings;
    settings.position = std::pair{placement.x, placement.y};
    settings.width = placement.width;
    settings.height = placement.height;
    settings.fullscreen = window_->fullscreen();
    saveWindowSettings(*options_.windowSettingsFile, settings, context_->log());
}

void Application::close() {
    if (closed_ || !context_) return;
    closed_ = true;
    // Leaving the app goes through the pause a phone sends before it ends an
    // app, so what pauses save (the open map's thumbnail, the preferences) is
    // as fresh after a quit as after a trip to the background. An app that
    // is paused already has saved and only flushes.
    pause();
    flushPreferences();
    rememberWindow();
    context_->log().info("Quit" + (quitReason_.empty() ? std::string() : " (" + quitReason_ + ")"));
}

}  // namespace app
