// The window backend on SDL's dummy video driver (no display needed): the
// window's events as the app sees them, the fullscreen key, a frame
// identical to the headless backend's, and frames that reuse the frame
// before on the window's own surface while SDL replaces that surface.

#include "engine/render/window_backend.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "engine/render/install.h"
#include "engine/render/render_system.h"
#include "paint_script.h"

namespace engine::testing {
namespace {

// Fixture for one 160 by 100 window. The tests build SDL events by hand and pass them straight to
// `handleEvent`, so nothing here depends on what SDL's own queue delivers.
class WindowBackendTest : public ::testing::Test {
  protected:
    WindowBackendTest() {
        context.log().setEchoToStderr(false);
        // SDL reads this hint when its video subsystem starts, so it has to be set before the
        // window is opened. Without it the tests would need a real display.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        WindowOptions options;
        options.width = 160;
        options.height = 100;
        window = WindowBackend::open(options, context.log());
    }

    // Builds an event with just the fields set here; the rest, including the two data values, stay
    // zero. A size or position therefore can't be read from the event itself.
    SDL_Event windowEvent(Uint8 kind, Uint32 id) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = kind;
        e.window.windowID = id;
        return e;
    }

    // Declared before the window because the window is opened with this context's log. Members are
    // destroyed in reverse order, so the window goes first.
    Context context;
    std::unique_ptr<WindowBackend> window;
};

TEST_F(WindowBackendTest, ReportsWhatTheAppMustReactTo) {
    // Opening can give an empty pointer, so each test that uses the window checks it before the
    // first dereference.
    ASSERT_TRUE(window);
    const Uint32 id = window->windowId();
    // The last two rows are the ones that must be ignored: `id + 1` is an event for some other
    // window, and a move is of no interest to the app even when the id matches.
    const std::vector<std::pair<SDL_Event, WindowEvent>> cases = {
        {windowEvent(SDL_WINDOWEVENT_MINIMIZED, id), WindowEvent::Minimized},
        {windowEvent(SDL_WINDOWEVENT_RESTORED, id), WindowEvent::Restored},
        {windowEvent(SDL_WINDOWEVENT_FOCUS_LOST, id), WindowEvent::FocusLost},
        {windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED, id), WindowEvent::FocusGained},
        {windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, id), WindowEvent::Resized},
        {windowEvent(SDL_WINDOWEVENT_CLOSE, id), WindowEvent::CloseRequested},
        {windowEvent(SDL_WINDOWEVENT_MINIMIZED, id + 1), WindowEvent::None},
        {windowEvent(SDL_WINDOWEVENT_MOVED, id), WindowEvent::None},
    };
    for (const auto& [event, expected] : cases) {
        EXPECT_EQ(window->handleEvent(event), expected) << int(event.window.event);
    }
    // A quit event carries no window id, yet it has to lead to the same answer as closing this
    // window.
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_EQ(window->handleEvent(quit), WindowEvent::CloseRequested);
}

// The same key event is sent three times: a fresh press turns fullscreen on, a repeat changes
// nothing, and a second fresh press turns it off again.
TEST_F(WindowBackendTest, F11TogglesFullscreenOncePerPress) {
    ASSERT_TRUE(window);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_F11;
    EXPECT_EQ(window->handleEvent(key), WindowEvent::FullscreenToggled);
    EXPECT_TRUE(window->fullscreen());
    // SDL marks the key-down events of a held key with a nonzero `repeat`. If those counted,
    // holding F11 would flip the window back and forth.
    key.key.repeat = 1;
    EXPECT_EQ(window->handleEvent(key), WindowEvent::None) << "a held key repeats nothing";
    EXPECT_TRUE(window->fullscreen());
    key.key.repeat = 0;
    window->handleEvent(key);
    EXPECT_FALSE(window->fullscreen());
    // With `repeat` still zero this is a fresh press, so the key alone is what makes the answer
    // None.
    key.key.keysym.sym = SDLK_a;
    EXPECT_EQ(window->handleEvent(key), WindowEvent::None);
}

TEST_F(WindowBackendTest, AltEnterTogglesFullscreenAndTheWindowedPlaceIsKept) {
    ASSERT_TRUE(window);
    // Gives the window a known place while it is still windowed; 30, 20 is what must come back
    // after fullscreen is entered.
    SDL_SetWindowPosition(SDL_GetWindowFromID(window->windowId()), 30, 20);
    // Nothing in this test polls SDL's queue, so the backend is told of the move by hand.
    window->handleEvent(windowEvent(SDL_WINDOWEVENT_MOVED, window->windowId()));
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_RETURN;
    EXPECT_EQ(window->handleEvent(key), WindowEvent::None) << "Enter alone is a key, not the window's";
    // Sets the right Alt bit alone, so either Alt key has to be enough rather than both bits
    // together.
    key.key.keysym.mod = KMOD_RALT;
    EXPECT_EQ(window->handleEvent(key), WindowEvent::FullscreenToggled);
    EXPECT_TRUE(window->fullscreen());
    // A move reported during fullscreen must not replace the remembered windowed place. If it did,
    // leaving fullscreen or saving the placement would use the fullscreen position.
    window->handleEvent(windowEvent(SDL_WINDOWEVENT_MOVED, window->windowId()));
    const WindowPlacement kept = window->windowedPlacement();
    EXPECT_EQ(kept.x, 30);
    EXPECT_EQ(kept.y, 20);
    EXPECT_EQ(kept.width, 160);
    EXPECT_EQ(kept.height, 100);
    // The modifier is still set from before, so this is Alt with the keypad's Enter, which has to
    // work like the main one and here leaves fullscreen.
    key.key.keysym.sym = SDLK_KP_ENTER;
    window->handleEvent(key);
    EXPECT_FALSE(window->fullscreen());
}

