// Map thumbnails: the capture written as a PNG at the map list's size under
// the map's name (the newest capture winning), only map names reaching the file system, placeholders for
// missing, empty and damaged files, and the moments the thumbnail taker
// captures.

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/core/context.h"
#include "engine/core/object.h"
#include "engine/input/input.h"
#include "engine/platform/app_info.h"
#include "engine/render/camera.h"
#include "engine/render/headless_backend.h"
#include "engine/render/image_codec.h"
#include "engine/render/install.h"
#include "engine/render/render_system.h"
#include "game/core/game_manager.h"
#include "game/core/get_player_out.h"
#include "game/core/texture_manager.h"
#include "tests/engine/resources/asset_folder.h"
#include "tests/support/file_size_limit.h"

namespace town {
namespace {

namespace fs = std::filesystem;

std::vector<std::uint8_t> readBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class ThumbnailTest : public ::testing::Test {
  protected:
    engine::testing::AssetFolder data;
    engine::Context context;
    engine::HeadlessBackend backend{320, 200, context.log()};
    engine::Camera* camera = nullptr;

    ThumbnailTest() {
        context.log().setEchoToStderr(false);
        engine::render::install(context);
        engine::attachRenderBackend(context, backend);
        useDevice(engine::DeviceProfile::Desktop);
        engine::Object& lens = engine::Object::createRoot(context, "MapCamera");
        camera = &lens.addComponent<engine::Camera>();
        camera->backgroundColor = {1, 0, 0, 1};
    }
    void useDevice(engine::DeviceProfile device) {
        context.setSingle(std::make_shared<engine::AppInfo>(device, engine::SystemLanguage::English,
                                                            "test", data.root()));
    }
    fs::path fileOf(const std::string& name) const { return data.root() / (name + ".png"); }
    std::size_t filesInDataFolder() const {
        return static_cast<std::size_t>(
            std::distance(fs::directory_iterator(data.root()), fs::directory_iterator()));
    }
};

TEST_F(ThumbnailTest, CaptureIsAPngAtTheMapListsSizeUnderTheMapsName) {
    TextureManager& thumbnails = TextureManager::Main();
    thumbnails.PrintCamera(*camera, "map_3");
    ASSERT_TRUE(thumbnails.waitUntilWritten());
    const auto decoded = engine::decodeImage(readBytes(fileOf("map_3")));
    ASSERT_TRUE(decoded);
    // The list shows 400 of 1920 units of the screen's width: 320 x 200 -> 67 x 42.
    EXPECT_EQ(decoded->width, 67);
    EXPECT_EQ(decoded->height, 42);
    const std::uint8_t* centre = &decoded->pixels[(21 * 67 + 33) * 4];
    EXPECT_EQ(centre[0], 255);
    EXPECT_EQ(centre[1], 0);
    EXPECT_FALSE(fs::exists(fileOf("map_3").string() + ".tmp"));
    const auto read = thumbnails.ReadTexture("map_3");
    EXPECT_EQ(read->width, 67);
    EXPECT_EQ(read->height, 42);

    // Captured again, and again while that one may still be written: the
    // list shows the last one at once, and the last one is what reaches the disk.
    camera->backgroundColor = {0, 1, 0, 1};
    thumbnails.PrintCamera(*camera, "map_3");
    camera->backgroundColor = {0, 0, 1, 1};
    thumbnails.PrintCamera(*camera, "map_3");
    const auto shown = thumbnails.ReadTexture("map_3");
    ASSERT_FALSE(shown->empty());
    EXPECT_EQ(shown->pixels[0], 0);
    EXPECT_EQ(shown->pixels[2], 255) << "the newest capture, before it is on disk";
    ASSERT_TRUE(thumbnails.waitUntilWritten());
    const auto last = engine::decodeImage(readBytes(fileOf("map_3")));
    ASSERT_TRUE(last);
    EXPECT_EQ(last->pixels[1], 0);
    EXPECT_EQ(last->pixels[2], 255);
}

// A full disk: the failed capture must not leave its temporary behind, or the
// space it holds makes every later write (the preference store's included)
// fail too. The capture itself is kept and reaches the disk once there is
// room, at the next pause, with one log line for the whole run of failures.
TEST_F(ThumbnailTest, ACaptureThatRunsOutOfSpaceIsWrittenOnceThereIsRoom) {
    TextureManager& thumbnails = TextureManager::Main();
    thumbnails.PrintCamera(*camera, "map_3");
    ASSERT_TRUE(thumbnails.waitUntilWritten());
    const auto before = readBytes(fileOf("map_3"));
    ASSERT_GT(before.size(), 64u);
    camera->backgroundColor = {0, 0, 1, 1};
    {
        engine::testing::FileSizeLimit full(64);
        thumbnails.PrintCamera(*camera, "map_3");
        EXPECT_FALSE(thumbnails.waitUntilWritten());
        thumbnails.PrintCamera(*camera, "map_3");
        EXPECT_FALSE(thumbnails.waitUntilWritten());
        EXPECT_FALSE(fs::exists(fileOf("map_3").string() + ".tmp"));
        EXPECT_EQ(readBytes(fileOf("map_3")), before);
        ASSERT_TRUE(thumbnails.saveProblem());
        EXPECT_EQ(thumbnails.saveProblem()->error, EFBIG);
        EXPECT_EQ(thumbnails.ReadTexture("map_3")->pixels[2], 255) << "the capture shows";
    }
    const std::string failed = "Thumbnail " + fileOf("map_3").string() +
                               " could not be written: writing " + fileOf("map_3").string() +
                               ".tmp: File too large; the picture is kept and written again later";
    EXPECT_TRUE(context.log().contains(engine::LogLevel::Error, failed));
    const auto& lines = context.log().recent();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const engine::LogLine& line) {
                                return line.text.find("could not be written") != std::string::npos;
                            }),
              1);

    // Room again: the pause's wait writes the kept capture, with no new one.
    ASSERT_TRUE(thumbnails.waitUntilWritten());
    EXPECT_EQ(thumbnails.saveProblem(), std::nullopt);
    const auto decoded = engine::decodeImage(readBytes(fileOf("map_3")));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->pixels[2], 255) << "the capture made while the disk was full";
    EXPECT_TRUE(context.log().contains(engine::LogLevel::Info, "Thumbnails written again"));
}

