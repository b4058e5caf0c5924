// The windowed event pump: window and application events to the window
// handler, everything else to the input translator, sizes to both.

#include "engine/platform/sdl_window_events.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "engine/input/input.h"
#include "engine/input/sdl_input.h"

namespace engine {
namespace {

class SdlWindowEventsTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError(); }
    void TearDown() override { SDL_Quit(); }

    static void push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }
};

TEST_F(SdlWindowEventsTest, WindowEventsGoToTheHandlerAndInputToInput) {
    Input input;
    SdlInput translator(input);
    translator.setWindowSize(100, 100);
    SdlWindowEvents pump(translator);

    SDL_Event resized{};
    resized.type = SDL_WINDOWEVENT;
    resized.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    resized.window.data1 = 400;
    resized.window.data2 = 300;
    push(resized);
    SDL_Event click{};
    click.type = SDL_MOUSEBUTTONDOWN;
    click.button.button = SDL_BUTTON_LEFT;
    click.button.x = 10;
    click.button.y = 0;
    push(click);
    SDL_Event fullscreenKey{};
    fullscreenKey.type = SDL_KEYDOWN;
    fullscreenKey.key.keysym.sym = SDLK_F11;
    push(fullscreenKey);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    push(quit);

    std::vector<Uint32> handled;
    pump.pump([&](const SDL_Event& e) { handled.push_back(e.type); });
    EXPECT_EQ(handled, (std::vector<Uint32>{SDL_WINDOWEVENT, SDL_KEYDOWN, SDL_QUIT}));

    input.sample();
    EXPECT_TRUE(input.mouseButtonDown(0));
    // Flipped by the new window height, not the old one.
    EXPECT_EQ(input.mousePosition(), (Vec2{10, 299}));
    EXPECT_TRUE(input.keyDown(Key::F11));
}

}  // namespace
}  // namespace engine
