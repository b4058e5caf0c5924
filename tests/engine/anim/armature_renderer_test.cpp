// Where the armature's picture lands on screen: sprite-sized in world
// space, filling a UI rectangle, mirrored by flipX.

#include "engine/anim/armature_renderer.h"

#include "anim_fixture.h"
#include "recording_painter.h"

namespace engine::testing {
namespace {

using ArmatureRendererTest = AnimTest;

// The picture is 4 x 2 units, and the screen transform scales by 10 and moves the origin to (100,
// 50). With the pivot in the middle of the bottom edge it spans x from 80 to 120 and y from 50 to
// 70.
TEST_F(ArmatureRendererTest, WorldPictureHasItsSpriteSizeAndMirrorsAboutThePivot) {
    // The picture is 40 × 20 pixels at 10 per unit, pivot at the bottom middle.
    struct Case {
        bool flip;
        Vec2 corners[4];
    };
    // Both cases cover the same area because the pivot is centred; only the order of the corners
    // shows the mirroring, so they are compared index by index.
    const Case cases[] = {
        {false, {{80, 50}, {80, 70}, {120, 70}, {120, 50}}},
        {true, {{120, 50}, {120, 70}, {80, 70}, {80, 50}}},
    };
    Object& cat = Object::createRoot(context, "Cat");
    Armature& armature = makeArmature(cat);
    armature.play("zou");
    const Affine2 toScreen = Affine2::trs({100, 50}, 0, {10, 10});
    for (const auto& c : cases) {
        armature.setFlipX(c.flip);
        RecordingPainter painter;
        cat.getComponent<ArmatureRenderer>()->draw(painter, toScreen);
        ASSERT_EQ(painter.quads.size(), 1u);
        const auto& quad = painter.quads[0];
        EXPECT_EQ(quad.bitmap, bitmap.get());
        EXPECT_EQ(quad.source, (Rect{0, 0, 40, 20}));
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(quad.corners[i].x, c.corners[i].x, 1e-4) << "flip " << c.flip << " " << i;
            EXPECT_NEAR(quad.corners[i].y, c.corners[i].y, 1e-4) << "flip " << c.flip << " " << i;
        }
    }
}

// With the pivot at (0, 0), mirroring turns the width of 64 into x from 0 to -64 while the height
// stays 32. The sprite's own 40 x 20 pixels play no part.
TEST_F(ArmatureRendererTest, OnARectangleThePictureFillsIt) {
    Object& cat = Object::createRoot(context, "Cat");
    cat.transform().makeRect();
    cat.transform().setSizeDelta({64, 32});
    cat.transform().setPivot({0, 0});
    Armature& armature = makeArmature(cat);
    armature.setFlipX(true);
    Vec2 corners[4];
    ArmatureRenderer::frameQuad(*armature.currentSprite(), cat.transform(), true, corners);
    EXPECT_EQ(corners[0], (Vec2{0, 0}));
    EXPECT_EQ(corners[2], (Vec2{-64, 32}));
}

TEST_F(ArmatureRendererTest, FrameWithoutAPictureDrawsNothing) {
    // Removed before the armature gets its data, because pictures are looked up while the data is
    // parsed.
    missingPictures.insert("Cat/zou_1");
    Object& cat = Object::createRoot(context, "Cat");
    Armature& armature = makeArmature(cat);
    armature.play("zou");
    // 15 steps are 0.25 seconds, one picture at 4 per second, so "zou" now stands at the missing
    // "Cat/zou_1".
    frames(15);
    RecordingPainter painter;
    cat.getComponent<ArmatureRenderer>()->draw(painter, Affine2{});
    EXPECT_TRUE(painter.quads.empty());
    EXPECT_TRUE(context.log().contains(LogLevel::Error,
                                       "Animation data \"Cat/anim\": animation \"zou\": picture "
                                       "\"Cat/zou_1\" not found; that frame shows nothing"));
    // Another 15 steps reach "Cat/zou_2", which exists. The painter was still empty, so the single
    // quad comes from this draw.
    frames(15);
    cat.getComponent<ArmatureRenderer>()->draw(painter, Affine2{});
    EXPECT_EQ(painter.quads.size(), 1u);
}

}  // namespace
}  // namespace engine::testing
