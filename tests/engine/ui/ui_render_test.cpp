// The UI drawn by the real render step into a headless frame: images,
// Chinese and English text, clipping by a mask, a world-space canvas seen
// through its camera under an overlay. The frame is also written as a PNG
// beside the test binary for a look by eye.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "engine/render/camera.h"
#include "engine/render/headless_backend.h"
#include "engine/render/image_codec.h"
#include "engine/render/install.h"
#include "engine/render/render_system.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/text.h"
#include "ui_world.h"

namespace engine::testing {
namespace {

struct Rgba {
    int r = 0, g = 0, b = 0;
    bool operator==(const Rgba&) const = default;
};

Rgba pixelAt(const Bitmap& frame, int x, int yFromBottom) {
    const int row = frame.height - 1 - yFromBottom;
    const std::uint8_t* p = &frame.pixels[(static_cast<std::size_t>(row) * frame.width + x) * 4];
    return {p[0], p[1], p[2]};
}

// Pixels inside the screen rectangle that differ from `background`.
int pixelsOtherThan(const Bitmap& frame, const Rect& r, Rgba background) {
    int count = 0;
    for (int y = int(r.y); y < int(r.yMax()); ++y) {
        for (int x = int(r.x); x < int(r.xMax()); ++x)
            count += !(pixelAt(frame, x, y) == background);
    }
    return count;
}

RectLayout atBottomLeft(float x, float y, float w, float h) {
    return {{0, 0}, {0, 0}, {0, 0}, {x, y}, {w, h}};
}

constexpr Rgba kBackground{0, 0, 128};
constexpr Rgba kRed{255, 0, 0};
constexpr Rgba kGreen{0, 255, 0};
constexpr Rgba kYellow{255, 255, 0};

class UiRenderTest : public ::testing::Test {
  protected:
    UiRenderTest() : backend(320, 240, world.context.log()) {
        render::install(world.context);
        render = &attachRenderBackend(world.context, backend);
    }

    Text& text(Object& parent, const char* name, const RectLayout& layout, const char* utf8) {
        Text& t = world.rect(parent, name, layout).addComponent<Text>();
        t.text = utf8;
        t.fontSize = 24;
        t.alignment = TextAnchor::MiddleCenter;
        return t;
    }

    Bitmap frame() {
        world.frame();
        return render->readPixels();
    }

    UiWorld world;
    HeadlessBackend backend;
    RenderSystem* render = nullptr;
};

TEST_F(UiRenderTest, ImagesTextMasksAndAWorldCanvasDrawWhereTheyBelong) {
    Object& cameraObject = Object::createRoot(world.context, "Main Camera");
    cameraObject.transform().setLocalPosition({0, 0, -10});
    Camera& camera = cameraObject.addComponent<Camera>();
    camera.orthographicSize = 1.2f;  // 100 pixels per world unit
    camera.backgroundColor = {0, 0, 0, 1};

    // The world canvas: a yellow square one unit wide, left of the centre,
    // made the way code does it (an overlay until its mode is set).
    Object& map = world.canvas("Map");
    map.getComponent<Canvas>()->renderMode = RenderMode::WorldSpace;
    map.transform().setLayout(centred({-1, 0}, {100, 100}));
    map.transform().setLocalScale({0.01f, 0.01f, 1});
    world.image(map, "Cell", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}, {1, 1, 0, 1});

    Object& canvas = world.canvas("Canvas");
    world.image(canvas, "Backdrop", atBottomLeft(0, 120, 320, 120), {0, 0, 128 / 255.f, 1});
    world.image(canvas, "Red", atBottomLeft(20, 20, 60, 40), {1, 0, 0, 1});
    text(canvas, "Chinese", atBottomLeft(10, 190, 140, 40), "你好世界");
    text(canvas, "English", atBottomLeft(170, 190, 140, 40), "Hello");
    Object& viewport = world.rect(canvas, "Viewport", atBottomLeft(200, 130, 40, 40));
    viewport.addComponent<RectMask2D>();
    world.image(viewport, "Content", centred({0, 0}, {200, 200}), {0, 1, 0, 1});

    const Bitmap f = frame();
    {
        const std::vector<std::uint8_t> png = encodePng(f);
        std::ofstream(UI_TEST_OUTPUT_DIR "/ui_render.png", std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    }

    EXPECT_EQ(pixelAt(f, 50, 40), kRed);
    EXPECT_EQ(pixelAt(f, 90, 40), (Rgba{0, 0, 0})) << "right of the red image: the camera's clear";
    EXPECT_EQ(pixelAt(f, 110 - 100 + 50, 100), kYellow) << "world canvas through the camera";
    EXPECT_EQ(pixelAt(f, 40, 130), kBackground) << "the overlay covers the world canvas";

    EXPECT_EQ(pixelAt(f, 220, 150), kGreen) << "inside the mask";
    EXPECT_EQ(pixelAt(f, 190, 150), kBackground) << "left of the mask";
    EXPECT_EQ(pixelAt(f, 220, 175), kBackground) << "above the mask";

    const int chinese = pixelsOtherThan(f, {10, 190, 140, 40}, kBackground);
    const int english = pixelsOtherThan(f, {170, 190, 140, 40}, kBackground);
    EXPECT_GT(chinese, 200);
    EXPECT_GT(english, 80);
    EXPECT_EQ(pixelsOtherThan(f, {10, 135, 140, 40}, kBackground), 0) << "no text below its lines";
}

}  // namespace
}  // namespace engine::testing