// A remembered place that no display shows any more (an unplugged monitor)
// is not used: the window opens centred where it can be seen.
TEST_F(WindowBackendTest, APlaceOffEveryDisplayOpensCentred) {
    // The first place is on the display, the second is off it in x alone, and the third is off it
    // in both directions with negative values.
    const struct {
        std::pair<int, int> asked;
        bool kept;
    } cases[] = {{{40, 30}, true}, {{20000, 30}, false}, {{-5000, -5000}, false}};
    for (const auto& c : cases) {
        WindowOptions options;
        options.width = 160;
        options.height = 100;
        options.position = c.asked;
        auto placed = WindowBackend::open(options, context.log());
        ASSERT_TRUE(placed);
        const WindowPlacement at = placed->windowedPlacement();
        // The left side is true when both coordinates came back as asked, and it must equal
        // `kept`. For 20000, 30 it must be false, so the window may not open there.
        EXPECT_EQ(at.x == c.asked.first && at.y == c.asked.second, c.kept) << c.asked.first;
        SDL_Rect display{};
        SDL_GetDisplayBounds(0, &display);
        // Checked for kept and replaced places alike. For the place 40, 30 the middle is 40 + 80
        // and 30 + 50, so 120, 80 must lie on the first display.
        const SDL_Point middle{at.x + at.width / 2, at.y + at.height / 2};
        EXPECT_TRUE(SDL_PointInRect(&middle, &display));
    }
}

// One lambda draws the scene for both backends, so a difference in pixels can only come from the
// backend or its context, not from the scene.
TEST_F(WindowBackendTest, DrawsTheSameFrameAsTheHeadlessBackend) {
    ASSERT_TRUE(window);
    EXPECT_EQ(window->screenSize(), (Vec2{160, 100}));
    const auto drawScene = [](Context& ctx, RenderBackend& backend) {
        render::install(ctx);
        RenderSystem& system = attachRenderBackend(ctx, backend);
        Object& cameraObject = Object::createRoot(ctx, "Camera");
        Camera& camera = cameraObject.addComponent<Camera>();
        camera.orthographicSize = 0.5f;
        camera.backgroundColor = {0.2f, 0.4f, 0.8f, 1};
        Object& sprite = Object::createRoot(ctx, "Sprite");
        sprite.transform().setLocalScale({1.5f, 1.5f, 1});
        sprite.transform().setLocalRotation(30);
        auto picture = solidBitmap(30, 20, {250, 120, 10, 200});
        // The picture is otherwise one colour. A single green corner makes a flipped or mirrored
        // drawing show up in the comparison.
        setPixel(*picture, 0, 0, kGreen);
        sprite.addComponent<SpriteRenderer>().sprite = spriteOf(picture);
        system.renderFrame();
        // Read back after the frame is rendered, and returned as a bitmap that the comparison can
        // use once both scenes are drawn.
        return system.readPixels();
    };
    const Bitmap shown = drawScene(context, *window);
    // The second scene gets its own context; in a shared one the first camera and sprite would
    // still be there and be drawn again.
    Context headlessContext;
    HeadlessBackend headless(160, 100, headlessContext.log());
    const Bitmap headlessFrame = drawScene(headlessContext, headless);
    ASSERT_EQ(shown.width, 160);
    // The background colour in bytes: 0.2, 0.4 and 0.8 times 255 give 51, 102 and 204. The counts
    // show at a glance whether the sprite covers a different area, before the full comparison
    // below.
    EXPECT_EQ(countOf(shown, {51, 102, 204, 255}), countOf(headlessFrame, {51, 102, 204, 255}));
    EXPECT_EQ(shown.pixels, headlessFrame.pixels);
}

// Two windows side by side: one reusing its frames, one drawing every frame
// whole. Each frame of the first must match the same frame drawn on the
// second, whatever happens to the first one's surface.
class WindowFrameReuseTest : public ::testing::Test {
  protected:
    // Both windows are opened from the same options, and `reuseFrames` is switched off just before
    // the second. That one serves as the reference for what a frame should look like.
    WindowFrameReuseTest() {
        context.log().setEchoToStderr(false);
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        WindowOptions options;
        options.width = 64;
        options.height = 48;
        reused = WindowBackend::open(options, context.log());
        options.reuseFrames = false;
        whole = WindowBackend::open(options, context.log());
    }

