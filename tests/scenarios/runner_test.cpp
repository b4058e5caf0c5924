// The automation runner driving an Application in-process: pointer commands
// reach the UI through engine::Input, failures name their line, and pause,
// resume, resize, screenshot and the launch sequence behave as documented.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "app/application.h"
#include "app/automation_runner.h"
#include "app/scene_dump.h"
#include "app/screen_locator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/context.h"
#include "engine/core/object.h"
#include "engine/input/input.h"
#include "engine/platform/app_info.h"
#include "engine/platform/splash_screen.h"
#include "engine/platform/startup_hooks.h"
#include "engine/platform/url_opener.h"
#include "engine/prefs/preference_store.h"
#include "engine/render/image_codec.h"
#include "engine/render/window_backend.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "fixture_assets.h"
#include "game/audio/audio_manager.h"
#include "game/audio/audio_manager.h"
#include "tests/support/scratch_folder.h"

namespace engine::testing {
namespace {

// What Input reported in one frame, as game code would see it.
struct FrameInput {
    // Kept so that a test can tell whether two events came in neighbouring frames, which the order
    // in the list alone would not show once quiet frames are dropped.
    std::int64_t frame;
    std::vector<Touch> touches;
    bool mouseDown, mouseHeld, mouseUp;
    Vec2 mouse;
    bool escapeDown, escapeHeld, escapeUp;
};

// Takes down every frame and leaves the sorting to busy(), so a test can drive the runner first
// and ask afterwards.
class InputProbe : public Behaviour {
    ENGINE_COMPONENT(InputProbe)
  public:
    std::vector<FrameInput> frames;
    void update() override {
        const Input& in = context().single<Input>();
        frames.push_back({context().clock().frameCount(), in.touches(), in.mouseButtonDown(0),
                          in.mouseButton(0), in.mouseButtonUp(0), in.mousePosition(),
                          in.keyDown(Key::Escape), in.key(Key::Escape), in.keyUp(Key::Escape)});
    }
    // Frames in which anything was pressed, moved or released.
    std::vector<FrameInput> busy() const {
        std::vector<FrameInput> out;
        for (const auto& f : frames) {
            // escapeDown needs no test of its own, because a key that goes down also counts as
            // held in that frame. A mouse that only moves, with no button down, does not make a
            // frame busy.
            if (!f.touches.empty() || f.mouseDown || f.mouseHeld || f.mouseUp || f.escapeHeld ||
                f.escapeUp)
                out.push_back(f);
        }
        return out;
    }
};

// Keeps each pause (true) and resume (false) in the order heard, so a doubled or a missing call
// shows up when the whole list is compared.
class PauseProbe : public Behaviour {
    ENGINE_COMPONENT(PauseProbe)
  public:
    std::vector<bool> heard;
    void onApplicationPause(bool paused) override {
        heard.push_back(paused);
        // Written in the middle of the pause on purpose: the number can be on disk only if the
        // store is flushed after behaviours have been told.
        if (paused)
            context().findSingle<PreferenceStore>()->setInt(
                "pausedAtFrame", static_cast<int>(context().clock().frameCount()));
    }
};

// SetUp only fills in the options. The application is built in open(), so a test can still change
// the device, the scene or the frame limit before it. Members are destroyed from the last to the
// first, so the runner goes before the application it drives, and both go before the scratch
// folder.
class RunnerTest : public ::testing::Test {
  protected:
    ScratchFolder scratch;
    app::AppOptions options;
    std::unique_ptr<app::Application> application;
    std::unique_ptr<app::AutomationRunner> runner;

