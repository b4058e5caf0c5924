// A picture drawn a band per frame: on a still scene the joined bands are
// pixel for pixel the single capture of the whole view, whatever the band
// height (bands of one row, bands that do not divide the height, one band);
// a turned picture cut by a band's edge may come out a pixel off along its
// outline (SDL's software renderer turns what it clips about a
// different pixel grid); each call draws one band and leaves no camera
// behind; without a render step the picture comes out empty instead of
// half drawn.

#include "game/photo/banded_capture.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/render_target.h"
#include "tests/engine/render/render_fixture.h"

namespace town {
namespace {

using namespace engine::testing;
using engine::Bitmap;
using engine::Camera;
using engine::Object;
using engine::RenderTarget;

// A picture whose every pixel differs from its neighbours, so that a band
// drawn a pixel off shows.
std::shared_ptr<engine::Bitmap> pattern(int width, int height) {
    auto bitmap = solidBitmap(width, height, kWhite);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            setPixel(*bitmap, x, y, {(x * 37 + y * 11) % 256, (x * 5 + y * 53) % 256, (x + y) * 3 % 256, 255});
    return bitmap;
}

class BandedCaptureTest : public RenderFixture {
  protected:
    BandedCaptureTest() {
        Object& world = Object::createRoot(context, "World");
        // Across the view and across band edges: 1:1, scaled, half
        // transparent, at fractional places.
        addSprite(world, "Ground", spriteOf(pattern(300, 180)), {0.03f, -0.07f});
        addSprite(world, "Scaled", spriteOf(pattern(40, 30)), {-0.8f, 0.33f})
            .object().transform().setLocalScale({1.7f, 1.3f, 1});
        addSprite(world, "Glass", spriteOf(solidBitmap(60, 60, {0, 0, 255, 128})), {0.21f, 0.12f});
        view.center = {0.1f, 0.05f, -10};
        view.orthographicSize = 0.9f;
        view.backgroundColor = {0.2f, 0.7f, 0.9f, 1};
    }

    // The picture joined from bands of `bandRows`, drawn one per call.
    std::shared_ptr<Bitmap> banded(int width, int height, int bandRows) {
        BandedCapture capture(view, width, height, bandRows);
        while (!capture.drawNextBand(context)) {
        }
        return capture.take();
    }

    // The same view captured at once, the way a single capture draws it.
    engine::Bitmap wholeCapture(int width, int height) {
        Object& object = Object::createRoot(context, "Whole");
        object.transform().setLocalPosition(view.center);
        Camera& camera = object.addComponent<Camera>();
        camera.orthographicSize = view.orthographicSize;
        camera.backgroundColor = view.backgroundColor;
        RenderTarget target(width, height);
        system->renderCameraInto(camera, target);
        camera.setEnabled(false);
        object.destroy();
        return *target.bitmap();
    }

    CaptureView view;
};

TEST_F(BandedCaptureTest, JoinedBandsAreTheWholeCapture) {
    constexpr int kWidth = 400, kHeight = 250;
    const engine::Bitmap whole = wholeCapture(kWidth, kHeight);
    ASSERT_EQ(whole.width, kWidth);
    for (int bandRows : {1, 7, 64, 100, kHeight, 1000}) {
        SCOPED_TRACE("bands of " + std::to_string(bandRows) + " rows");
        BandedCapture capture(view, kWidth, kHeight, bandRows);
        const int bands = (kHeight + std::min(bandRows, kHeight) - 1) / std::min(bandRows, kHeight);
        EXPECT_EQ(capture.bandCount(), bands);
        int calls = 0;
        while (!capture.drawNextBand(context)) {
            ++calls;
            EXPECT_EQ(capture.bandsDrawn(), calls) << "one band per call";
            EXPECT_TRUE(capture.take()->empty()) << "no picture before it is whole";
        }
        EXPECT_EQ(calls + 1, bands);
        const auto picture = capture.take();
        ASSERT_EQ(picture->width, kWidth);
        ASSERT_EQ(picture->height, kHeight);
        EXPECT_TRUE(picture->pixels == whole.pixels);
        EXPECT_TRUE(capture.drawNextBand(context)) << "nothing more to draw";
        EXPECT_EQ(capture.bandsDrawn(), bands);
        context.runFrame(kFrame);
        EXPECT_TRUE(Camera::allCameras(context).empty()) << "the bands' cameras are gone";
    }
}

// The pixels where `a` and `b` differ: how many, and their bounds.
struct Difference {
    int count = 0;
    PixelBounds bounds{1 << 20, 1 << 20, -1, -1};
};
Difference differenceOf(const Bitmap& a, const Bitmap& b) {
    Difference d;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            if (pixelAt(a, x, y) == pixelAt(b, x, y)) continue;
            ++d.count;
            d.bounds = {std::min(d.bounds.x0, x), std::min(d.bounds.y0, y),
                        std::max(d.bounds.x1, x + 1), std::max(d.bounds.y1, y + 1)};
        }
    return d;
}

TEST_F(BandedCaptureTest, ATurnedPictureCutByABandIsAtMostAPixelOff) {
    Object& world = *context.scenes().find("World");
    addSprite(world, "Turned", spriteOf(solidBitmap(50, 20, {250, 160, 20, 255})), {0.6f, -0.41f})
        .object()
        .transform()
        .setLocalRotation(25);
    const Bitmap whole = wholeCapture(400, 250);
    const PixelBounds turned = *boundsOf(whole, {250, 160, 20, 255});
    for (int bandRows : {1, 7, 64}) {
        SCOPED_TRACE("bands of " + std::to_string(bandRows) + " rows");
        const auto picture = banded(400, 250, bandRows);
        ASSERT_EQ(picture->pixels.size(), whole.pixels.size());
        // Only along the turned picture's outline: within its bounds and
        // fewer pixels than its outline has.
        const Difference d = differenceOf(whole, *picture);
        EXPECT_LE(d.count, 2 * (50 + 20));
        if (d.count == 0) continue;
        EXPECT_GE(d.bounds.x0, turned.x0 - 1);
        EXPECT_GE(d.bounds.y0, turned.y0 - 1);
        EXPECT_LE(d.bounds.x1, turned.x1 + 1);
        EXPECT_LE(d.bounds.y1, turned.y1 + 1);
    }
}

TEST_F(BandedCaptureTest, ThePhotoIsNotOnTheScreen) {
    addCamera();
    const Bitmap before = frame();
    BandedCapture capture(view, 400, 250, 50);
    while (!capture.drawNextBand(context)) {
        EXPECT_TRUE(frame().pixels == before.pixels) << "the screen shows its own camera's view";
    }
}

TEST(BandedCaptureWithoutRenderer, ComesOutEmpty) {
    engine::Context context;
    context.log().setEchoToStderr(false);
    CaptureView view;
    BandedCapture capture(view, 64, 32, 8);
    while (!capture.drawNextBand(context)) {
    }
    EXPECT_EQ(capture.bandsDrawn(), 4);
    EXPECT_TRUE(capture.take()->empty());
}

}  // namespace
}  // namespace town
