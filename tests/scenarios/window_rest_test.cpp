// A windowed run (SDL's dummy video driver) whose window goes away: the
// events come through SDL's queue and the window backend exactly as a
// window manager's would. While away the run rests (no frame, the sound
// held); back again, the next step draws a frame at once and the game clock
// goes on by one ordinary frame, without a jump or a burst of physics steps.

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "app/application.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/core/context.h"
#include "engine/core/object.h"
#include "engine/render/window_backend.h"
#include "fixture_assets.h"
#include "tests/support/scratch_folder.h"

namespace engine::testing {
namespace {

class FrameCounter : public Behaviour {
    ENGINE_COMPONENT(FrameCounter)
  public:
    int updates = 0;
    int fixedSteps = 0;
    std::vector<bool> pauses;
    void update() override { ++updates; }
    void fixedUpdate() override { ++fixedSteps; }
    void onApplicationPause(bool paused) override { pauses.push_back(paused); }
};

std::shared_ptr<AudioClip> silence(double seconds) {
    auto clip = std::make_shared<AudioClip>();
    clip->path = "Audio/music";
    clip->sampleRate = 22050;
    clip->channels = 1;
    clip->samples.assign(static_cast<std::size_t>(seconds * clip->sampleRate), 0);
    return clip;
}

class WindowRestTest : public ::testing::Test {
  protected:
    ScratchFolder scratch;
    app::AppOptions options;
    std::unique_ptr<app::Application> application;

    void SetUp() override {
        writeFixtureAssets(scratch.path() / "assets");
        options.headless = false;
        options.width = 320;
        options.height = 180;
        options.seed = 1;
        options.dataFolder = scratch.path() / "data";
        options.assetFolder = scratch.path() / "assets";
        options.scene = kFixtureScene;
    }
    void open() {
        application = std::make_unique<app::Application>(options);
        std::string error;
        ASSERT_TRUE(application->open(error)) << error;
        ASSERT_NE(application->window(), nullptr);
        ASSERT_TRUE(application->runUntilFirstScene());
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);  // what opening the window queued
    }
    void sendWindowEvent(Uint8 kind) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = kind;
        event.window.windowID = application->window()->windowId();
        ASSERT_EQ(SDL_PushEvent(&event), 1);
    }
    Context& context() { return application->context(); }
};

TEST_F(WindowRestTest, AWindowAwayRunsNoFrameAndComesBackWithoutAJump) {
    struct Case {
        const char* name;
        Uint8 away, back;
    };
    for (const Case& c : {Case{"minimised", SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED},
                          Case{"focus elsewhere", SDL_WINDOWEVENT_FOCUS_LOST,
                               SDL_WINDOWEVENT_FOCUS_GAINED}}) {
        SCOPED_TRACE(c.name);
        open();
        FrameCounter& counter = Object::createRoot(context(), "Counter").addComponent<FrameCounter>();
        AudioSource& music = Object::createRoot(context(), "Music").addComponent<AudioSource>();
        music.setClip(silence(5));
        music.setLoop(true);
        music.play();
        for (int i = 0; i < 3; ++i) ASSERT_TRUE(application->step());
        AudioDevice* device = context().single<AudioMixer>().device();
        ASSERT_NE(device, nullptr);
        ASSERT_FALSE(device->channelPaused(music));

        const std::int64_t framesBefore = application->framesRun();
        const double timeBefore = context().clock().time();
        const double unscaledBefore = context().clock().unscaledTime();
        const int updatesBefore = counter.updates;
        const int fixedBefore = counter.fixedSteps;

        sendWindowEvent(c.away);
        for (int i = 0; i < 3; ++i) ASSERT_TRUE(application->step());
        EXPECT_TRUE(application->paused());
        EXPECT_TRUE(application->resting());
        EXPECT_EQ(counter.pauses, std::vector<bool>{true});
        EXPECT_EQ(application->framesRun(), framesBefore) << "no frame while away";
        EXPECT_EQ(counter.updates, updatesBefore);
        EXPECT_EQ(context().clock().time(), timeBefore);
        EXPECT_TRUE(device->channelPaused(music)) << "the music holds";
        // Real time passes while away, more than the longest frame the clock takes.
        std::this_thread::sleep_for(std::chrono::milliseconds(150));

        sendWindowEvent(c.back);
        ASSERT_TRUE(application->step());
        EXPECT_FALSE(application->paused());
        EXPECT_FALSE(application->resting());
        EXPECT_EQ(counter.pauses, (std::vector<bool>{true, false}));
        EXPECT_EQ(application->framesRun(), framesBefore + 1) << "the frame runs at once";
        EXPECT_EQ(counter.updates, updatesBefore + 1);
        constexpr double kFrame = app::Application::kFixedFrameSeconds;
        EXPECT_NEAR(context().clock().time() - timeBefore, kFrame, 1e-9) << "one frame, no jump";
        EXPECT_NEAR(context().clock().unscaledTime() - unscaledBefore, kFrame, 1e-9);
        EXPECT_LE(counter.fixedSteps - fixedBefore, 1) << "no burst of physics steps";
        EXPECT_FALSE(device->channelPaused(music)) << "the music goes on";
        EXPECT_TRUE(music.isPlaying());
        application.reset();
    }
}

// The switch for frames in the background, and a scripted run, keep the
// frames running while the window is away: the pause is only sent.
TEST_F(WindowRestTest, BackgroundSwitchAndScriptsKeepFramesRunning) {
    struct Case {
        const char* name;
        bool runInBackground;
        bool script;
    };
    for (const Case& c : {Case{"--run-in-background", true, false}, Case{"script", false, true}}) {
        SCOPED_TRACE(c.name);
        options.runInBackground = c.runInBackground;
        options.script.reset();
        if (c.script) options.script = scratch.path() / "unused.txt";
        open();
        sendWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
        const std::int64_t framesBefore = application->framesRun();
        for (int i = 0; i < 3; ++i) ASSERT_TRUE(application->step());
        EXPECT_TRUE(application->paused());
        EXPECT_FALSE(application->resting());
        EXPECT_EQ(application->framesRun(), framesBefore + 3);
        application.reset();
    }
}

// A run resting in the background still quits on the window's close.
TEST_F(WindowRestTest, ClosingTheWindowEndsARestingRun) {
    open();
    sendWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    ASSERT_TRUE(application->step());
    ASSERT_TRUE(application->resting());
    sendWindowEvent(SDL_WINDOWEVENT_CLOSE);
    EXPECT_FALSE(application->step());
    EXPECT_EQ(application->quitReason(), "window closed");
}

}  // namespace
}  // namespace engine::testing