    void SetUp() override {
        writeFixtureAssets(scratch.path() / "assets");
        options.headless = true;
        options.dataFolder = scratch.path() / "data";
        options.assetFolder = scratch.path() / "assets";
        options.scene = kFixtureScene;
    }
    // Brings the game past the splash, so the fixture's objects exist when it returns. It may be
    // called again within a test: a fresh application on the same folders replaces the old one,
    // and references to the old one's objects are then no longer valid.
    void open() {
        application = std::make_unique<app::Application>(options);
        runner = std::make_unique<app::AutomationRunner>(*application);
        std::string error;
        ASSERT_TRUE(application->open(error)) << error;
        ASSERT_TRUE(application->runUntilFirstScene());
    }
    Context& context() { return application->context(); }
    Object& object(const std::string& path) {
        Object* found = context().scenes().find(path);
        EXPECT_NE(found, nullptr) << path;
        return *found;
    }
    InputProbe& addInputProbe() {
        return Object::createRoot(context(), "Probe").addComponent<InputProbe>();
    }
    // The listener and the fixture share the counter. The returned reference therefore stays good
    // until the test ends, even if the button and its listener are gone sooner.
    int& countClicks(const std::string& path) {
        auto clicks = std::make_shared<int>(0);
        object(path).getComponent<Button>()->onClick.addListener([clicks] { ++*clicks; });
        clickCounters_.push_back(clicks);
        return *clicks;
    }
    // The name given to the parser is the one failures carry, as in "test.txt:1: ...". The runner
    // lives on between calls, so a press in one script can be released by the next.
    app::ScriptOutcome run(const std::string& text) {
        auto parsed = app::parseScript(text, "test.txt");
        EXPECT_TRUE(parsed.ok()) << parsed.error;
        return runner->run(parsed.script);
    }

