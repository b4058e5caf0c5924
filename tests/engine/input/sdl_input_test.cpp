// SDL events into Input: y flipped to a bottom-left origin, fingers scaled to
// the window and numbered from the smallest free id.

#include "engine/input/sdl_input.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/input/input.h"

namespace engine {
namespace {

// Hand-built SDL events go through SdlInput into Input, and the tests check what Input then
// reports. The builder functions zero an SDL_Event and fill only the union member that belongs to
// its type. Each test hands over a batch of events, calls input.sample() to make them visible as
// one frame, and then asserts. The fixture's window of 800 by 600 is the basis of the expected
// positions.
SDL_Event mouseButton(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    return e;
}

SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event key(Uint32 type, SDL_Keycode code, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = code;
    e.key.repeat = repeat;
    return e;
}

class SdlInputTest : public ::testing::Test {
  protected:
    Input input;
    SdlInput sdl{input};
    void SetUp() override { sdl.setWindowSize(800, 600); }
};

TEST_F(SdlInputTest, MousePositionsAreFlippedToABottomLeftOrigin) {
    // SDL numbers the right button 3 and Input numbers it 1, so buttons are mapped, not just
    // shifted by one. Row 0 is the top pixel row: 600 - 1 - 0 = 599.
    sdl.handle(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 10, 0));
    input.sample();
    EXPECT_TRUE(input.mouseButtonDown(1));
    EXPECT_EQ(input.mousePosition(), (Vec2{10, 599}));

    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    // The integer wheel.y stays 0, so the result can only come from preciseY. The flipped
    // direction negates it, 2 to -2.
    wheel.wheel.preciseY = 2;
    wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    sdl.handle(wheel);
    input.sample();
    EXPECT_FLOAT_EQ(input.mouseWheel(), -2);
}

TEST_F(SdlInputTest, FingersAreScaledAndNumberedFromTheSmallestFreeId) {
    // Finger coordinates are fractions, not pixel rows, so nothing is subtracted for the last row:
    // 0.25 * 800 = 200 and (1 - 0) * 600 = 600.
    sdl.handle(finger(SDL_FINGERDOWN, 9001, 0.25f, 0.0f));
    sdl.handle(finger(SDL_FINGERDOWN, 42, 0.5f, 0.5f));
    input.sample();
    ASSERT_EQ(input.touchCount(), 2);
    EXPECT_EQ(input.touch(0).fingerId, 0);
    EXPECT_EQ(input.touch(0).position, (Vec2{200, 600}));
    EXPECT_EQ(input.touch(1).fingerId, 1);

    sdl.handle(finger(SDL_FINGERUP, 9001, 0.25f, 0.0f));
    // This sample lets the lifted finger leave the list, which frees id 0 for the next finger.
    input.sample();
    sdl.handle(finger(SDL_FINGERDOWN, 7, 1.0f, 1.0f));
    sdl.handle(finger(SDL_FINGERMOTION, 42, 0.5f, 0.25f));
    input.sample();
    ASSERT_EQ(input.touchCount(), 2);
    // The list order is not the id order: finger 42 keeps id 1 but moves up to index 0, and the
    // newcomer takes id 0 at index 1.
    EXPECT_EQ(input.touch(0).fingerId, 1);
    EXPECT_EQ(input.touch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(input.touch(0).position, (Vec2{400, 450}));
    EXPECT_EQ(input.touch(1).fingerId, 0);
    EXPECT_EQ(input.touch(1).position, (Vec2{800, 0}));
}

TEST_F(SdlInputTest, WithTouchFromMouseRealFingersStartAtOneAndSynthesisedMouseIsDropped) {
    input.setEmulateTouchFromMouse(true);
    sdl.handle(finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f));
    // SDL marks mouse events it makes from touches with SDL_TOUCH_MOUSEID. If this one were
    // accepted, a single finger would count as two touches.
    sdl.handle(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 400, 300, SDL_TOUCH_MOUSEID));
    input.sample();
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.touch(0).fingerId, 1);
    EXPECT_FALSE(input.mouseButton(0));

    sdl.handle(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 100));
    input.sample();
    ASSERT_EQ(input.touchCount(), 2);
    EXPECT_EQ(input.touch(1).fingerId, Input::kMouseFinger);
    // The emulated touch keeps the mouse's pixel formula: 600 - 1 - 100 = 499.
    EXPECT_EQ(input.touch(1).position, (Vec2{100, 499}));
}

TEST_F(SdlInputTest, PhoneKeysMapToTheirKeysAndRepeatsAreIgnored) {
    sdl.handle(key(SDL_KEYDOWN, SDLK_AC_BACK));
    sdl.handle(key(SDL_KEYDOWN, SDLK_AC_HOME));
    sdl.handle(key(SDL_KEYDOWN, SDLK_MENU));
    input.sample();
    EXPECT_TRUE(input.keyDown(Key::Escape));
    EXPECT_TRUE(input.keyDown(Key::Home));
    EXPECT_TRUE(input.keyDown(Key::Menu));

    sdl.handle(key(SDL_KEYUP, SDLK_AC_BACK));
    // The repeat arrives after the release in the same frame. Counting it as a press would leave
    // Escape held.
    sdl.handle(key(SDL_KEYDOWN, SDLK_AC_BACK, 1));
    input.sample();
    EXPECT_TRUE(input.keyUp(Key::Escape));
    EXPECT_FALSE(input.key(Key::Escape));

    SDL_Event other{};
    other.type = SDL_WINDOWEVENT;
    EXPECT_FALSE(sdl.handle(other));
}

}  // namespace
}  // namespace engine
