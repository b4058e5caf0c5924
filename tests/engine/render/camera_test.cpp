// Orthographic camera: screen <-> world conversions for a table of frame
// sizes, positions and sizes; what a camera draws into decides its aspect;
// the main-camera lookup.

#include <gtest/gtest.h>

#include "engine/render/install.h"
#include "engine/render/render_system.h"
#include "engine/render/render_target.h"
#include "render_fixture.h"

namespace engine::testing {
namespace {

// Checks the camera's conversions by building a small context for each test, attaching a headless
// backend whose pixel size stands for the window, and comparing the camera's answers with numbers
// worked out by hand. Screen points are in pixels from the bottom-left corner with y upwards, and
// their z is the distance from the camera. A table row names one spot twice, in world units and in
// pixels, so the same row serves both directions. The later tests change what the camera draws
// into, or which cameras are enabled, active or alive, and ask again.
struct ConversionCase {
    const char* name;
    int width, height;
    Vec2 cameraPosition;
    float orthographicSize;
    float rotation;
    Vec2 world;
    Vec2 screen;
};

// The expected pixels follow from one scale: frame height / (2 * orthographicSize). At 1280x720
// and size 5 that is 720 / 10 = 72 px per unit, so world (1, 1) lies at 640 + 72 = 712 and 360 +
// 72 = 432. Half the view's width is size * aspect, for the portrait frame 8 * 0.5625 = 4.5 units.
// In the rotated case the camera turns a quarter turn, so world +x points down the screen: 100 px
// per unit takes (1, 0) from the centre's y of 100 to 0.
TEST(CameraTest, WorldToScreenAndBackForATableOfCases) {
    const std::vector<ConversionCase> cases = {
        {"centre is the camera position", 320, 200, {3, -2}, 1, 0, {3, -2}, {160, 100}},
        {"bottom-left corner", 320, 200, {3, -2}, 1, 0, {3 - 1.6f, -3}, {0, 0}},
        {"top-right corner", 320, 200, {3, -2}, 1, 0, {3 + 1.6f, -1}, {320, 200}},
        {"top-left corner", 320, 200, {3, -2}, 1, 0, {3 - 1.6f, -1}, {0, 200}},
        {"wide frame, size 5: 72 px per unit", 1280, 720, {0, 0}, 5, 0, {1, 1}, {712, 432}},
        {"wide frame right edge", 1280, 720, {0, 0}, 5, 0, {5 * 16 / 9.0f, -5}, {1280, 0}},
        {"portrait frame corner", 720, 1280, {10, 10}, 8, 0, {10 + 8 * 0.5625f, 18}, {720, 1280}},
        {"zoomed in: size 2", 1280, 720, {0, 0}, 2, 0, {-1, 0}, {640 - 180, 360}},
        {"rotated a quarter turn", 320, 200, {0, 0}, 1, 90, {1, 0}, {160, 0}},
    };
    for (const auto& c : cases) {
        Context context;
        HeadlessBackend backend(c.width, c.height, context.log());
        render::install(context);
        attachRenderBackend(context, backend);
        Object& object = Object::createRoot(context, "Camera");
        // The camera stands at z = -10 and looks towards +z, which puts the plane z = 0 ten units
        // in front of it. The depth checks below rest on this.
        object.transform().setLocalPosition({c.cameraPosition.x, c.cameraPosition.y, -10});
        object.transform().setLocalRotation(c.rotation);
        Camera& camera = object.addComponent<Camera>();
        camera.orthographicSize = c.orthographicSize;

        const Vec3 screen = camera.worldToScreenPoint({c.world.x, c.world.y, 0});
        EXPECT_NEAR(screen.x, c.screen.x, 1e-3) << c.name;
        EXPECT_NEAR(screen.y, c.screen.y, 1e-3) << c.name;
        EXPECT_FLOAT_EQ(screen.z, 10) << c.name << ": distance in front of the camera";

        // The third value is a distance from the camera, not a world z: -10 + 10 gives back the
        // plane z = 0.
        const Vec3 world = camera.screenToWorldPoint({c.screen.x, c.screen.y, 10});
        EXPECT_NEAR(world.x, c.world.x, 1e-4) << c.name;
        EXPECT_NEAR(world.y, c.world.y, 1e-4) << c.name;
        EXPECT_FLOAT_EQ(world.z, 0) << c.name;
    }
}

// Runs the conversions in the other order, screen to world and back, with a position and size that
// give no round scale: 720 / 13 is about 55.4 px per unit. A rounding error in the world position
// grows by that factor, hence a wider tolerance than in the table.
TEST(CameraTest, ScreenPointsSurviveARoundTrip) {
    Context context;
    HeadlessBackend backend(1280, 720, context.log());
    render::install(context);
    attachRenderBackend(context, backend);
    Object& object = Object::createRoot(context, "Camera");
    object.transform().setLocalPosition({-7.25f, 4.5f, -10});
    Camera& camera = object.addComponent<Camera>();
    camera.orthographicSize = 6.5f;
    // The last point lies outside the frame, so a conversion that clamped to the frame would fail
    // here.
    for (const Vec2 p : {Vec2{0, 0}, Vec2{1280, 720}, Vec2{17.5f, 600.25f}, Vec2{-300, 2000}}) {
        // Distance 0 is the camera's own plane. An orthographic view has no perspective, so x and
        // y come out the same at any depth.
        const Vec3 back = camera.worldToScreenPoint(camera.screenToWorldPoint({p.x, p.y, 0}));
        EXPECT_NEAR(back.x, p.x, 1e-2);
        EXPECT_NEAR(back.y, p.y, 1e-2);
    }
}

TEST(CameraTest, WorldBoundsSpanTheViewAtTheFrameAspect) {
    Context context;
    HeadlessBackend backend(320, 200, context.log());
    render::install(context);
    attachRenderBackend(context, backend);
    Object& object = Object::createRoot(context, "Camera");
    object.transform().setLocalPosition({1, 2, -10});
    Camera& camera = object.addComponent<Camera>();
    camera.orthographicSize = 1;
    // The rectangle starts at the bottom-left corner: half the height is 1 and half the width 1 *
    // 320 / 200 = 1.6, so x = 1 - 1.6 and y = 2 - 1.
    const Rect bounds = camera.worldBounds();
    EXPECT_NEAR(bounds.x, 1 - 1.6f, 1e-4);
    EXPECT_NEAR(bounds.y, 1, 1e-4);
    EXPECT_NEAR(bounds.width, 3.2f, 1e-4);
    EXPECT_NEAR(bounds.height, 2, 1e-4);

    // The frame size follows the backend, e.g. after a resize.
    backend.resize(200, 200);
    // The same camera is asked again without being touched. At aspect 1 the width is 2 * 1 * 1 =
    // 2, so bounds remembered from before the resize would still give 3.2.
    EXPECT_NEAR(camera.worldBounds().width, 2, 1e-4);
}

TEST(CameraTest, ATargetTextureSetsTheAspectAndTheScreenSize) {
    Context context;
    HeadlessBackend backend(320, 200, context.log());
    render::install(context);
    attachRenderBackend(context, backend);
    Camera& camera = Object::createRoot(context, "Camera").addComponent<Camera>();
    camera.orthographicSize = 1;
    camera.setTargetTexture(std::make_shared<RenderTarget>(100, 100));
    EXPECT_FLOAT_EQ(camera.aspect(), 1);
    // World (1, 1) is the top-right corner of a square view of size 1. Measured against the
    // 320x200 backend it would land at (260, 200) instead.
    const Vec3 corner = camera.worldToScreenPoint({1, 1, 0});
    EXPECT_NEAR(corner.x, 100, 1e-3);
    EXPECT_NEAR(corner.y, 100, 1e-3);
}

// Neither the render system nor a backend is installed here, yet the conversion has to work: the
// world origin falls on the middle of the default frame.
TEST(CameraTest, WithoutABackendTheDefaultFrameSizeIsAssumed) {
    Context context;
    Camera& camera = Object::createRoot(context, "Camera").addComponent<Camera>();
    EXPECT_EQ(camera.pixelSize(), Camera::kDefaultFrameSize);
    EXPECT_NEAR(camera.worldToScreenPoint({0, 0, 0}).x, Camera::kDefaultFrameSize.x / 2, 1e-3);
}

// The lookup is repeated after each change, so a result kept from an earlier call would show up as
// a wrong camera.
TEST(CameraTest, MainPrefersTheTaggedEnabledCameraElseTheFirst) {
    Context context;
    EXPECT_EQ(Camera::main(context), nullptr);
    Camera& first = Object::createRoot(context, "First").addComponent<Camera>();
    Object& taggedObject = Object::createRoot(context, "Tagged");
    taggedObject.setTag("MainCamera");
    // Created second on purpose: picking the first camera would pass for the tagged one otherwise.
    Camera& tagged = taggedObject.addComponent<Camera>();
    Camera& third = Object::createRoot(context, "Third").addComponent<Camera>();

    EXPECT_EQ(Camera::main(context), &tagged);
    EXPECT_EQ(Camera::allCameras(context), (std::vector<Camera*>{&first, &tagged, &third}));

    tagged.setEnabled(false);
    EXPECT_EQ(Camera::main(context), &first);
    // The camera component itself stays enabled; its inactive object is enough to take it out of
    // both lookups.
    first.object().setActive(false);
    EXPECT_EQ(Camera::main(context), &third);
    EXPECT_EQ(Camera::allCameras(context), (std::vector<Camera*>{&third}));

    third.object().destroy();
    // The frame lets the destruction take effect before the lookup is asked again.
    context.runFrame(kFrame);
    EXPECT_EQ(Camera::main(context), nullptr);
    // The first object is still inactive and the third is gone, so this camera is the single
    // candidate left.
    tagged.setEnabled(true);
    EXPECT_EQ(Camera::main(context), &tagged);
}

}  // namespace
}  // namespace engine::testing