  private:
    std::vector<std::shared_ptr<int>> clickCounters_;
};

// Only tests written for this class are repeated for each device; those on RunnerTest itself still
// run once.
class RunnerDeviceTest : public RunnerTest, public ::testing::WithParamInterface<DeviceProfile> {};

// The second tap lands at (10, 10), away from the button, so the count must stay at 1. Its frames
// follow those of the first tap, which is why the test asks for at least two busy frames and looks
// at the first two.
TEST_P(RunnerDeviceTest, TapClicksTheButtonThroughTheInputPath) {
    options.device = GetParam();
    open();
    int& clicks = countClicks("Canvas/Play Button");
    InputProbe& probe = addInputProbe();
    ASSERT_TRUE(run("tap Canvas/Play Button\ntapat 10 10").ok);
    EXPECT_EQ(clicks, 1);

    // The tap on the button: a down frame and an up frame at its centre.
    const auto busy = probe.busy();
    ASSERT_GE(busy.size(), 2u);
    if (GetParam() == DeviceProfile::Desktop) {
        EXPECT_TRUE(busy[0].mouseDown);
        EXPECT_TRUE(busy[1].mouseUp);
        EXPECT_TRUE(busy[0].touches.empty());
        // The button's centre lies 100 to the right of the middle of the screen and 50 lower in y:
        // from (640, 360) that gives (740, 310).
        EXPECT_EQ(busy[0].mouse, (Vec2{740, 310}));
    } else {
        ASSERT_EQ(busy[0].touches.size(), 1u);
        EXPECT_EQ(busy[0].touches[0].phase, TouchPhase::Began);
        EXPECT_EQ(busy[0].touches[0].position, (Vec2{740, 310}));
        ASSERT_EQ(busy[1].touches.size(), 1u);
        EXPECT_EQ(busy[1].touches[0].phase, TouchPhase::Ended);
    }
    // Down and up must come in neighbouring frames, with no quiet frame dropped between them by
    // busy().
    EXPECT_EQ(busy[1].frame, busy[0].frame + 1);
}

// The last argument names each run after its device. GoogleTest needs these names to be unique and
// free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Devices, RunnerDeviceTest,
                         ::testing::Values(DeviceProfile::Desktop, DeviceProfile::Android),
                         [](const auto& info) { return deviceProfileName(info.param); });

// Two scripts on one runner: the finger stays down after the first has ended, and the click comes
// with the release, not with the press.
TEST_F(RunnerTest, PressHoldsTheButtonUntilRelease) {
    open();
    int& clicks = countClicks("Canvas/Play Button");
    ASSERT_TRUE(run("press Canvas/Play Button\nframes 5").ok);
    EXPECT_TRUE(object("Canvas/Play Button").getComponent<Button>()->isPressed());
    EXPECT_EQ(clicks, 0);
    ASSERT_TRUE(run("release").ok);
    EXPECT_EQ(clicks, 1);
}

TEST_F(RunnerTest, FailingCommandsNameTheirLine) {
    const std::pair<const char*, const char*> cases[] = {
        {"tap Canvas/Panel", "test.txt:1: tap Canvas/Panel: the object is inactive"},
        {"frames 1\ntap Nowhere", "test.txt:2: tap Nowhere: no object at this path"},
        {"release", "test.txt:1: release: nothing is pressed"},
        {"tapat 5000 10", "test.txt:1: tapat 5000 10: the point (5000, 10) is off the screen"},
        {"press Canvas/Play Button\npress Canvas/Play Button",
         "test.txt:2: press Canvas/Play Button: a press is still held (release it first)"},
        {"pinch 100 100 50 200 0.5",
         "test.txt:1: pinch 100 100 50 200 0.5: pinch needs a touch device (--device android "
         "or ios)"},
        {"dump /nonexistent/folder/x.json",
         "test.txt:1: dump /nonexistent/folder/x.json: cannot write /nonexistent/folder/x.json"},
    };
    for (const auto& [script, message] : cases) {
        // Every case gets a new application, since a failed script can leave things behind: the
        // one with two presses ends with the button still held.
        open();
        const auto outcome = run(script);
        EXPECT_FALSE(outcome.ok) << script;
        EXPECT_EQ(outcome.message, message);
    }
}

// The ball stands at (2, 1) in the world and appears (144, 72) away from the middle (640, 360),
// which is 72 pixels to a unit. Being outside any canvas, it has a centre on the screen but no UI
// rectangle. The tolerance allows for rounding in the camera's projection.
TEST_F(RunnerTest, ObjectsAreLocatedThroughTheirCanvasOrTheCamera) {
    open();
    EXPECT_EQ(app::objectCentreOnScreen(object("Canvas/Play Button")).point, (Vec2{740, 310}));
    const auto ball = app::objectCentreOnScreen(object("Ball")).point;
    ASSERT_TRUE(ball);
    EXPECT_NEAR(ball->x, 784, 1e-3);
    EXPECT_NEAR(ball->y, 432, 1e-3);
    EXPECT_FALSE(app::uiScreenRect(object("Ball")));
}

// At 60 frames a second, 0.2 seconds make 12 moves, and the frames for down and up bring the total
// to 14. The way is 120 by 60, so each move covers (10, 5).
TEST_F(RunnerTest, DragMovesTheFingerOverOneFramePerSixtiethOfASecond) {
    options.device = DeviceProfile::Android;
    open();
    InputProbe& probe = addInputProbe();
    ASSERT_TRUE(run("drag 100 100 220 160 0.2").ok);
    const auto busy = probe.busy();
    ASSERT_EQ(busy.size(), 14u);  // down, 12 moves, up
    EXPECT_EQ(busy.front().touches.at(0).phase, TouchPhase::Began);
    EXPECT_EQ(busy.front().touches.at(0).position, (Vec2{100, 100}));
    // Leaves out the first and last frames, which are the down and the up.
    for (std::size_t i = 1; i + 1 < busy.size(); ++i)
        EXPECT_EQ(busy[i].touches.at(0).phase, TouchPhase::Moved) << i;
    EXPECT_EQ(busy[1].touches.at(0).deltaPosition, (Vec2{10, 5}));
    EXPECT_EQ(busy.back().touches.at(0).phase, TouchPhase::Ended);
    EXPECT_EQ(busy.back().touches.at(0).position, (Vec2{220, 160}));
}

// The numbers are the centre, the distance between the fingers at the start and at the end, and
// the seconds. Half the distance lies on each side: 640 less and plus 50 gives 590 and 690, and
// 150 gives 490 and 790. The time makes 0.1 x 60 = 6 moves, with down and up 8 frames.
TEST_F(RunnerTest, PinchPutsTwoFingersDownInOneFrame) {
    options.device = DeviceProfile::Ios;
    open();
    InputProbe& probe = addInputProbe();
    ASSERT_TRUE(run("pinch 640 360 100 300 0.1").ok);
    const auto busy = probe.busy();
    ASSERT_EQ(busy.size(), 8u);  // down, 6 moves, up
    ASSERT_EQ(busy.front().touches.size(), 2u);
    EXPECT_EQ(busy.front().touches[0].phase, TouchPhase::Began);
    EXPECT_EQ(busy.front().touches[1].phase, TouchPhase::Began);
    EXPECT_EQ(busy.front().touches[0].position, (Vec2{590, 360}));
    EXPECT_EQ(busy.front().touches[1].position, (Vec2{690, 360}));
    ASSERT_EQ(busy.back().touches.size(), 2u);
    EXPECT_EQ(busy.back().touches[0].phase, TouchPhase::Ended);
    EXPECT_EQ(busy.back().touches[0].position, (Vec2{490, 360}));
    EXPECT_EQ(busy.back().touches[1].position, (Vec2{790, 360}));
}

// In the first frame the key is both newly down and held; in the second it is up and no longer
// held. A third busy frame would mean that the key was let go too late.
TEST_F(RunnerTest, KeyIsHeldForOneFrameThenReleased) {
    open();
    InputProbe& probe = addInputProbe();
    ASSERT_TRUE(run("key Escape").ok);
    const auto busy = probe.busy();
    ASSERT_EQ(busy.size(), 2u);
    EXPECT_TRUE(busy[0].escapeDown && busy[0].escapeHeld);
    EXPECT_TRUE(busy[1].escapeUp && !busy[1].escapeHeld);
}

// What of a chord each frame saw: Ctrl and Shift held, Z going down or up.
class ChordProbe : public Behaviour {
    ENGINE_COMPONENT(ChordProbe)
  public:
    // One entry for each frame in which something was seen; quiet frames add nothing, so the list
    // can be compared as a whole.
    std::vector<std::string> frames;
    void update() override {
        const Input& in = context().single<Input>();
        std::string seen;
        // The order of these checks sets the order of the words, which the expected texts must
        // follow, down to the space after each word.
        if (in.key(Key::Ctrl)) seen += "ctrl ";
        if (in.key(Key::Shift)) seen += "shift ";
        if (in.keyDown(Key::Z)) seen += "z-down ";
        if (in.keyUp(Key::Z)) seen += "z-up ";
        if (!seen.empty()) frames.push_back(seen);
    }
};

// Both held keys must already be down in the very frame Z goes down, as a shortcut would read
// them. The next frame sees only Z going up, so Ctrl and Shift are let go together with it.
TEST_F(RunnerTest, AChordHoldsItsFirstKeysWhileTheLastGoesDown) {
    open();
    auto& probe = Object::createRoot(context(), "Chord").addComponent<ChordProbe>();
    ASSERT_TRUE(run("key Ctrl+Shift+Z\nframes 1").ok);
    EXPECT_EQ(probe.frames, (std::vector<std::string>{"ctrl shift z-down ", "z-up "}));
}

TEST_F(RunnerTest, PauseReachesBehavioursAndFlushesThePreferenceStore) {
    open();
    PauseProbe& probe = Object::createRoot(context(), "Pauser").addComponent<PauseProbe>();
    ASSERT_TRUE(run("frames 2\npause").ok);
    EXPECT_EQ(probe.heard, std::vector<bool>{true});

    // What the pause wrote is on disk before the run ends.
    Log log;
    log.setEchoToStderr(false);
    // A second store reads the file while the application is still open, so the value comes from
    // disk and not from the game's memory.
    PreferenceStore onDisk(*options.dataFolder / app::Application::kPreferencesFile, log);
    ASSERT_EQ(onDisk.load(), PreferenceStore::LoadResult::Loaded);
    // No frame has run since the pause, so the current count is still the one the probe wrote.
    EXPECT_EQ(onDisk.getInt("pausedAtFrame"), context().clock().frameCount());

    // The application is already paused, so this pause is not passed on, and neither is the second
    // resume: the probe hears one change each way.
    ASSERT_TRUE(run("pause\nresume\nresume").ok);
    EXPECT_EQ(probe.heard, (std::vector<bool>{true, false}));
}

// "frames 0" is allowed and does nothing. Half a second at 60 frames a second is 30 frames, and
// with the 10 before it the count is up by 40.
TEST_F(RunnerTest, FramesAndWaitAdvanceTheClock) {
    open();
    const auto frame = context().clock().frameCount();
    const double time = context().clock().time();
    ASSERT_TRUE(run("frames 10\nframes 0").ok);
    EXPECT_EQ(context().clock().frameCount(), frame + 10);
    ASSERT_TRUE(run("wait 0.5").ok);
    EXPECT_EQ(context().clock().frameCount(), frame + 40);
    EXPECT_NEAR(context().clock().time(), time + 10.0 / 60 + 0.5, 1e-9);
}

// A wait is measured in game time, which stands still at time scale 0. The runner has to notice
// this, or the command would never finish.
TEST_F(RunnerTest, WaitOnAStoppedClockFailsInsteadOfHanging) {
    open();
    context().clock().setTimeScale(0);
    const auto outcome = run("wait 1");
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.message, "test.txt:1: wait 1: the game clock has stopped (time scale 0)");
}

