// The game fills any window it is given: at sizes from 640x360 to 3840x2160
// and shapes from 9:21 to 21:9, the start screen, the game screen and the map
// list lay out with every button on the screen and no band at the edges.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "engine/render/image_codec.h"
#include "scenario_harness.h"

namespace engine::testing {
namespace {

struct Shape {
    int width, height;
    std::string name() const { return std::to_string(width) + "x" + std::to_string(height); }
};

const Shape kShapes[] = {{640, 360}, {3840, 2160}, {2520, 1080}, {640, 1494}, {1440, 1080}};

bool onScreen(const nlohmann::json& rect, const Shape& shape) {
    constexpr double kTolerance = 0.5;
    const double x = rect["x"], y = rect["y"], w = rect["width"], h = rect["height"];
    return x >= -kTolerance && y >= -kTolerance && x + w <= shape.width + kTolerance &&
           y + h <= shape.height + kTolerance;
}

bool isButton(const nlohmann::json& object) {
    for (const auto& component : object["components"])
        if (component["type"] == "Button" && component["enabled"] == true) return true;
    return false;
}

// The screen-space buttons (the map's cells pan with the map and are left
// out) that are off the screen. The weather dial sits in the corner with one
// button facing the player; the others are the dial's far side until it turns.
std::vector<std::string> buttonsOffScreen(const nlohmann::json& dump, const Shape& shape,
                                          int& counted) {
    std::vector<std::string> off;
    bool dialFacing = false, dialSeen = false;
    for (const auto& object : dump["objects"]) {
        if (object["active"] != true || object["rect"].is_null() || !isButton(object)) continue;
        const std::string path = object["path"];
        if (path.rfind("Canvas/", 0) != 0) continue;
        ++counted;
        const bool visible = onScreen(object["rect"], shape);
        if (path.rfind("Canvas/tianqi/", 0) == 0) {
            dialSeen = true;
            dialFacing |= visible;
        } else if (!visible) {
            off.push_back(path);
        }
    }
    if (dialSeen && !dialFacing) off.push_back("Canvas/tianqi (no button facing)");
    return off;
}

// Pure black pixels in the outer strip of the frame, where a band would be.
int blackAtTheEdges(const Bitmap& frame) {
    constexpr int kStrip = 6;
    int black = 0;
    for (int y = 0; y < frame.height; ++y) {
        for (int x = 0; x < frame.width; ++x) {
            const bool edge = x < kStrip || y < kStrip || x >= frame.width - kStrip ||
                              y >= frame.height - kStrip;
            if (!edge) continue;
            const std::uint8_t* p = &frame.pixels[(static_cast<std::size_t>(y) * frame.width + x) * 4];
            if (p[0] < 3 && p[1] < 3 && p[2] < 3) ++black;
        }
    }
    return black;
}

TEST(WindowShapesScenario, EveryScreenFillsEveryShapeWithEveryButtonOnIt) {
    Scenario scenario;
    scenario.finishTutorial();  // its overlays would take the tap on Back
    const BinaryRun run =
        scenario.run({"--headless", "--data-dir", scenario.dataFolder().string(), "--assets",
                      TOWN_ASSET_DIR, "--scene", "Intro", "--lang", "English", "--script",
                      scenarioScript("window_shapes.txt").string()});
    ASSERT_EQ(run.exitCode, 0) << run.errorOutput;

    const struct {
        const char* screen;
        const char* scene;
        int minButtons;
    } screens[] = {{"start", "Start", 1}, {"game", "Game", 10}, {"list", "SelectMap", 7}};
    for (const auto& screen : screens) {
        for (const Shape& shape : kShapes) {
            const std::string name = std::string(screen.screen) + "_" + shape.name();
            SCOPED_TRACE(name);
            const auto dump = scenario.readJson(name + ".json");
            EXPECT_EQ(dump["scene"], screen.scene);
            int counted = 0;
            EXPECT_EQ(buttonsOffScreen(dump, shape, counted), std::vector<std::string>{});
            EXPECT_GE(counted, screen.minButtons);

            std::ifstream in(scenario.folder() / (name + ".png"), std::ios::binary);
            const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
            const auto frame = decodeImage(bytes);
            ASSERT_TRUE(frame);
            EXPECT_EQ(frame->width, shape.width);
            EXPECT_EQ(frame->height, shape.height);
            EXPECT_EQ(blackAtTheEdges(*frame), 0) << "a band at the edge of the frame";
        }
    }
}

}  // namespace
}  // namespace engine::testing
