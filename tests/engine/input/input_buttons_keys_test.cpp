// Mouse buttons, wheel and keys: a press lasts at least one frame.

#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/input/key_names.h"

namespace engine {
namespace {

// A release that arrives in the same frame as its press waits for the next sample, so code polling
// once per frame cannot miss a quick click. Each event brings its own position: (10, 10) is
// reported with the press, (12, 10) with the release.
TEST(InputMouse, PressAndReleaseInOneFrameGiveADownFrameAndAnUpFrame) {
    Input input;
    input.feedMouseButton(0, true, {10, 10});
    input.feedMouseButton(0, false, {12, 10});
    input.sample();
    EXPECT_TRUE(input.mouseButtonDown(0));
    EXPECT_TRUE(input.mouseButton(0));
    EXPECT_FALSE(input.mouseButtonUp(0));
    EXPECT_EQ(input.mousePosition(), (Vec2{10, 10}));

    input.sample();
    EXPECT_FALSE(input.mouseButtonDown(0));
    EXPECT_FALSE(input.mouseButton(0));
    EXPECT_TRUE(input.mouseButtonUp(0));
    EXPECT_EQ(input.mousePosition(), (Vec2{12, 10}));

    // The up state also lasts a single frame.
    input.sample();
    EXPECT_FALSE(input.mouseButtonUp(0));
}

TEST(InputMouse, MovesAfterADeferredReleaseKeepTheirOrder) {
    Input input;
    input.feedMouseButton(0, true, {0, 0});
    input.sample();
    input.feedMouseButton(0, false, {5, 5});
    input.feedMouseButton(0, true, {6, 6});
    input.feedMouseMove({7, 7});
    // Only the release is applied here. The new press has to wait a frame, and the move queued
    // behind it waits too; otherwise the position would jump to (7, 7) before the press was seen.
    input.sample();
    EXPECT_TRUE(input.mouseButtonUp(0));
    EXPECT_EQ(input.mousePosition(), (Vec2{5, 5}));
    input.sample();
    EXPECT_TRUE(input.mouseButtonDown(0));
    EXPECT_EQ(input.mousePosition(), (Vec2{7, 7}));
}

TEST(InputMouse, ButtonsOutOfRangeReadAsUp) {
    Input input;
    // Feeding an unknown button is as harmless as asking for one: both leave the state reading
    // false.
    input.feedMouseButton(7, true, {0, 0});
    input.sample();
    EXPECT_FALSE(input.mouseButton(7));
    EXPECT_FALSE(input.mouseButtonDown(-1));
}

TEST(InputMouse, WheelSumsTheFrameAndResets) {
    Input input;
    input.feedWheel(1);
    input.feedWheel(0.5f);
    input.sample();
    EXPECT_FLOAT_EQ(input.mouseWheel(), 1.5f);
    // With nothing fed since the last sample, the wheel reads 0 rather than repeating 1.5.
    input.sample();
    EXPECT_FLOAT_EQ(input.mouseWheel(), 0);
}

TEST(InputKeys, TappedKeyIsHeldForOneFrameThenUp) {
    Input input;
    input.feedKey(Key::Escape, true);
    input.feedKey(Key::Escape, false);
    // Queued after Escape's deferred release, yet reported in the same frame: one key's wait does
    // not hold back another key.
    input.feedKey(Key::Menu, true);
    input.sample();
    EXPECT_TRUE(input.keyDown(Key::Escape));
    EXPECT_TRUE(input.key(Key::Escape));
    EXPECT_TRUE(input.key(Key::Menu));
    input.sample();
    EXPECT_TRUE(input.keyUp(Key::Escape));
    EXPECT_FALSE(input.key(Key::Escape));
    EXPECT_TRUE(input.key(Key::Menu));
    // A held key stays on in key(), but keyDown() is true only in its first frame.
    EXPECT_FALSE(input.keyDown(Key::Menu));
}

TEST(InputKeyNames, NamesRoundTripAndIgnoreCase) {
    for (Key key : {Key::Escape, Key::Home, Key::Menu, Key::Back, Key::F11, Key::Space, Key::Enter,
                    Key::Left, Key::Right, Key::Up, Key::Down, Key::F12, Key::Z, Key::Y, Key::Ctrl,
                    Key::Shift}) {
        // An unknown name yields an empty optional, which never equals a key, so a key lacking a
        // usable name fails here.
        EXPECT_EQ(keyFromName(keyName(key)), key) << keyName(key);
    }
    EXPECT_EQ(keyFromName("escape"), Key::Escape);
    // "Return" is accepted as a second name for Enter, while abbreviations such as "Esc" and the
    // empty string give no key.
    EXPECT_EQ(keyFromName("Return"), Key::Enter);
    EXPECT_EQ(keyFromName("Esc"), std::nullopt);
    EXPECT_EQ(keyFromName(""), std::nullopt);
}

}  // namespace
}  // namespace engine