// The limit counts from the start of the application, splash included. The splash and first scene
// take 61 frames and the first command 5, which makes 66, so the second command gets only 4 of its
// 100 frames before 70 is reached.
TEST_F(RunnerTest, FrameLimitEndsTheScriptEarly) {
    options.frames = 70;
    open();
    const auto outcome = run("frames 5\nframes 100");
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.message,
              "test.txt:2: frames 100: the run ended before the command finished (--frames 70 "
              "reached)");
    EXPECT_EQ(application->framesRun(), 70);
}

TEST_F(RunnerTest, ResizeLaysTheUiOutAgainAndScreenshotsShowTheNewSize) {
    open();
    const auto shot = scratch.path() / "shot.png";
    ASSERT_TRUE(run("resize 640 480\nscreenshot " + shot.string()).ok);
    EXPECT_EQ(context().findSingle<AppInfo>()->screenSize(), (Vec2{640, 480}));
    // The button keeps its size and its distance from the middle. At 640 by 480 the middle is
    // (320, 240), so the centre is (420, 190), and half of 200 by 100 taken off gives the corner
    // (320, 140).
    EXPECT_EQ(app::uiScreenRect(object("Canvas/Play Button")), (Rect{320, 140, 200, 100}));

    std::ifstream in(shot, std::ios::binary);
    const std::vector<std::uint8_t> bytes(std::istreambuf_iterator<char>(in), {});
    // Decoding the file shows that a real picture was written, with the size it has after the
    // resize and not the one the run began with.
    const auto picture = decodeImage(bytes);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width, 640);
    EXPECT_EQ(picture->height, 480);
}

