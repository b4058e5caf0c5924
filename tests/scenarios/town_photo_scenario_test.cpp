// A photo of the town through the real game screen: the camera button and
// F12 each save a PNG at twice the screen's size into the pictures folder
// under "Tiny Town/", showing the whole map and none of the tool bar, with a
// flash over the screen and the shutter sound.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <iterator>

#include "engine/core/log.h"
#include "engine/prefs/preference_store.h"
#include "engine/render/image_codec.h"
#include "scenario_harness.h"

namespace engine::testing {
namespace {

Bitmap decode(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    auto bitmap = decodeImage(bytes);
    EXPECT_TRUE(bitmap) << file;
    return bitmap ? *bitmap : Bitmap{};
}

template <class Test>
int countPixels(const Bitmap& b, int x0, int y0, int x1, int y1, Test test) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (test(&b.pixels[(static_cast<std::size_t>(y) * b.width + x) * 4])) ++n;
    return n;
}

// The tool bar's panel is this flat cream (UI/Game/banzi).
bool toolBarCream(const std::uint8_t* p) {
    return std::abs(p[0] - 255) <= 3 && std::abs(p[1] - 248) <= 3 && std::abs(p[2] - 236) <= 3;
}
bool grass(const std::uint8_t* p) { return p[1] > p[0] + 40 && p[1] > p[2] + 40; }

TEST(TownPhotoScenario, CameraButtonAndF12SaveTheWholeMapAtTwiceTheScreenSize) {
    Scenario scenario;
    {
        // The first game's tutorial has been played: the screen takes every tap.
        Log log;
        log.setEchoToStderr(false);
        std::filesystem::create_directories(scenario.dataFolder());
        PreferenceStore store(scenario.dataFolder() / "prefs.dat", log);
        store.setInt("Teach", 1);
        store.flushAndWait();
    }
    const auto pictures = scenario.folder() / "Pictures";
    ASSERT_EQ(setenv("XDG_PICTURES_DIR", pictures.c_str(), 1), 0);
    const BinaryRun run = scenario.run(
        {"--headless", "--data-dir", scenario.dataFolder().string(), "--assets", TOWN_ASSET_DIR,
         "--scene", "Intro", "--lang", "English", "--size", "640x360", "--script",
         scenarioScript("town_photo.txt").string()});
    unsetenv("XDG_PICTURES_DIR");
    ASSERT_EQ(run.exitCode, 0) << run.errorOutput;

    const auto dump = scenario.readJson("photos.json");
    std::vector<std::filesystem::path> saved;
    for (const auto& line : dump["log"]) {
        const std::string text = line["text"];
        if (text.rfind("Photo saved: ", 0) == 0) saved.emplace_back(text.substr(13));
    }
    ASSERT_EQ(saved.size(), 2u) << "one by the button, one by F12";
    int shutters = 0;
    for (const auto& sound : dump["sounds"]) shutters += sound["clip"] == "Audio/按钮音效/快门";
    EXPECT_EQ(shutters, 2);

    const Bitmap screen = decode(scenario.folder() / "game.png");
    const int screenCream = countPixels(screen, 0, 0, screen.width, screen.height, toolBarCream);
    ASSERT_GT(screenCream, 1000) << "the game screen shows its tool bar";
    for (const auto& file : saved) {
        SCOPED_TRACE(file.string());
        EXPECT_EQ(file.parent_path(), pictures / "Tiny Town");
        EXPECT_EQ(file.extension(), ".png");
        const Bitmap photo = decode(file);
        ASSERT_EQ(photo.width, 1280);
        ASSERT_EQ(photo.height, 720);
        // No tool bar: next to none of its cream (a house's wall may come near
        // it), where a picture of the screen at this size would have 4x as much.
        EXPECT_LT(countPixels(photo, 0, 0, photo.width, photo.height, toolBarCream),
                  screenCream * 4 / 100);
        // The whole map, framed: grass reaches far to both sides but nowhere
        // touches the photo's edge.
        const int w = photo.width, h = photo.height;
        EXPECT_GT(countPixels(photo, 0, 0, w / 8, h, grass), 0) << "grass in the left eighth";
        EXPECT_GT(countPixels(photo, w - w / 8, 0, w, h, grass), 0) << "grass in the right eighth";
        EXPECT_EQ(countPixels(photo, 0, 0, w, 2, grass) + countPixels(photo, 0, h - 2, w, h, grass) +
                      countPixels(photo, 0, 0, 2, h, grass) + countPixels(photo, w - 2, 0, w, h, grass),
                  0)
            << "the map is cut off at an edge";
    }

    // The flash: white over the screen as the photo is taken, gone after.
    const Bitmap flash = decode(scenario.folder() / "flash.png");
    const auto white = [](const std::uint8_t* p) { return p[0] > 235 && p[1] > 235 && p[2] > 235; };
    EXPECT_GT(countPixels(flash, 0, 0, flash.width, flash.height, white),
              flash.width * flash.height * 9 / 10);
    const Bitmap after = decode(scenario.folder() / "after.png");
    EXPECT_LT(countPixels(after, 0, 0, after.width, after.height, white),
              after.width * after.height / 10);
}

}  // namespace
}  // namespace engine::testing
