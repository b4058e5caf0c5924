// Canvases: the scaler's factor for a table of screens, where rectangles
// land on the screen inside a scaled canvas, and the fit following a resize.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/canvas_scaler.h"
#include "engine/ui/canvas_screen_root.h"
#include "ui_world.h"

namespace engine::testing {
namespace {

// A screen, the scaler's settings and the factor they must give, in screen pixels per canvas unit.
// A match of 0 follows the width, 1 the height, and values between blend the two.
struct ScalerCase {
    const char* name;
    Vec2 screen;
    UiScaleMode mode;
    Vec2 reference;
    float match;
    float expectedScale;
};

TEST(CanvasScalerTest, ScaleFactorAndRootRectangleForScreens) {
    const Vec2 landscape{1920, 1080};
    // The two ratios, 0.5625 and about 1.778, are each other's inverse, so their geometric mean is
    // 1. Blending in logarithms a quarter of the way towards height gives 0.75, where a plain
    // average would give about 0.87.
    const float widthRatio = 1080.0f / 1920.0f, heightRatio = 1920.0f / 1080.0f;
    const std::vector<ScalerCase> cases = {
        {"same aspect, width",
         {1280, 720},
         UiScaleMode::ScaleWithScreenSize,
         landscape,
         0,
         2 / 3.f},
        {"same aspect, blend",
         {1280, 720},
         UiScaleMode::ScaleWithScreenSize,
         landscape,
         .5f,
         2 / 3.f},
        {"same aspect, height",
         {1280, 720},
         UiScaleMode::ScaleWithScreenSize,
         landscape,
         1,
         2 / 3.f},
        {"portrait, width",
         {1080, 1920},
         UiScaleMode::ScaleWithScreenSize,
         landscape,
         0,
         widthRatio},
        {"portrait, blend is the geometric mean",
         {1080, 1920},
         UiScaleMode::ScaleWithScreenSize,
         landscape,
         .5f,
         std::sqrt(widthRatio * heightRatio)},
        {"portrait, height",
         {1080, 1920},
         UiScaleMode::ScaleWithScreenSize,
         landscape,
         1,
         heightRatio},
        {"portrait, a quarter towards height",
         {1080, 1920},
         UiScaleMode::ScaleWithScreenSize,
         landscape,
         .25f,
         std::exp2(std::log2(widthRatio) * .75f + std::log2(heightRatio) * .25f)},
        {"match beyond 1 counts as 1",
         {1080, 1920},
         UiScaleMode::ScaleWithScreenSize,
         landscape,
         1.5f,
         heightRatio},
        {"constant pixel size", {1080, 1920}, UiScaleMode::ConstantPixelSize, landscape, 0, 2},
        {"zero reference falls back to 1",
         {1280, 720},
         UiScaleMode::ScaleWithScreenSize,
         {0, 0},
         0,
         1},
    };
    for (const auto& c : cases) {
        UiWorld world(c.screen);
        Object& object = Object::createRoot(world.context, "Canvas");
        // The scaler is added and set up before the canvas, because the factor is read right after
        // the canvas is added, with no frame or refresh in between.
        CanvasScaler& scaler = object.addComponent<CanvasScaler>();
        scaler.uiScaleMode = c.mode;
        // Used only in constant pixel mode; in the other rows it shows that the value is ignored.
        scaler.scaleFactor = 2;
        scaler.referenceResolution = c.reference;
        scaler.matchWidthOrHeight = c.match;
        Canvas& canvas = object.addComponent<Canvas>();
        EXPECT_NEAR(canvas.scaleFactor(), c.expectedScale, 1e-4) << c.name;
        // The root's own size is in canvas units: 1280 pixels at a factor of 2/3 make 1920 units.
        // Multiplied by the factor, it must cover the screen again.
        const Vec2 size = object.transform().rectSize();
        EXPECT_NEAR(size.x, c.screen.x / c.expectedScale, 0.05) << c.name;
        EXPECT_NEAR(size.y, c.screen.y / c.expectedScale, 0.05) << c.name;
        expectRectNear(screenRect(object), {0, 0, c.screen.x, c.screen.y}, c.name, 0.01f);
    }
}

// A layout in canvas units and the rectangle it must fill on the screen, in pixels counted from
// the bottom-left corner.
struct PlacementCase {
    const char* name;
    RectLayout layout;
    Rect expectedOnScreen;
};

// 1280 x 720 against a 1920 x 1080 reference: 1.5 canvas units per pixel.
TEST(CanvasLayoutTest, RectanglesInsideAScaledCanvasLandOnTheScreen) {
    // The centred row: 300 x 150 units are 200 x 100 pixels, and (1280 - 200) / 2 = 540, (720 -
    // 100) / 2 = 310. For stretched rectangles the size is added to the anchored span: 1920 - 60 =
    // 1860 units, or 1240 pixels. With a top-left pivot, the top is at 360 - 30 = 330 and the
    // bottom at 230.
    const std::vector<PlacementCase> cases = {
        {"centred", centred({0, 0}, {300, 150}), {540, 310, 200, 100}},
        {"bottom-left corner, offset",
         {{0, 0}, {0, 0}, {0, 0}, {30, 60}, {300, 150}},
         {20, 40, 200, 100}},
        {"top-right corner, pivot there, offset inwards",
         {{1, 1}, {1, 1}, {1, 1}, {-30, -60}, {300, 150}},
         {1060, 580, 200, 100}},
        {"stretched with an inset",
         {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-60, -120}},
         {20, 40, 1240, 640}},
        {"stretched along the top edge",
         {{0, 1}, {1, 1}, {0.5f, 1}, {0, -30}, {0, 150}},
         {0, 600, 1280, 100}},
        {"top-left pivot off the centre",
         {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 1}, {90, -45}, {300, 150}},
         {700, 230, 200, 100}},
        {"right half", {{0.5f, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}, {640, 0, 640, 720}},
    };
    for (const auto& c : cases) {
        UiWorld world({1280, 720});
        Object& canvas = world.canvas("Canvas");
        CanvasScaler& scaler = canvas.addComponent<CanvasScaler>();
        scaler.uiScaleMode = UiScaleMode::ScaleWithScreenSize;
        scaler.referenceResolution = {1920, 1080};
        // The scaler joins a canvas that already exists, so the canvas is refitted by hand; no
        // frame is run here to do it.
        canvas.getComponent<Canvas>()->refresh();
        Object& child = world.rect(canvas, "Child", c.layout);
        expectRectNear(screenRect(child), c.expectedOnScreen, c.name);
    }
}

TEST(CanvasLayoutTest, AResizeRefitsTheCanvasOnTheNextFrame) {
    UiWorld world({1280, 720});
    Object& canvas = world.canvas("Canvas");
    CanvasScaler& scaler = canvas.addComponent<CanvasScaler>();
    scaler.uiScaleMode = UiScaleMode::ScaleWithScreenSize;
    scaler.referenceResolution = {1920, 1080};
    // Following the height makes the resize change the factor from 720 / 1080 to 1920 / 1080.
    scaler.matchWidthOrHeight = 1;
    // A bar along the whole bottom edge, 216 units high: 144 pixels at a factor of 2/3, and 384
    // after the resize. Its width follows the screen because it is anchored to both sides.
    Object& bar = world.rect(canvas, "Bar", {{0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 216}});
    world.frame();
    expectRectNear(screenRect(bar), {0, 0, 1280, 144}, "before");

    // Only the stored size changes here; the canvas picks it up in the frame that follows.
    world.context.single<ScreenInfo>().size = {1080, 1920};
    world.frame();
    EXPECT_NEAR(canvas.getComponent<Canvas>()->scaleFactor(), 1920.0f / 1080.0f, 1e-4);
    expectRectNear(screenRect(bar), {0, 0, 1080, 384}, "after");
}

// A disabled root counts the same as none. Where the difference matters, the test asks for the
// component itself.
bool drawnAsScreenRoot(const Object& object) {
    const auto* root = object.getComponent<CanvasScreenRoot>();
    return root && root->enabled();
}

TEST(CanvasTest, OnlyRootScreenCanvasesAreScreenSpaceRoots) {
    UiWorld world;
    Object& overlay = world.canvas("Overlay");
    // This canvas sits inside another, so it must not get a root of its own; the outer one already
    // covers it.
    Object& nested = world.rect(overlay, "Nested", centred({0, 0}, {10, 10}));
    nested.addComponent<Canvas>();
    Object& map = world.canvas("Map", 0, RenderMode::WorldSpace);
    world.frame();
    EXPECT_TRUE(drawnAsScreenRoot(overlay));
    EXPECT_EQ(nested.getComponent<CanvasScreenRoot>(), nullptr);
    EXPECT_EQ(map.getComponent<CanvasScreenRoot>(), nullptr);

    Canvas& canvas = *overlay.getComponent<Canvas>();
    // Switching the canvas off and on shows at once, without a frame, unlike the change of render
    // mode further down.
    canvas.setEnabled(false);
    EXPECT_FALSE(drawnAsScreenRoot(overlay));
    canvas.setEnabled(true);
    EXPECT_TRUE(drawnAsScreenRoot(overlay));

    // Turned world-space, the canvas must not keep a root at all: the render
    // step leaves any subtree with one out of the cameras' worlds.
    canvas.renderMode = RenderMode::WorldSpace;
    world.frame();
    EXPECT_EQ(overlay.getComponent<CanvasScreenRoot>(), nullptr);
    // Going back to the overlay mode must bring a root back too, again by the next frame.
    canvas.renderMode = RenderMode::ScreenSpaceOverlay;
    world.frame();
    EXPECT_TRUE(drawnAsScreenRoot(overlay));
}

}  // namespace
}  // namespace engine::testing
