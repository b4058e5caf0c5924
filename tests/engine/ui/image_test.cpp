// Images: native size against the canvas's reference pixels per unit, and
// the alpha hit test against the sprite's own pixels.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/ui/canvas_scaler.h"
#include "ui_world.h"

namespace engine::testing {
namespace {

// Checks the size an Image takes from its sprite and where its alpha test lets a pointer through.
// Bitmaps are made in memory and wrapped in a sprite whose region covers the whole picture; the
// region is read from the bitmap before the pointer to it is moved away. Each table case builds
// its own UiWorld, so no case depends on the one before it.
SpriteRef spriteOf(std::shared_ptr<Bitmap> bitmap, float pixelsPerUnit = 100) {
    auto sprite = std::make_shared<Sprite>();
    sprite->region = {0, 0, float(bitmap->width), float(bitmap->height)};
    sprite->bitmap = std::move(bitmap);
    sprite->pixelsPerUnit = pixelsPerUnit;
    return sprite;
}

// Four bytes per pixel, all 255, give opaque white. The cast makes the size product use
// std::size_t instead of int.
std::shared_ptr<Bitmap> blankBitmap(int width, int height) {
    auto bitmap = std::make_shared<Bitmap>();
    bitmap->width = width;
    bitmap->height = height;
    bitmap->pixels.assign(static_cast<std::size_t>(width) * height * 4, 255);
    return bitmap;
}

// A diamond on a square: opaque inside |dx| + |dy| <= half, transparent
// corners, like a slanted map cell.
std::shared_ptr<Bitmap> diamondBitmap(int size) {
    auto bitmap = blankBitmap(size, size);
    const float half = size / 2.0f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Measured from the pixel's centre. For size 100, half is 50: pixel (0, 0) gives 49.5
            // + 49.5 = 99 and is transparent, while pixel (50, 50) gives 1 and is opaque.
            const float d = std::fabs(x + 0.5f - half) + std::fabs(y + 0.5f - half);
            // Offset 3 is the alpha byte; the colour stays white in the transparent corners too.
            bitmap->pixels[(static_cast<std::size_t>(y) * size + x) * 4 + 3] = d <= half ? 255 : 0;
        }
    }
    return bitmap;
}

// The expected size is the bitmap's size times referencePpu / spritePpu: 128 x 96 at 64 against
// 100 becomes 200 x 150.
struct NativeSizeCase {
    const char* name;
    float spritePpu;
    float referencePpu;
    RectLayout layout;
    Vec2 expectedSize;
};

TEST(ImageTest, NativeSizeScalesThePicturesPixelsByPixelsPerUnit) {
    const RectLayout stretched{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}};
    const std::vector<NativeSizeCase> cases = {
        {"100 pixels per unit keeps the pixel size",
         100,
         100,
         centred({0, 0}, {10, 10}),
         {128, 96}},
        {"64 pixels per unit grows by 100/64", 64, 100, centred({0, 0}, {10, 10}), {200, 150}},
        {"a canvas of 50 per unit halves it", 100, 50, centred({0, 0}, {10, 10}), {64, 48}},
        {"stretched anchors collapse", 100, 100, stretched, {128, 96}},
    };
    for (const auto& c : cases) {
        UiWorld world;
        Object& canvas = world.canvas("Canvas");
        canvas.addComponent<CanvasScaler>().referencePixelsPerUnit = c.referencePpu;
        Image& image = world.image(canvas, "Picture", c.layout);
        image.sprite = spriteOf(blankBitmap(128, 96), c.spritePpu);
        image.setNativeSize();
        const RectLayout& after = image.transform().layout();
        EXPECT_EQ(after.anchorMin, c.layout.anchorMin) << c.name;
        // Compared with the old anchorMin on purpose: native size collapses the anchors to one
        // point, so a stretched image no longer follows its parent's size.
        EXPECT_EQ(after.anchorMax, c.layout.anchorMin) << c.name;
        EXPECT_NEAR(image.transform().rectSize().x, c.expectedSize.x, 1e-3) << c.name;
        EXPECT_NEAR(image.transform().rectSize().y, c.expectedSize.y, 1e-3) << c.name;
    }
}