TEST_F(ThumbnailTest, OnlyMapNamesBecomeFiles) {
    const std::string refused[] = {
        "",       "map_",     "map_x",         "Map_1",   "map_1.png",  "map_-1",
        "map_1 ", "../map_1", "map_1/../../x", "map_1\n", "/tmp/map_1", "map_1234567890"};
    for (const std::string& name : refused) {
        TextureManager::Main().PrintCamera(*camera, name);
        const auto texture = TextureManager::Main().ReadTexture(name);
        EXPECT_EQ(texture->width, TextureManager::Placeholder()->width) << name;
        EXPECT_TRUE(context.log().contains(
            engine::LogLevel::Error, "Thumbnail name \"" + name + "\" is not a map name: refused"))
            << name;
    }
    EXPECT_EQ(filesInDataFolder(), 0u);
    EXPECT_FALSE(fs::exists(data.root().parent_path() / "map_1.png"));
}

TEST_F(ThumbnailTest, UnreadableThumbnailsGiveThePlaceholder) {
    struct Case {
        const char* what;
        const char* name;
        std::optional<std::string> bytes;  // none: no file
    };
    const Case cases[] = {{"missing", "map_1", std::nullopt},
                          {"empty", "map_2", std::string()},
                          {"garbage", "map_4", std::string("not a picture at all")},
                          {"truncated png", "map_5", std::string("\x89PNG\r\n\x1a\n\0\0", 10)}};
    const auto placeholder = TextureManager::Placeholder();
    for (const Case& c : cases) {
        if (c.bytes) std::ofstream(fileOf(c.name), std::ios::binary) << *c.bytes;
        const auto texture = TextureManager::Main().ReadTexture(c.name);
        ASSERT_TRUE(texture) << c.what;
        EXPECT_EQ(texture->width, placeholder->width) << c.what;
        EXPECT_EQ(texture->pixels, placeholder->pixels) << c.what;
        // A missing file is created empty; existing bytes are never touched.
        ASSERT_TRUE(fs::exists(fileOf(c.name))) << c.what;
        const auto bytes = readBytes(fileOf(c.name));
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), c.bytes.value_or("")) << c.what;
    }
}

TEST_F(ThumbnailTest, TakerCapturesOnPauseAndOnAPhoneWhileBackHomeOrMenuIsHeld) {
    struct Case {
        const char* what;
        engine::DeviceProfile device;
        engine::Key key;
        bool captures;
    };
    using D = engine::DeviceProfile;
    const Case cases[] = {{"phone back", D::Android, engine::Key::Escape, true},
                          {"phone home", D::Android, engine::Key::Home, true},
                          {"phone menu", D::Ios, engine::Key::Menu, true},
                          {"phone space", D::Android, engine::Key::Space, false},
                          {"desktop escape", D::Desktop, engine::Key::Escape, false}};
    GameManager::Main().mapname = "map_7";
    auto& taker = camera->object().addComponent<GetPlayerOut>();
    EXPECT_EQ(GetPlayerOut::Main(), &taker);
    auto& input = context.single<engine::Input>();
    for (const Case& c : cases) {
        useDevice(c.device);
        input.feedKey(c.key, true);
        // Held for three frames: one capture per frame.
        for (int frame = 0; frame < 3; ++frame) {
            fs::remove(fileOf("map_7"));
            input.sample();
            context.runFrame(1.0 / 60);
            TextureManager::Main().waitUntilWritten();
            EXPECT_EQ(fs::exists(fileOf("map_7")), c.captures) << c.what << " frame " << frame;
        }
        input.feedKey(c.key, false);
        input.sample();
        fs::remove(fileOf("map_7"));
        context.runFrame(1.0 / 60);
        TextureManager::Main().waitUntilWritten();
        EXPECT_FALSE(fs::exists(fileOf("map_7"))) << c.what << " released";
    }
    // The pause returns with the thumbnail on disk.
    context.sendApplicationPause(true);
    EXPECT_TRUE(fs::exists(fileOf("map_7")));
}

}  // namespace
}  // namespace town
