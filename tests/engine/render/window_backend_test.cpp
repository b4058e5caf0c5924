// The window backend on SDL's dummy video driver (no display needed): the
// window's events as the app sees them, the fullscreen key, and a frame
// identical to the headless backend's.

#include "engine/render/window_backend.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "render_fixture.h"

namespace engine::testing {
namespace {

class WindowBackendTest : public ::testing::Test {
  protected:
    WindowBackendTest() {
        context.log().setEchoToStderr(false);
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        WindowOptions options;
        options.width = 160;
        options.height = 100;
        window = WindowBackend::open(options, context.log());
    }

    SDL_Event windowEvent(Uint8 kind, Uint32 id) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = kind;
        e.window.windowID = id;
        return e;
    }

    Context context;
    std::unique_ptr<WindowBackend> window;
};

TEST_F(WindowBackendTest, ReportsWhatTheAppMustReactTo) {
    ASSERT_TRUE(window);
    const Uint32 id = window->windowId();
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
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_EQ(window->handleEvent(quit), WindowEvent::CloseRequested);
}

TEST_F(WindowBackendTest, F11TogglesFullscreenOncePerPress) {
    ASSERT_TRUE(window);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_F11;
    EXPECT_EQ(window->handleEvent(key), WindowEvent::FullscreenToggled);
    EXPECT_TRUE(window->fullscreen());
    key.key.repeat = 1;
    EXPECT_EQ(window->handleEvent(key), WindowEvent::None) << "a held key repeats nothing";
    EXPECT_TRUE(window->fullscreen());
    key.key.repeat = 0;
    window->handleEvent(key);
    EXPECT_FALSE(window->fullscreen());
    key.key.keysym.sym = SDLK_a;
    EXPECT_EQ(window->handleEvent(key), WindowEvent::None);
}

TEST_F(WindowBackendTest, DrawsTheSameFrameAsTheHeadlessBackend) {
    ASSERT_TRUE(window);
    EXPECT_EQ(window->screenSize(), (Vec2{160, 100}));
    const auto drawScene = [](Context& ctx, RenderBackend& backend) {
        RenderSystem& system = installRender(ctx, backend);
        Object& cameraObject = Object::createRoot(ctx, "Camera");
        Camera& camera = cameraObject.addComponent<Camera>();
        camera.orthographicSize = 0.5f;
        camera.backgroundColor = {0.2f, 0.4f, 0.8f, 1};
        Object& sprite = Object::createRoot(ctx, "Sprite");
        sprite.transform().setLocalScale({1.5f, 1.5f, 1});
        sprite.transform().setLocalRotation(30);
        auto picture = solidBitmap(30, 20, {250, 120, 10, 200});
        setPixel(*picture, 0, 0, kGreen);
        sprite.addComponent<SpriteRenderer>().sprite = spriteOf(picture);
        system.renderFrame();
        return system.readPixels();
    };
    const Bitmap shown = drawScene(context, *window);
    Context headlessContext;
    HeadlessBackend headless(160, 100, headlessContext.log());
    const Bitmap headlessFrame = drawScene(headlessContext, headless);
    ASSERT_EQ(shown.width, 160);
    EXPECT_EQ(countOf(shown, {51, 102, 204, 255}), countOf(headlessFrame, {51, 102, 204, 255}));
    EXPECT_EQ(shown.pixels, headlessFrame.pixels);
}

}  // namespace
}  // namespace engine::testing