TEST(ImageTest, NativeSizeWithoutASpriteChangesNothing) {
    UiWorld world;
    Image& image = world.image(world.canvas("Canvas"), "Empty", centred({0, 0}, {30, 40}));
    // There is no picture to take a size from, so the 30 x 40 rectangle must survive.
    image.setNativeSize();
    EXPECT_EQ(image.transform().rectSize(), (Vec2{30, 40}));
}

struct AlphaCase {
    const char* name;
    // Least alpha that counts as a hit. Zero turns the test off, and above 1 nothing can reach it.
    float threshold;
    bool preserveAspect;
    Vec2 offset;  // from the image's centre, in pixels
    bool hit;
};

// A 200 x 200 image of the diamond (100 x 100 pixels), or with
// preserveAspect a 400 x 200 rectangle whose middle 200 x 200 shows it.
TEST(ImageTest, AlphaThresholdTestsTheSpritesOwnPixels) {
    // Without preserveAspect one bitmap pixel covers two screen pixels. Offset (45, 45) is 22.5 +
    // 22.5 = 45 in the bitmap, inside the limit of 50, while (55, 55) gives 55 and misses.
    const std::vector<AlphaCase> cases = {
        {"centre", 0.05f, false, {0, 0}, true},
        {"corner misses", 0.05f, false, {-90, 90}, false},
        {"just inside the edge", 0.05f, false, {45, 45}, true},
        {"just outside the edge", 0.05f, false, {55, 55}, false},
        {"no threshold: the corner hits", 0, false, {-90, 90}, true},
        {"threshold above 1 never hits", 1.5f, false, {0, 0}, false},
        {"fitted picture, centre", 0.05f, true, {0, 0}, true},
        {"fitted picture, margin misses", 0.05f, true, {150, 0}, false},
        {"fitted picture, margin without threshold", 0, true, {150, 0}, true},
    };
    for (const auto& c : cases) {
        UiWorld world;
        // The square picture fits into 400 x 200 as 200 x 200, leaving a margin of 100 on each
        // side; offset 150 falls into it.
        const Vec2 size = c.preserveAspect ? Vec2{400, 200} : Vec2{200, 200};
        Image& image = world.image(world.canvas("Canvas"), "Cell", centred({0, 0}, size));
        image.sprite = spriteOf(diamondBitmap(100));
        image.alphaHitTestMinimumThreshold = c.threshold;
        image.preserveAspect = c.preserveAspect;
        const auto hits = world.hits(Vec2{640, 360} + c.offset);
        // The image is the only graphic in this world, so a list that is not empty means it was
        // hit.
        EXPECT_EQ(!hits.empty(), c.hit) << c.name;
    }
}

// The slanted cell on top takes the tap only where it is drawn; through its
// transparent corner the cell beneath is hit.
TEST(ImageTest, TransparentCornersLetTheCellBeneathTakeTheTap) {
    UiWorld world;
    Object& canvas = world.canvas("Canvas");
    int below = 0, above = 0;
    world.button(canvas, "Below", centred({-100, 0}, {200, 200}), &below);
    Button& top = world.button(canvas, "Above", centred({0, 0}, {200, 200}), &above);
    Image& cell = *top.object().getComponent<Image>();
    cell.sprite = spriteOf(diamondBitmap(100));
    cell.alphaHitTestMinimumThreshold = 0.05f;

    // The point lies in both squares. Seen from Above's middle it is 45 + 45 = 90 bitmap pixels
    // out, beyond the diamond's 50, so the tap passes through to Below.
    world.tap({640 - 90, 360 + 90});
    EXPECT_EQ(below, 1);
    EXPECT_EQ(above, 0);
    world.tap({640, 360});
    EXPECT_EQ(above, 1);
}

}  // namespace
}  // namespace engine::testing
