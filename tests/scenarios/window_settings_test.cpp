// The remembered window: the settings file read and written, the runs that
// use one, and a windowed run (SDL's dummy video driver) that opens where the
// file says and writes back where it was left, fullscreen included.

#include "app/window_settings.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "app/application.h"
#include "engine/core/context.h"
#include "engine/core/log.h"
#include "engine/render/window_backend.h"
#include "fixture_assets.h"
#include "tests/support/scratch_folder.h"

namespace engine::testing {
namespace {

// The settings file sits in a config folder that the fixture leaves unmade: write() creates it,
// and the test that saves first relies on saveWindowSettings to do so. The same log goes to each
// save and load, which is how warned() learns what they reported.
class WindowSettingsTest : public ::testing::Test {
  protected:
    WindowSettingsTest() { log.setEchoToStderr(false); }
    std::filesystem::path file() const { return scratch.path() / "config" / "window.conf"; }
    // The folder comes first because an ofstream creates no directories. The stream is a
    // temporary, closed at the end of its statement, so the text is in the file before a load
    // reads it, and earlier content is replaced.
    void write(const std::string& text) {
        std::filesystem::create_directories(file().parent_path());
        std::ofstream(file()) << text;
    }
    // Searches everything recent() returns, so a warning from an earlier step counts as long as it
    // is still listed.
    bool warned() const {
        for (const auto& line : log.recent())
            if (line.level == LogLevel::Warning) return true;
        return false;
    }
    ScratchFolder scratch;
    Log log;
};

TEST_F(WindowSettingsTest, WhatIsSavedIsLoaded) {
    // The first case has a negative x, as a window partly off the left edge would, so the sign
    // must survive the file. The second has no position, which must come back as none and not as
    // 0, 0.
    const struct {
        const char* name;
        app::WindowSettings settings;
    } cases[] = {
        {"placed window", {std::pair{-40, 1200}, 1600, 900, false}},
        {"fullscreen without a place", {std::nullopt, 640, 360, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(app::saveWindowSettings(file(), c.settings, log));
        const auto loaded = app::loadWindowSettings(file(), log);
        ASSERT_TRUE(loaded);
        EXPECT_EQ(loaded->position, c.settings.position);
        EXPECT_EQ(loaded->width, c.settings.width);
        EXPECT_EQ(loaded->height, c.settings.height);
        EXPECT_EQ(loaded->fullscreen, c.settings.fullscreen);
        // A successful save leaves no temporary file beside the settings.
        EXPECT_FALSE(std::filesystem::exists(file().string() + ".tmp"));
    }
    EXPECT_FALSE(warned());
}

TEST_F(WindowSettingsTest, AMissingFileIsQuietAndABadOneIsNamedAndIgnored) {
    // Nothing has called write() yet, so the file really is missing here.
    EXPECT_FALSE(app::loadWindowSettings(file(), log));
    EXPECT_FALSE(warned()) << "no file yet is the first run, not a fault";

    // Each text but the last breaks one rule and keeps the other lines valid, so the load has to
    // reject it for that rule. The junk gives its length of 5 because it starts with a zero byte,
    // where a plain C string would end and leave the text empty.
    const struct {
        const char* name;
        std::string text;
    } bad[] = {
        {"no size", "x=1\ny=2\nfullscreen=0\n"},
        {"size not a number", "width=wide\nheight=720\nfullscreen=0\n"},
        {"size zero", "width=0\nheight=720\nfullscreen=0\n"},
        {"size too big", "width=99999\nheight=720\nfullscreen=0\n"},
        {"fullscreen not 0 or 1", "width=800\nheight=600\nfullscreen=yes\n"},
        {"binary junk", std::string("\x00\xff\x10=\x01", 5)},
    };
    for (const auto& c : bad) {
        SCOPED_TRACE(c.name);
        write(c.text);
        log.drain();
        EXPECT_FALSE(app::loadWindowSettings(file(), log));
        EXPECT_TRUE(warned());
    }

    // A place out of reach is dropped (the window is centred), the rest kept.
    write("x=9999999\ny=5\nwidth=800\nheight=600\nfullscreen=1\n");
    const auto loaded = app::loadWindowSettings(file(), log);
    ASSERT_TRUE(loaded);
    // The position is one optional pair, so the bad x takes the usable y=5 with it.
    EXPECT_FALSE(loaded->position);
    EXPECT_TRUE(loaded->fullscreen);
}

TEST_F(WindowSettingsTest, OnlyInteractiveWindowedRunsRememberTheirWindow) {
    const std::map<std::string, std::string> values = {{"XDG_CONFIG_HOME", "/c"},
                                                       {"HOME", "/h"}};
    // A lookup over a fixed table keeps the result independent of the machine's own environment.
    const EnvLookup env = [&values](const char* name) -> std::optional<std::string> {
        auto it = values.find(name);
        return it == values.end() ? std::nullopt : std::optional(it->second);
    };
    app::AppOptions windowed;
    // Both variables are set, so the expected path also shows that XDG_CONFIG_HOME goes before
    // HOME.
    EXPECT_EQ(app::windowSettingsFileFor(windowed, "app.id", env), "/c/app.id/window.conf");
    app::AppOptions headless;
    headless.headless = true;
    EXPECT_FALSE(app::windowSettingsFileFor(headless, "app.id", env));
    // A script alone is enough to rule the file out, even though this run is not headless.
    app::AppOptions scripted;
    scripted.script = "s.txt";
    EXPECT_FALSE(app::windowSettingsFileFor(scripted, "app.id", env));
}

// A whole run: the window opens where the file says, the fullscreen keys
// switch it through the window event path, and quitting writes back the
// windowed place and size together with the fullscreen state.
TEST_F(WindowSettingsTest, AWindowedRunOpensAsRememberedAndWritesBackWhereItWasLeft) {
    writeFixtureAssets(scratch.path() / "assets");
    write("x=60\ny=40\nwidth=800\nheight=450\nfullscreen=0\n");
    app::AppOptions options;
    options.dataFolder = scratch.path() / "data";
    options.assetFolder = scratch.path() / "assets";
    options.scene = kFixtureScene;
    // The path is handed over directly, so windowSettingsFileFor has no part in this run.
    options.windowSettingsFile = file();
    {
        app::Application application(options);
        std::string error;
        ASSERT_TRUE(application.open(error)) << error;
        WindowBackend* window = application.window();
        ASSERT_NE(window, nullptr);
        const WindowPlacement opened = window->windowedPlacement();
        EXPECT_EQ(opened.x, 60);
        EXPECT_EQ(opened.y, 40);
        EXPECT_EQ(opened.width, 800);
        EXPECT_EQ(opened.height, 450);
        EXPECT_FALSE(window->fullscreen());
        ASSERT_TRUE(application.runUntilFirstScene());

        // The key press goes into SDL's queue and takes effect in the next step(), so the state is
        // checked only after that.
        SDL_Event altEnter{};
        altEnter.type = SDL_KEYDOWN;
        altEnter.key.keysym.sym = SDLK_RETURN;
        altEnter.key.keysym.mod = KMOD_LALT;
        ASSERT_EQ(SDL_PushEvent(&altEnter), 1);
        ASSERT_TRUE(application.step());
        EXPECT_TRUE(window->fullscreen()) << "Alt+Enter";
        application.close();
    }
    // The run was closed while fullscreen, so 60, 40 and 800x450 can only come from the windowed
    // placement kept alongside it.
    auto remembered = app::loadWindowSettings(file(), log);
    ASSERT_TRUE(remembered);
    EXPECT_TRUE(remembered->fullscreen);
    EXPECT_EQ(remembered->position, (std::pair{60, 40})) << "the windowed place, not the screen's";
    EXPECT_EQ(remembered->width, 800);
    EXPECT_EQ(remembered->height, 450);

    // Opened again fullscreen; F11 leaves fullscreen; --size outranks the file.
    options.width = 1000;
    options.height = 500;
    // The file still says 800x450 and fullscreen. The given size replaces only the width and
    // height: the window must still open fullscreen, and the 1000x500 shows once F11 has left it.
    options.sizeGiven = true;
    {
        app::Application application(options);
        std::string error;
        ASSERT_TRUE(application.open(error)) << error;
        ASSERT_TRUE(application.window()->fullscreen());
        ASSERT_TRUE(application.runUntilFirstScene());
        SDL_Event f11{};
        f11.type = SDL_KEYDOWN;
        f11.key.keysym.sym = SDLK_F11;
        ASSERT_EQ(SDL_PushEvent(&f11), 1);
        ASSERT_TRUE(application.step());
        EXPECT_FALSE(application.window()->fullscreen());
        application.close();
    }
    remembered = app::loadWindowSettings(file(), log);
    ASSERT_TRUE(remembered);
    EXPECT_FALSE(remembered->fullscreen);
    EXPECT_EQ(remembered->width, 1000);
    EXPECT_EQ(remembered->height, 500);
}

}  // namespace
}  // namespace engine::testing