    // `midFrame` runs after the first `split` calls of the reused window's frame.
    void drawAndCompare(const Frame& frame, const std::string& what,
                        const std::function<void()>& midFrame = {}, std::size_t split = 5) {
        // The frame is played one call at a time so that `midFrame` can run between two calls. It
        // runs before call number `split`, counted from zero, and not at all if the frame is no
        // longer than that.
        reused->beginFrame();
        for (std::size_t i = 0; i < frame.size(); ++i) {
            if (midFrame && i == split) midFrame();
            script.play(*reused, frame[i]);
        }
        reused->present();
        whole->beginFrame();
        script.play(*whole, frame);
        whole->present();
        // Either result can be empty, so both are checked before use. The ASSERT lines return from
        // this helper alone; the calling test carries on with its next frame.
        const std::optional<Bitmap> shown = reused->presentedFrame();
        const std::optional<Bitmap> expected = whole->presentedFrame();
        ASSERT_TRUE(shown && expected) << what;
        // Sizes are compared before pixels, so a resize that reached just one window is reported
        // as such and not as a pixel difference.
        ASSERT_EQ(shown->width, expected->width) << what;
        ASSERT_EQ(shown->height, expected->height) << what;
        // Comparing inside EXPECT_TRUE keeps a failure from printing both pixel buffers.
        EXPECT_TRUE(shown->pixels == expected->pixels) << what;
    }

    // Draws the town at 0, 3, 6 and so on, so eight frames end at 21. Each call starts again from
    // 0, which makes its first frame a jump back from wherever the last one ended.
    void drive(int frames, const std::string& what) {
        for (int i = 0; i < frames; ++i) drawAndCompare(town(float(i * 3)), what);
    }

    Context context;
    PaintScript script;
    std::unique_ptr<WindowBackend> reused, whole;
};

// Warms up the reuse, then changes the window in four ways and checks after each that the frames
// are still exact and that reuse has started again.
TEST_F(WindowFrameReuseTest, FramesStayExactWhileTheWindowSurfaceIsReplaced) {
    ASSERT_TRUE(reused && whole);
    drive(8, "car moving");
    // The same count is expected after every later run of frames, so it can't be a running total
    // over frames.
    EXPECT_EQ(reused->reusedCalls(), kStillCalls) << "the window's frames are reused";
    EXPECT_EQ(whole->reusedCalls(), 0u);

    // `size` is left empty for the fullscreen changes, whose resulting size isn't fixed here; the
    // `x > 0` test below then skips the size check.
    struct Change {
        const char* what;
        std::function<void(WindowBackend&)> apply;
        Vec2 size;
    };
    const Change changes[] = {
        {"made larger", [](WindowBackend& w) { w.setWindowSize(96, 64); }, {96, 64}},
        {"made smaller", [](WindowBackend& w) { w.setWindowSize(60, 44); }, {60, 44}},
        {"fullscreen", [](WindowBackend& w) { w.toggleFullscreen(); }, {}},
        {"back from fullscreen", [](WindowBackend& w) { w.toggleFullscreen(); }, {}},
    };
    for (const Change& change : changes) {
        const Vec2 sizeBefore = reused->screenSize();
        change.apply(*reused);
        // Both windows must change together, since `drawAndCompare` requires frames of equal size.
        change.apply(*whole);
        if (change.size.x > 0) {
            EXPECT_EQ(reused->screenSize(), change.size) << change.what;
        }
        // A fullscreen change may leave the size as it was, so the loss of the old frame is
        // required only when the size really differs.
        if (reused->screenSize() != sizeBefore) {
            EXPECT_FALSE(reused->presentedFrame()) << change.what << ": the old surface is gone";
        }
        drive(6, std::string("after the window was ") + change.what);
        // Exact pixels alone would also pass if reuse had stopped for good after the change, so
        // the count is checked as well.
        EXPECT_EQ(reused->reusedCalls(), kStillCalls) << change.what;
    }
}

TEST_F(WindowFrameReuseTest, ASurfaceReplacedDuringAFrameGetsTheWholeFrame) {
    ASSERT_TRUE(reused && whole);
    // Replaced while the frame is still taking calls from the kept pixels,
    // and after it has put them back and drawn on.
    for (std::size_t split : {std::size_t{5}, kStillCalls + 1}) {
        // Gets reuse going again before the resize. The assertion below stops the test if it
        // isn't, because the resize would then not interrupt a reused frame.
        drive(6, "before");
        ASSERT_EQ(reused->reusedCalls(), kStillCalls);
        // Picks a width that differs from the current one, so every resize is a real one: 64
        // becomes 80 in the first pass, and 80 becomes 64 in the second.
        const int width = int(reused->screenSize().x) == 64 ? 80 : 64;
        // The reference is resized before its frame starts and so draws all of it at the new size.
        // The reusing window gets the same size halfway through its frame and must still end up
        // equal.
        whole->setWindowSize(width, 48);
        drawAndCompare(
            town(20), "resized during the frame, after call " + std::to_string(split),
            [&] { reused->setWindowSize(width, 48); }, split);
        drive(6, "after a resize during a frame");
        EXPECT_EQ(reused->reusedCalls(), kStillCalls);
    }
}

}  // namespace
}  // namespace engine::testing
