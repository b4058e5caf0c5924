// Captures: a camera rendered into a render target and read back, cameras
// that draw into their target every frame, the frame read back as shown,
// and a capture surviving PNG encoding.

#include <gtest/gtest.h>

#include "engine/render/image_codec.h"
#include "engine/render/render_system.h"
#include "engine/render/render_target.h"
#include "render_fixture.h"

namespace engine::testing {
namespace {

// Draws a red and a green square on blue through one camera and counts or locates the colours in
// the resulting pixels. The fixture's constructor builds that scene; a test then either renders
// the camera into a target at once with renderCameraInto or runs a whole frame with frame() and
// looks at the screen. Panel turns an object into a canvas, an overlay when its camera is null and
// that camera's canvas otherwise, and FullFrame on the same object paints it. A target's bitmap
// carries a version that tells how often it has been rendered.
class Panel : public ScreenSpaceRoot {
    ENGINE_COMPONENT(Panel)
  public:
    explicit Panel(Camera* owner = nullptr) : owner_(owner) {}
    // The identity makes canvas units equal to pixels.
    Affine2 toScreen() const override { return {}; }
    Camera* camera() const override { return owner_; }

  private:
    Camera* owner_;
};

// Fills its whole frame.
class FullFrame : public Drawable {
    ENGINE_COMPONENT(FullFrame)
  public:
    explicit FullFrame(Color c = {1, 1, 1, 1}) : color(c) {}
    Color color;
    void draw(Painter& painter, const Affine2&) override {
        // The size comes from the painter, so the same component covers a 32x20 capture as well as
        // the 320x200 screen.
        const Vec2 size = painter.frameSize();
        const Vec2 corners[4] = {{0, 0}, {0, size.y}, size, {size.x, 0}};
        painter.fillQuad(corners, color);
    }
};

class CaptureTest : public RenderFixture {
  protected:
    CaptureTest() {
        camera = &addCamera();
        camera->backgroundColor = {0, 0, 1, 1};
        Object& world = Object::createRoot(context, "World");
        addSprite(world, "Red", spriteOf(solidBitmap(40, 40, kRed)), {-0.5f, 0});
        addSprite(world, "Green", spriteOf(solidBitmap(40, 40, kGreen)), {0.5f, 0});
    }
    // Borrowed from the camera's object in the context, so nothing is freed here.
    Camera* camera;
};

TEST_F(CaptureTest, ACameraRendersIntoATargetOfItsOwnSize) {
    RenderTarget target(160, 100);  // half the screen: twice the world per pixel
    // Taken before the first render, as a user of the picture might do; the render has to fill
    // this object rather than replace it.
    const auto bitmap = target.bitmap();
    EXPECT_TRUE(bitmap->empty());

    system->renderCameraInto(*camera, target);
    ASSERT_EQ(bitmap->width, 160);
    ASSERT_EQ(bitmap->height, 100);
    EXPECT_EQ(target.bitmap(), bitmap) << "the same bitmap object, with new pixels";
    EXPECT_EQ(bitmap->version, 1u);
    // The orthographic size is kept, so the view is the same world at half
    // the resolution: 40 px pictures become 20 px, centred at +-25 px.
    EXPECT_EQ(*boundsOf(*bitmap, kRed), (PixelBounds{45, 40, 65, 60}));
    // The centre is 80 + 25 = 105, and 10 px to each side give 95 to 115. The upper bounds are
    // exclusive: 115 - 95 is the full 20 px.
    EXPECT_EQ(*boundsOf(*bitmap, kGreen), (PixelBounds{95, 40, 115, 60}));
    EXPECT_EQ(pixelAt(*bitmap, 2, 2), kBlue);
    // The target is lent for a single render. Were it left set on the camera, later frames would
    // go into it and the screen would lose its picture.
    EXPECT_EQ(camera->targetTexture(), nullptr) << "the camera still draws to the screen";
    EXPECT_EQ(camera->pixelSize(), (Vec2{320, 200}));

    system->renderCameraInto(*camera, target);
    EXPECT_EQ(bitmap->version, 2u);
}

TEST_F(CaptureTest, ACaptureShowsTheCameraCanvasButNotTheOverlays) {
    Object& overlay = Object::createRoot(context, "Overlay");
    // Without a camera the panel is an overlay, which belongs to the screen and to no camera's
    // picture.
    overlay.addComponent<Panel>();
    overlay.addComponent<FullFrame>(Color{1, 1, 1, 1});
    RenderTarget target(32, 20);
    system->renderCameraInto(*camera, target);
    EXPECT_EQ(countOf(*target.bitmap(), kWhite), 0);
    EXPECT_EQ(countOf(frame(), kWhite), 320 * 200) << "the overlay covers the screen";

    overlay.getComponent<Panel>()->destroy();
    overlay.addComponent<Panel>(camera);
    // Destruction is deferred, so without the flush the object would still carry the old overlay
    // panel beside the new camera canvas when the capture is drawn.
    context.runDestroyFlush();
    system->renderCameraInto(*camera, target);
    EXPECT_EQ(countOf(*target.bitmap(), kWhite), 32 * 20) << "a camera canvas fills the capture";
}

TEST_F(CaptureTest, ACameraWithATargetDrawsIntoItEveryFrameAndNotOnScreen) {
    auto target = std::make_shared<RenderTarget>(64, 40);
    camera->setTargetTexture(target);
    Bitmap shot = frame();
    // The screen is still presented, but with no camera to clear it to blue every one of its 64000
    // pixels is black.
    EXPECT_EQ(countOf(shot, kBlack), 320 * 200) << "no camera left for the screen";
    EXPECT_EQ(target->bitmap()->version, 1u);
    EXPECT_EQ(pixelAt(*target->bitmap(), 1, 1), kBlue);
    frame();
    EXPECT_EQ(target->bitmap()->version, 2u);

    camera->setTargetTexture(nullptr);
    shot = frame();
    EXPECT_EQ(pixelAt(shot, 1, 1), kBlue);
    // The version stays at 2 because this frame went to the screen; a third render into the old
    // target would have raised it.
    EXPECT_EQ(target->bitmap()->version, 2u);
}

TEST_F(CaptureTest, ACaptureEncodedAsPngDecodesToTheSamePixels) {
    RenderTarget target(320, 200);
    system->renderCameraInto(*camera, target);
    const auto png = encodePng(*target.bitmap());
    ASSERT_FALSE(png.empty());
    const auto decoded = decodeImage(png);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->width, 320);
    EXPECT_EQ(decoded->height, 200);
    // Compares the raw bytes, so alpha and row order have to survive too, not just the visible
    // colours.
    EXPECT_EQ(decoded->pixels, target.bitmap()->pixels);
}

TEST_F(CaptureTest, TheFrameReadBackIsTheFrameShownAndOpaque) {
    camera->backgroundColor = {0, 0, 1, 0};  // a transparent clear still shows as colour
    const Bitmap shot = frame();
    EXPECT_EQ(pixelAt(shot, 1, 1), kBlue);
    EXPECT_EQ(*boundsOf(shot, kRed), (PixelBounds{90, 80, 130, 120}));
}

// A backend that, like a window, keeps no presented frame.
class ForgetfulBackend : public HeadlessBackend {
  public:
    using HeadlessBackend::HeadlessBackend;
    std::optional<Bitmap> presentedFrame() override { return std::nullopt; }
};

TEST_F(CaptureTest, WithoutAKeptFrameTheReadBackDrawsTheFrameAgain) {
    // The reference is the same scene from the fixture's backend, which does keep its presented
    // frame.
    const Bitmap kept = frame();
    ForgetfulBackend forgetful(320, 200, context.log());
    attachRenderBackend(context, forgetful);
    system->renderFrame();
    // The backend hands out no presented frame, so the pixels can come only from drawing the scene
    // again; they have to match byte for byte.
    const Bitmap redrawn = system->readPixels();
    EXPECT_EQ(redrawn.width, 320);
    EXPECT_EQ(redrawn.pixels, kept.pixels);
    // The forgetful backend is a local that dies at the end of this test, while the context lives
    // on in the fixture. Attaching the old one again keeps the context from holding a dangling
    // backend.
    attachRenderBackend(context, backend);
}

// Uses a bare context instead of the fixture, which would bring a backend along. The free function
// has to find that none is installed, log the error under the camera's object name and return
// before it touches the target.
TEST(CaptureWithoutBackendTest, IsLoggedAndLeavesTheTargetAlone) {
    Context context;
    context.log().setEchoToStderr(false);
    Camera& camera = Object::createRoot(context, "Map camera").addComponent<Camera>();
    RenderTarget target(8, 8);
    renderCameraInto(camera, target);
    EXPECT_TRUE(target.bitmap()->empty());
    EXPECT_TRUE(context.log().contains(
        LogLevel::Error,
        "Render: capture of camera Map camera skipped: no render backend is installed"));
}

}  // namespace
}  // namespace engine::testing