// One second at 60 frames a second is 60 frames, and one more is run before the first scene counts
// as reached. The next test stops the splash and is left with that single frame.
TEST_F(RunnerTest, SplashHoldsTheFirstSceneForASecond) {
    application = std::make_unique<app::Application>(options);
    std::string error;
    ASSERT_TRUE(application->open(error));
    ASSERT_TRUE(application->runUntilFirstScene());
    EXPECT_EQ(application->framesRun(), 61);
}

// The hooks are registered through the callback given to the constructor, so they are in place
// before the splash begins. The local list they fill outlives the application's run to the first
// scene.
TEST_F(RunnerTest, StartupHooksCanStopTheSplashAndSeeTheFirstSceneBeforeItStarts) {
    std::vector<std::string> seen;
    application = std::make_unique<app::Application>(options, [&](Context& c) {
        auto& hooks = c.single<StartupHooks>();
        hooks.addBeforeSplash([&hooks](Context& hc) {
            // Stops the splash from background work, which start-up code may do, rather than from
            // the hook itself.
            hooks.runInBackground([&splash = hc.single<SplashScreen>()] { splash.stop(); });
        });
        hooks.addAfterFirstSceneLoad([&seen](Context& hc) {
            // At this point the scene's objects can be found but their components have not
            // started, so a hook can still change them beforehand. The null check keeps a missing
            // button a readable failure in the list.
            Object* button = hc.scenes().find("Canvas/Play Button");
            seen.push_back(button ? "button" : "no button");
            seen.push_back(button && button->getComponent<Button>()->hasStarted() ? "started"
                                                                                  : "not started");
        });
    });
    std::string error;
    ASSERT_TRUE(application->open(error));
    ASSERT_TRUE(application->runUntilFirstScene());
    EXPECT_EQ(application->framesRun(), 1);
    EXPECT_EQ(seen, (std::vector<std::string>{"button", "not started"}));
}

