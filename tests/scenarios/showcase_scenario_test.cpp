// The engine showcase scene, driven through the binary with the real assets:
// taps reach the buttons through the pointer path, the frame is drawn, and
// the clicks show on screen and in the sounds.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>

#include "engine/resources/png_decode.h"
#include "scenario_harness.h"

namespace engine::testing {
namespace {

std::optional<Bitmap> readPng(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<std::uint8_t> bytes(std::istreambuf_iterator<char>(in), {});
    return decodePng(bytes);
}

nlohmann::json fieldsOf(const nlohmann::json& object, const std::string& type) {
    for (const auto& c : object["components"]) {
        if (c["type"] == type) return c["fields"];
    }
    return nullptr;
}

TEST(ShowcaseScenario, TapsThroughTheShowcaseAndTheFrameShowsThem) {
    Scenario scenario;
    const BinaryRun run = scenario.run({"--headless", "--data-dir", scenario.dataFolder().string(),
                                        "--assets", TOWN_ASSET_DIR, "--scene", "Showcase",
                                        "--script", scenarioScript("showcase.txt").string()});
    ASSERT_EQ(run.exitCode, 0) << run.errorOutput;

    const auto dump = scenario.readJson("after.json");
    const auto controller = fieldsOf(findObject(dump, "Showcase"), "ShowcaseController");
    ASSERT_TRUE(controller.is_object());
    EXPECT_EQ(controller["clicks"], 2);
    EXPECT_EQ(findObject(dump, "Showcase/Canvas/Counter")["text"], "你好！  点击 Clicks: 2");
    int clickSounds = 0;
    for (const auto& sound : dump["sounds"]) clickSounds += sound["clip"] == "Audio/随机音效/0";
    EXPECT_EQ(clickSounds, 2);

    const auto before = readPng(scenario.folder() / "before.png");
    const auto after = readPng(scenario.folder() / "after.png");
    ASSERT_TRUE(before && after);
    EXPECT_EQ(after->width, 1280);
    EXPECT_EQ(after->height, 720);
    // Not blank: the map, buttons and text give many colours.
    std::set<std::uint32_t> colours;
    for (std::size_t i = 0; i + 3 < after->pixels.size(); i += 4 * 7) {
        colours.insert(after->pixels[i] << 16 | after->pixels[i + 1] << 8 | after->pixels[i + 2]);
    }
    EXPECT_GT(colours.size(), 200u);
    EXPECT_NE(before->pixels, after->pixels)
        << "the counter text and the sparkles changed the frame";
}

}  // namespace
}  // namespace engine::testing
