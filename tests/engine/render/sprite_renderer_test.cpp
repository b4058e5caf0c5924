// Sprite renderers: where the picture lands for its pivot, pixels per unit
// and transform; scaled, mirrored, rotated and tinted pictures read back
// pixel by pixel. The frame is 320 x 200 with 100 pixels per world unit and
// the camera centred on the origin, so world (0, 0) is pixel (160, 100).

#include <gtest/gtest.h>

#include "render_fixture.h"

namespace engine::testing {
namespace {

// Left half red, right half blue; the top row green (to see vertical flips).
std::shared_ptr<Bitmap> halvesBitmap(int width, int height) {
    // For 40 x 20, columns 0..19 stay red and 20..39 turn blue.
    auto bitmap = solidBitmap(width, height, kRed);
    for (int y = 0; y < height; ++y) {
        for (int x = width / 2; x < width; ++x) setPixel(*bitmap, x, y, kBlue);
    }
    // Written last so that it covers both halves; red and blue therefore end one row below the
    // picture's top.
    for (int x = 0; x < width; ++x) setPixel(*bitmap, x, height - 1, kGreen);
    return bitmap;
}

class SpriteRendererTest : public RenderFixture {
  protected:
    SpriteRendererTest() {
        addCamera();
        root = &Object::createRoot(context, "World");
    }
    Object* root;
};

struct PlacementCase {
    const char* name;
    Vec2 pivot;
    float pixelsPerUnit;
    Vec2 position;
    PixelBounds expected;
};

TEST_F(SpriteRendererTest, PivotPixelsPerUnitAndPositionPlaceThePicture) {
    // A 40 x 20 picture at 50 pixels per unit is 0.8 x 0.4 units, or 80 x 40 frame pixels. Moving
    // by (0.5, -0.25) puts the centre at pixel (210, 75), hence 190..230 by 65..85.
    const std::vector<PlacementCase> cases = {
        {"centred pivot at the origin", {0.5f, 0.5f}, 100, {0, 0}, {140, 90, 180, 110}},
        {"bottom-left pivot", {0, 0}, 100, {0, 0}, {160, 100, 200, 120}},
        {"top-right pivot", {1, 1}, 100, {0, 0}, {120, 80, 160, 100}},
        {"bottom-centre pivot", {0.5f, 0}, 100, {0, 0}, {140, 100, 180, 120}},
        {"50 pixels per unit doubles the size", {0.5f, 0.5f}, 50, {0, 0}, {120, 80, 200, 120}},
        {"200 pixels per unit halves it", {0.5f, 0.5f}, 200, {0, 0}, {150, 95, 170, 105}},
        {"moved in world units", {0.5f, 0.5f}, 100, {0.5f, -0.25f}, {190, 65, 230, 85}},
    };
    for (const auto& c : cases) {
        SpriteRenderer& sprite =
            addSprite(*root, c.name,
                      spriteOf(solidBitmap(40, 20, kGreen), c.pivot, c.pixelsPerUnit), c.position);
        const auto bounds = boundsOf(frame(), kGreen);
        ASSERT_TRUE(bounds) << c.name;
        EXPECT_EQ(*bounds, c.expected) << c.name;
        // The bounds alone would accept a picture with holes; a count equal to the area rules them
        // out.
        EXPECT_EQ(countOf(frame(), kGreen), c.expected.width() * c.expected.height())
            << c.name << ": solid all over";
        // Hidden before the next case, whose bounds would otherwise include this picture too.
        sprite.object().setActive(false);
    }
}

TEST_F(SpriteRendererTest, ScaledPicturesCoverTheirScaledSizeWithTheRightPixels) {
    SpriteRenderer& sprite = addSprite(*root, "Sprite", spriteOf(halvesBitmap(40, 20)));
    struct ScaleCase {
        float scale;
        PixelBounds expected;
    };
    const std::vector<ScaleCase> cases = {
        {1, {140, 90, 180, 110}},
        {2, {120, 80, 200, 120}},
        {1.25f, {135, 87, 185, 112}},  // 87.5 .. 112.5 snaps to whole rows
        {0.5f, {150, 95, 170, 105}},
    };
    for (const auto& c : cases) {
        // Both axes scale about the centred pivot, so the picture grows evenly around pixel (160,
        // 100).
        sprite.transform().setLocalScale({c.scale, c.scale, 1});
        const Bitmap shot = frame();
        // Everything drawn lies inside the expected rectangle...
        const auto red = boundsOf(shot, kRed, 8), blue = boundsOf(shot, kBlue, 8);
        // Both optionals are dereferenced below, so the test must stop here if either colour is
        // absent.
        ASSERT_TRUE(red && blue) << c.scale;
        EXPECT_EQ(red->x0, c.expected.x0) << c.scale;
        EXPECT_EQ(blue->x1, c.expected.x1) << c.scale;
        // Only the lower edge is compared by colour, since the green row takes the upper one.
        EXPECT_EQ(red->y0, c.expected.y0) << c.scale;
        // ...the halves meet in the middle, and the picture is solid.
        const int middle = (c.expected.x0 + c.expected.x1) / 2;
        // Scaling may mix red and blue where they meet, so the seam is allowed one pixel either
        // way.
        EXPECT_NEAR(red->x1, middle, 1) << c.scale;
        EXPECT_NEAR(blue->x0, middle, 1) << c.scale;
        const int area = c.expected.width() * c.expected.height();
        // Counting the background covers blended pixels whatever their colour. At scale 2 the
        // picture takes 80 * 40 = 3200 pixels, leaving 60800 black.
        EXPECT_EQ(countOf(shot, kBlack), 320 * 200 - area) << c.scale;
    }
}

TEST_F(SpriteRendererTest, NearlyNativeSizeDrawsAtNativeSizeWhereverItLands) {
    SpriteRenderer& sprite = addSprite(*root, "Sprite", spriteOf(solidBitmap(40, 20, kGreen)));
    // Exact scaling would give 40.4 x 19.8 pixels, close enough to 40 x 20 that the picture should
    // not be resampled.
    sprite.transform().setLocalScale({1.01f, 0.99f, 1});
    // At 100 pixels per unit these are shifts of 0, 0.25, 0.5, 0.75 and 33.33 pixels, so the edges
    // land at different fractions of a pixel and the size must not vary with them.
    for (const float offset : {0.0f, 0.0025f, 0.005f, 0.0075f, 0.3333f}) {
        sprite.transform().setLocalPosition({offset, offset, 0});
        const auto bounds = boundsOf(frame(), kGreen);
        ASSERT_TRUE(bounds);
        EXPECT_EQ(bounds->width(), 40) << offset;
        EXPECT_EQ(bounds->height(), 20) << offset;
    }
    // Checked after the loop, so it speaks for all five positions.
    EXPECT_EQ(backend.textures()->scaledCount(), 0u) << "drawn as 1:1 copies";
}

// Unflipped, the picture covers 140..180 by 90..110, with red left of x 160 and green in row 109.
TEST_F(SpriteRendererTest, FlipsMirrorAboutThePivot) {
    SpriteRenderer& centred = addSprite(*root, "Sprite", spriteOf(halvesBitmap(40, 20)));
    centred.flipX = true;
    Bitmap shot = frame();
    // Row 95 is away from the green row, so it shows only the left and right halves.
    EXPECT_EQ(pixelAt(shot, 145, 95), kBlue);
    EXPECT_EQ(pixelAt(shot, 175, 95), kRed);
    EXPECT_EQ(pixelAt(shot, 150, 109), kGreen) << "the top row stays on top";

    centred.flipX = false;
    centred.flipY = true;
    shot = frame();
    EXPECT_EQ(pixelAt(shot, 145, 90), kGreen) << "the top row is now at the bottom";
    EXPECT_EQ(pixelAt(shot, 145, 105), kRed);

    // With the pivot at the bottom-left the mirrored picture lies left of it.
    centred.flipY = false;
    centred.flipX = true;
    // A centred pivot mirrors the picture in place; a corner pivot shows which axis is used. The
    // picture moves from 160..200 to 120..160, with its red half still touching the pivot.
    centred.sprite = spriteOf(halvesBitmap(40, 20), {0, 0});
    shot = frame();
    const auto red = boundsOf(shot, kRed), blue = boundsOf(shot, kBlue);
    ASSERT_TRUE(red && blue);
    EXPECT_EQ(red->x1, 160);
    EXPECT_EQ(blue->x0, 120);
    EXPECT_EQ(blue->x1, 140);
}

TEST_F(SpriteRendererTest, ScaledAndFlippedTogether) {
    SpriteRenderer& sprite = addSprite(*root, "Sprite", spriteOf(halvesBitmap(40, 20)));
    sprite.flipX = true;
    // Doubled, the picture covers x 120..200; the mirror puts blue at its left end and red at its
    // right.
    sprite.transform().setLocalScale({2, 2, 1});
    const Bitmap shot = frame();
    EXPECT_EQ(boundsOf(shot, kBlue, 8)->x0, 120);
    EXPECT_EQ(boundsOf(shot, kRed, 8)->x1, 200);
}

TEST_F(SpriteRendererTest, RotationTurnsThePictureAboutItsPivot) {
    SpriteRenderer& sprite = addSprite(*root, "Sprite", spriteOf(halvesBitmap(40, 20)));
    // The 40 x 20 picture becomes 20 wide and 40 tall around (160, 100), covering 150..170 by
    // 80..120.
    sprite.transform().setLocalRotation(90);
    const Bitmap shot = frame();
    // A quarter turn anticlockwise: the red left half now points down.
    const auto red = boundsOf(shot, kRed, 8), blue = boundsOf(shot, kBlue, 8);
    ASSERT_TRUE(red && blue);
    // One pixel of slack is needed here, because the green row now fills the leftmost column and
    // red starts beside it.
    EXPECT_NEAR(red->x0, 150, 1);
    EXPECT_NEAR(red->x1, 170, 1);
    EXPECT_NEAR(red->y0, 80, 1);
    EXPECT_NEAR(red->y1, 100, 1);
    EXPECT_NEAR(blue->y1, 120, 1);
    EXPECT_NEAR(boundsOf(shot, kGreen, 8)->x0, 150, 1) << "the top row is on the left";

    // A mirrored turn: red up, and the top row on the left.
    sprite.flipX = true;
    const Bitmap mirrored = frame();
    EXPECT_NEAR(boundsOf(mirrored, kRed, 8)->y0, 100, 1);
    EXPECT_NEAR(boundsOf(mirrored, kGreen, 8)->x0, 150, 1);
}

TEST_F(SpriteRendererTest, ColourTintsAndAlphaBlends) {
    SpriteRenderer& sprite = addSprite(*root, "Sprite", spriteOf(solidBitmap(20, 20, kWhite)));
    sprite.color = {1, 0.5f, 0, 1};
    // The tint multiplies each channel: 255 * 0.5 is 127.5, which rounds to 128.
    EXPECT_EQ(pixelAt(frame(), 160, 100), (Rgba{255, 128, 0, 255}));

    sprite.color = {1, 1, 1, 0.5f};
    // Half of white over the black background is 127.5 per channel, so either rounding passes. The
    // frame itself stays opaque.
    EXPECT_TRUE(near(pixelAt(frame(), 160, 100), {128, 128, 128, 255}, 1));

    sprite.color = {1, 1, 1, 1};
    sprite.sprite = spriteOf(solidBitmap(20, 20, {0, 0, 255, 64}));
    // Blue 255 at alpha 64 of 255 adds 64 over black.
    EXPECT_TRUE(near(pixelAt(frame(), 160, 100), {0, 0, 64, 255}, 1)) << "the picture's own alpha";

    sprite.color = {1, 1, 1, 0};
    EXPECT_EQ(countOf(frame(), kBlack), 320 * 200) << "fully transparent draws nothing";
}

TEST_F(SpriteRendererTest, AnAtlasRegionDrawsOnlyThatRegion) {
    auto atlas = solidBitmap(64, 64, kRed);
    // setPixel counts y from the bottom, so rows 32..63 are the upper half, matching the region's
    // origin.
    for (int y = 32; y < 64; ++y) {
        for (int x = 0; x < 32; ++x) setPixel(*atlas, x, y, kGreen);
    }
    // Built by hand because spriteOf would make the region the whole bitmap.
    auto sprite = std::make_shared<Sprite>();
    sprite->bitmap = atlas;
    sprite->region = {0, 32, 32, 32};  // the top-left quarter, origin bottom-left
    addSprite(*root, "Sprite", sprite);

    const Bitmap shot = frame();
    EXPECT_EQ(countOf(shot, kRed), 0);
    // The region's 32 x 32 pixels are centred on (160, 100), so size and pivot follow the region
    // and not the 64-pixel atlas.
    EXPECT_EQ(*boundsOf(shot, kGreen), (PixelBounds{144, 84, 176, 116}));
}

TEST_F(SpriteRendererTest, NoSpriteOrNoBitmapDrawsNothing) {
    // A null sprite is a valid state, as is a sprite whose bitmap was not set, tried below; both
    // must leave the background untouched.
    SpriteRenderer& sprite = addSprite(*root, "Sprite", nullptr);
    EXPECT_EQ(countOf(frame(), kBlack), 320 * 200);
    auto empty = std::make_shared<Sprite>();
    sprite.sprite = empty;
    EXPECT_EQ(countOf(frame(), kBlack), 320 * 200);
}

}  // namespace
}  // namespace engine::testing