// The first sound takes element 0 of the pool. While it is playing, AddPlay needs another source,
// so the pool grows and the second sound is reported as element 1.
TEST_F(RunnerTest, DumpNamesSoundSourcesByTheirPlaceInTheAudioManagersPool) {
    open();
    auto clip = std::make_shared<AudioClip>();
    clip->path = "Audio/Test/beep";
    clip->samples.assign(44100 * 2, 0);
    auto& manager =
        Object::createRoot(context(), "AudioManager").addComponent<town::AudioManager>();
    manager.Play(clip, town::AudioMode::loop, 0);  // the music source, element 0
    manager.AddPlay(clip, 0);                      // the pool grows: element 1
    const auto dump = app::dumpScene(context());
    ASSERT_EQ(dump["sounds"].size(), 2u);
    EXPECT_EQ(dump["sounds"][0]["source"], 0);
    EXPECT_EQ(dump["sounds"][1]["source"], 1);
}

// Built by hand because the fixture's open() expects success. The context can still be used after
// the failed opening, which is how the log is reached.
TEST_F(RunnerTest, MissingFirstSceneIsAnErrorBeforeTheRun) {
    options.scene = "Nowhere";
    application = std::make_unique<app::Application>(options);
    std::string error;
    EXPECT_FALSE(application->open(error));
    EXPECT_NE(error.find("--scene Nowhere: no such scene"), std::string::npos) << error;
    EXPECT_TRUE(context().log().contains(LogLevel::Error, error)) << "and in the log file";
}

TEST_F(RunnerTest, DumpListsTheTreeTheInspectorWay) {
    open();
    context().findSingle<UrlOpener>()->open("https://example.com/privacy");
    // The refused address is opened as well, to show that the dump lists what was asked for,
    // whether or not it was let through.
    context().findSingle<UrlOpener>()->open("file:///etc/passwd");
    auto clip = std::make_shared<AudioClip>();
    clip->path = "Audio/Test/beep";
    clip->samples.assign(44100 * 2, 0);
    auto& source = Object::createRoot(context(), "Speaker").addComponent<AudioSource>();
    source.setClip(clip);
    source.setLoop(true);
    source.play();

    const auto dump = app::dumpScene(context());
    std::vector<std::string> paths;
    for (const auto& o : dump["objects"]) paths.push_back(o["path"]);
    // A parent comes before its children, and the roots follow in order, with the one made last at
    // the end. The indices used below are places in this list: 0 is the camera, 1 the ball, 2 the
    // canvas and 3 the button.
    EXPECT_EQ(paths,
              (std::vector<std::string>{"Main Camera", "Ball", "Canvas", "Canvas/Play Button",
                                        "Canvas/Play Button/Label", "Canvas/Panel", "Speaker"}));
    const auto& button = dump["objects"][3];
    ASSERT_EQ(button["components"].size(), 2u);
    EXPECT_EQ(button["components"][0]["type"], "Image");
    EXPECT_EQ(button["components"][0]["fields"]["color"],
              (nlohmann::ordered_json{{"r", 1}, {"g", 0.5}, {"b", 0}, {"a", 1}}));
    EXPECT_EQ(button["components"][1]["type"], "Button");
    // A reference to another component is written as the path of the object that holds it.
    EXPECT_EQ(button["components"][1]["fields"]["targetGraphic"], "Canvas/Play Button");
    // An enum field is written by name. The name is taken from the enum's own table, so renaming a
    // value does not break this check.
    EXPECT_EQ(
        dump["objects"][2]["components"][0]["fields"]["renderMode"],
        *EnumNames<RenderMode>::info().nameOf(static_cast<int>(RenderMode::ScreenSpaceOverlay)));
    EXPECT_EQ(dump["objects"][1]["position"],
              (nlohmann::ordered_json{{"x", 2}, {"y", 1}, {"z", 0}}));
    // An object outside any canvas has no rectangle, and one that shows no picture has no sprite.
    // Both fields are still there, as null.
    EXPECT_TRUE(dump["objects"][1]["rect"].is_null());
    EXPECT_TRUE(dump["objects"][0]["sprite"].is_null());
    EXPECT_EQ(dump["sounds"], (nlohmann::ordered_json::array(
                                  {{{"clip", "Audio/Test/beep"}, {"loop", true}, {"source", -1}}})))
        << "a source outside the audio manager's pool";
    EXPECT_EQ(
        dump["urls"],
        (nlohmann::ordered_json::array({"https://example.com/privacy", "file:///etc/passwd"})));
    // The refusal is visible in the log alone, as a warning; the list of addresses does not mark
    // it.
    bool refusalLogged = false;
    for (const auto& line : dump["log"])
        refusalLogged |= line["level"] == "warning" &&
                         line["text"].get<std::string>().find("URL refused") != std::string::npos;
    EXPECT_TRUE(refusalLogged);

    // The log and the sounds are drained; the URLs are the run's.
    const auto again = app::dumpScene(context());
    EXPECT_TRUE(again["log"].empty());
    EXPECT_TRUE(again["sounds"].empty());
    EXPECT_EQ(again["urls"].size(), 2u);
}

