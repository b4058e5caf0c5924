// Loading by resource path: pictures with their settings, templates, text;
// missing, damaged and unsafe paths.

#include "engine/resources/resources.h"

#include <gtest/gtest.h>

#include "asset_folder.h"
#include "engine/core/context.h"
#include "engine/resources/install.h"
#include "engine/resources/object_builder.h"
#include "engine/resources/resource_path.h"

namespace engine::testing {
namespace {

// `resources` is initialised from `folder` and `context`, and members are set up in the order they
// are declared, so it has to come last.
class ResourcesTest : public ::testing::Test {
  protected:
    AssetFolder folder;
    Context context;
    Resources& resources = resources::install(context, folder.root());
    void SetUp() override { context.log().setEchoToStderr(false); }
};

TEST_F(ResourcesTest, LoadsAPictureWithChineseNameAndSettings) {
    folder.writePng("Sprite/水/单水.png", 4, 2, [](int, int) { return 255; });
    // The settings file sits beside the picture under the same name, with `.sprite.json` in place
    // of `.png`.
    folder.write("Sprite/水/单水.sprite.json", R"({"pivot": [0.5, 0.25], "ppu": 64})");
    SpriteRef sprite = resources.sprite("Sprite/水/单水");
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->path, "Sprite/水/单水");
    EXPECT_EQ(sprite->pixelSize(), (Vec2{4, 2}));
    EXPECT_EQ(sprite->pivot, (Vec2{0.5f, 0.25f}));
    EXPECT_FLOAT_EQ(sprite->pixelsPerUnit, 64);
    EXPECT_EQ(resources.sprite("Sprite/水/单水"), sprite) << "decoded once, cached";
}

// Each asset is broken in a different way. The log is counted exactly, so an extra or repeated
// line fails the test just as a missing one does.
TEST_F(ResourcesTest, MissingAndBrokenAssetsGiveNoneWithOneLogLineEach) {
    folder.write("Sprite/broken.png", "not a png at all");
    folder.write("Prefab/bad.json", "{ \"name\": ");
    folder.writePng("Sprite/odd.png", 2, 2, [](int, int) { return 255; });
    folder.write("Sprite/odd.sprite.json", "[[[");
    EXPECT_FALSE(resources.sprite("Sprite/none"));
    EXPECT_FALSE(resources.sprite("Sprite/none"));
    EXPECT_FALSE(resources.sprite("Sprite/broken"));
    EXPECT_FALSE(resources.objectTemplate("Prefab/bad"));
    EXPECT_FALSE(resources.clip("Audio/none"));
    SpriteRef odd = resources.sprite("Sprite/odd");
    ASSERT_TRUE(odd) << "unreadable settings fall back to defaults";
    EXPECT_EQ(odd->pivot, (Vec2{0.5f, 0.5f}));
    // The five lines are one each for the missing sprite, though it was asked for twice, the
    // broken picture, the bad template, the missing clip and the unreadable settings.
    EXPECT_EQ(context.log().recent().size(), 5u);
    // A damaged file is named by its file; asking again and again to place
    // what a damaged or missing template would make adds one line for the
    // missing one and nothing for the damaged one.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(instantiateTemplate(context, "Prefab/bad", nullptr), nullptr);
        EXPECT_EQ(instantiateTemplate(context, "Prefab/gone", nullptr), nullptr);
    }
    // Three rounds add a single line: "Prefab/bad" was reported above already, and "Prefab/gone"
    // is reported on the first round only, so 5 becomes 6.
    EXPECT_EQ(context.log().recent().size(), 6u);
    EXPECT_TRUE(context.log().contains(
        LogLevel::Warning, "Picture could not be decoded: " +
                               (folder.root() / "Sprite/broken.png").string() + " (shown as nothing)"));
    EXPECT_TRUE(context.log().contains(
        LogLevel::Error, "Template is not valid JSON: " + (folder.root() / "Prefab/bad.json").string() +
                             " (treated as missing)"));
    EXPECT_TRUE(context.log().contains(LogLevel::Error, "Template not found: Prefab/gone"));
}

TEST_F(ResourcesTest, TextAndTemplatesLoadByPath) {
    folder.write("Text/hello.txt", "你好");
    folder.write("Prefab/Game/1x1/住房.json", R"({"name": "住房"})");
    EXPECT_EQ(resources.text("Text/hello"), "你好");
    ASSERT_TRUE(resources.objectTemplate("Prefab/Game/1x1/住房"));
    EXPECT_EQ(resources.objectTemplate("Prefab/Game/1x1/住房")->tree["name"], "住房");
    EXPECT_TRUE(resources.hasTemplate("Prefab/Game/1x1/住房"));
    // The path exists as a template but not as a picture, so each kind is looked up by its own
    // file ending and one doesn't answer for the other.
    EXPECT_FALSE(resources.hasSprite("Prefab/Game/1x1/住房"));
}

TEST(ResourcePathTest, UnsafePathsAreRefused) {
    struct Case {
        const char* path;
        bool safe;
    };
    // The refused paths cover an empty path, a leading slash, parent steps at the start and in the
    // middle, an empty segment, a "." segment, a backslash, a control character and a trailing
    // slash.
    const Case cases[] = {
        {"Sprite/水/单水", true}, {"Audio/cn/0", true},  {"", false},
        {"/etc/passwd", false},   {"../secret", false},  {"Sprite/../../x", false},
        {"Sprite//x", false},     {"Sprite/./x", false}, {"Sprite\\x", false},
        {"Sprite/x\n", false},    {"Sprite/", false},
    };
    for (const auto& c : cases) EXPECT_EQ(isSafeResourcePath(c.path), c.safe) << c.path;
}

TEST_F(ResourcesTest, UnsafePathNeverReachesTheFileSystem) {
    folder.write("inside.txt", "x");
    // This path leaves the root and comes straight back, so on disk it leads to the file written
    // above. Getting nothing therefore shows that the path was refused, not that the file was
    // absent.
    EXPECT_FALSE(resources.text("../" + folder.root().filename().string() + "/inside"));
    // The same file by its plain path, which shows that it really is there to be read.
    EXPECT_TRUE(resources.text("inside"));
}

}  // namespace
}  // namespace engine::testing