// Minimising a window usually takes its focus too, so two events come for one departure, and two
// more for the return. Behaviours must hear one pause and one resume.
TEST_F(RunnerTest, WindowGoingAwayPausesAndFlushesAndCloseQuits) {
    open();
    PauseProbe& probe = Object::createRoot(context(), "Pauser").addComponent<PauseProbe>();
    application->onWindowEvent(WindowEvent::Minimized);
    application->onWindowEvent(WindowEvent::FocusLost);
    EXPECT_TRUE(application->paused());
    EXPECT_EQ(probe.heard, std::vector<bool>{true});
    Log log;
    log.setEchoToStderr(false);
    // Read before another frame is run: the flush belongs to the pause and cannot wait for the
    // game to step again.
    PreferenceStore onDisk(*options.dataFolder / app::Application::kPreferencesFile, log);
    EXPECT_EQ(onDisk.load(), PreferenceStore::LoadResult::Loaded);

    application->onWindowEvent(WindowEvent::Restored);
    application->onWindowEvent(WindowEvent::FocusGained);
    EXPECT_FALSE(application->paused());
    EXPECT_EQ(probe.heard, (std::vector<bool>{true, false}));

    // step() tells whether the run goes on. The request to close takes effect at the next step,
    // which returns false, and the reason is kept for later.
    EXPECT_TRUE(application->step());
    application->onWindowEvent(WindowEvent::CloseRequested);
    EXPECT_FALSE(application->step());
    EXPECT_EQ(application->quitReason(), "window closed");
}

// Quitting pauses first, once: a minimised window that is then closed
// does not pause twice, a running one is paused and its pause saved.
TEST_F(RunnerTest, QuitPausesARunningAppOnceAndSavesWhatThePauseWrote) {
    struct Case {
        bool pausedBefore;
        std::vector<bool> heard;
    };
    // Both rows expect a single pause. In the first it comes from close() itself; in the second
    // the window was minimised before, and close() must not add another.
    for (const Case& c : {Case{false, {true}}, Case{true, {true}}}) {
        SCOPED_TRACE(c.pausedBefore ? "paused before" : "running");
        open();
        PauseProbe& probe = Object::createRoot(context(), "Pauser").addComponent<PauseProbe>();
        ASSERT_TRUE(run("frames 2").ok);
        if (c.pausedBefore) application->onWindowEvent(WindowEvent::Minimized);
        // Taken before close() and after any earlier pause. No frame runs in between, so the same
        // number is right for both cases.
        const int frame = static_cast<int>(context().clock().frameCount());
        application->close();
        EXPECT_EQ(probe.heard, c.heard);
        Log log;
        log.setEchoToStderr(false);
        PreferenceStore onDisk(*options.dataFolder / app::Application::kPreferencesFile, log);
        ASSERT_EQ(onDisk.load(), PreferenceStore::LoadResult::Loaded);
        EXPECT_EQ(onDisk.getInt("pausedAtFrame"), frame);
    }
}

}  // namespace
}  // namespace engine::testing
