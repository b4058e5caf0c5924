// The render step: what is drawn, in which order, through which camera, and
// what stays on top. Each case draws coloured quads into a small headless
// frame and reads the pixels back.

#include <gtest/gtest.h>

#include "render_fixture.h"

namespace engine::testing {
namespace {

// Fills a square of `size` world units (or pixels, on a screen-space root)
// centred on its object.
class Square : public Drawable {
    ENGINE_COMPONENT(Square)
  public:
    Square(Color c = {1, 1, 1, 1}, float s = 1) : color(c), size(s) {}
    Color color;
    float size;
    // Counts calls over all frames, which lets a test tell "not drawn" from "drawn but covered".
    int draws = 0;
    void draw(Painter& painter, const Affine2& m) override {
        ++draws;
        const float h = size / 2;
        // Each corner is transformed on its own, so the quad follows any rotation or scale in m.
        // The order runs round the edge: bottom-left, top-left, top-right, bottom-right.
        const Vec2 corners[4] = {m.apply({-h, -h}), m.apply({-h, h}), m.apply({h, h}),
                                 m.apply({h, -h})};
        painter.fillQuad(corners, color);
    }
};

// Clips its children to its own square, like a mask.
class Mask : public Square {
    ENGINE_COMPONENT(Mask)
  public:
    using Square::Square;
    void beginChildren(Painter& painter, const Affine2& m) override {
        // Two opposite corners describe the clip rectangle only while m neither rotates nor
        // mirrors; the masks below are only moved.
        const Vec2 a = m.apply({-size / 2, -size / 2}), b = m.apply({size / 2, size / 2});
        painter.pushClip({a.x, a.y, b.x - a.x, b.y - a.y});
    }
    // Balances the push in beginChildren, so siblings drawn later are not clipped.
    void endChildren(Painter& painter) override { painter.popClip(); }
};

class Overlay : public ScreenSpaceRoot {
    ENGINE_COMPONENT(Overlay)
  public:
    // A null owner makes the root an overlay above all cameras; otherwise it is drawn with that
    // camera. The pointer is not owned.
    explicit Overlay(int order = 0, Camera* owner = nullptr) : order_(order), owner_(owner) {}
    int sortOrder() const override { return order_; }
    Camera* camera() const override { return owner_; }
    // Root space is screen pixels.
    Affine2 toScreen() const override { return transform().localMatrix(); }

  private:
    int order_;
    Camera* owner_;
};

// The painter's float forms of the fixture's byte colours: a square filled with kRedColor reads
// back as kRed.
constexpr Color kRedColor{1, 0, 0, 1};
constexpr Color kGreenColor{0, 1, 0, 1};
constexpr Color kBlueColor{0, 0, 1, 1};

class RenderStepTest : public RenderFixture {
  protected:
    Object& world() {
        // Created on first use, so the world's place among the root objects depends on when a test
        // first asks for it.
        if (!world_) world_ = &Object::createRoot(context, "World");
        return *world_;
    }
    Square& addSquare(Object& parent, const char* name, Color color, Vec2 at, float size = 1) {
        Object& o = parent.createChild(name);
        o.transform().setLocalPosition({at.x, at.y, 0});
        return o.addComponent<Square>(color, size);
    }
    // The frame pixel at world point p under the first camera.
    Rgba at(const Bitmap& frame, Vec2 p) {
        // Needs a main camera in the context. The cast drops the fraction, and the point must fall
        // inside the frame because pixelAt does not check.
        const Vec3 s = Camera::main(context)->worldToScreenPoint({p.x, p.y, 0});
        return pixelAt(frame, int(s.x), int(s.y));
    }
    Object* world_ = nullptr;
};

// The parent covers x -0.5..0.5, the child 0..0.5 with y -0.25..0.25, and the later square 0..1.
// So (0.1, 0.1) lies in all three, while (0.1, -0.4) lies only in the parent and the later square.
TEST_F(RenderStepTest, LaterSiblingsDrawOnTopAndChildrenOverTheirParent) {
    addCamera();
    Square& parent = addSquare(world(), "Parent", kRedColor, {0, 0});
    addSquare(parent.object(), "Child", kGreenColor, {0.25f, 0}, 0.5f);
    addSquare(world(), "Later", kBlueColor, {0.5f, 0});

    Bitmap shot = frame();
    EXPECT_EQ(at(shot, {-0.4f, 0}), kRed) << "parent alone";
    EXPECT_EQ(at(shot, {0.1f, 0.1f}), kBlue) << "the later sibling covers the child";
    EXPECT_EQ(at(shot, {0.1f, -0.4f}), kBlue) << "and the parent";

    // Moving the later sibling first puts it under the parent's tree.
    world().child(1)->setSiblingIndex(0);
    // The old shot is a copy from before the reordering, so the frame has to be drawn again.
    shot = frame();
    EXPECT_EQ(at(shot, {0.1f, 0.1f}), kGreen) << "the child over its parent";
    EXPECT_EQ(at(shot, {0.1f, -0.4f}), kRed) << "the parent over the earlier sibling";
    EXPECT_EQ(at(shot, {0.8f, 0}), kBlue) << "the uncovered part of the moved square";
}

TEST_F(RenderStepTest, InactiveObjectsAndDisabledDrawablesAreSkipped) {
    addCamera();
    Square& hiddenTree = addSquare(world(), "Hidden", kRedColor, {-1, 0});
    Square& underHidden = addSquare(hiddenTree.object(), "Under", kRedColor, {0, 0});
    Square& disabled = addSquare(world(), "Disabled", kGreenColor, {1, 0});
    Square& disabledChild = addSquare(disabled.object(), "Child", kBlueColor, {0, 0}, 0.5f);
    // Deactivating an object silences its whole subtree, whereas disabling a component, as on the
    // next line, stops only that component.
    hiddenTree.object().setActive(false);
    disabled.setEnabled(false);

    const Bitmap shot = frame();
    // The object under the hidden one is itself still active, so its zero count shows that the
    // ancestor's state is respected.
    EXPECT_EQ(hiddenTree.draws + underHidden.draws + disabled.draws, 0);
    EXPECT_EQ(at(shot, {-1, 0}), kBlack);
    // This point is inside the disabled square, which reaches y 0.5, but outside its child, which
    // ends at 0.25.
    EXPECT_EQ(at(shot, {1, 0.4f}), kBlack);
    EXPECT_EQ(at(shot, {1, 0}), kBlue) << "a disabled drawable still lets its children draw";
    EXPECT_EQ(disabledChild.draws, 1);
}

TEST_F(RenderStepTest, CamerasDrawByDepthAndClearAsTheirFlagsSay) {
    Camera& back = addCamera("Back");
    back.backgroundColor = kRedColor;
    back.depth = -1;
    // Standing at x 1, this camera sees the world 100 pixels further left: the square centred at
    // pixel 160 for the back camera is centred at 60 here.
    Camera& front = addCamera("Front", {1, 0});
    front.depth = 5;
    front.clearFlags = CameraClearFlags::Depth;
    addSquare(world(), "Square", kGreenColor, {0, 0});

    Bitmap shot = frame();
    // Back: the square in the centre, red around. Front, shifted one unit
    // right without clearing: the square again, one unit further left.
    EXPECT_EQ(pixelAt(shot, 160, 100), kGreen);
    // Back's square covers x 110..210 and Front's 10..110, so green at both 160 and 60 means both
    // cameras drew and the second kept the first one's colours.
    EXPECT_EQ(pixelAt(shot, 60, 100), kGreen);
    EXPECT_EQ(pixelAt(shot, 300, 100), kRed);

    front.clearFlags = CameraClearFlags::SolidColor;
    front.backgroundColor = kBlueColor;
    shot = frame();
    EXPECT_EQ(pixelAt(shot, 300, 100), kBlue) << "the front camera cleared over the back one";
    // The clear also wiped the back camera's square; only the front camera's own copy, at 60,
    // remains.
    EXPECT_EQ(pixelAt(shot, 160, 100), kBlue);
    EXPECT_EQ(pixelAt(shot, 60, 100), kGreen);

    // Below the back camera's -1, so the order is reversed and the back camera's red clear removes
    // the front camera's picture.
    front.depth = -2;
    shot = frame();
    EXPECT_EQ(pixelAt(shot, 160, 100), kGreen) << "now the back camera draws last";
    EXPECT_EQ(pixelAt(shot, 60, 100), kRed);
}

TEST_F(RenderStepTest, NoCameraStillClearsToBlackAndDrawsOverlays) {
    addSquare(world(), "World square", kRedColor, {0, 0});
    Object& canvas = Object::createRoot(context, "Canvas");
    canvas.addComponent<Overlay>();
    // Positions and sizes are pixels under this root: the button covers 40..60 on both axes.
    addSquare(canvas, "Button", kGreenColor, {50, 50}, 20);

    const Bitmap shot = frame();
    // The world square has no camera to be seen through, so none of its red may appear.
    EXPECT_EQ(countOf(shot, kRed), 0);
    EXPECT_EQ(pixelAt(shot, 50, 50), kGreen);
    EXPECT_EQ(pixelAt(shot, 160, 100), kBlack);
}

TEST_F(RenderStepTest, OverlaysDrawAboveEveryCameraBySortOrderThenSceneOrder) {
    Camera& camera = addCamera();
    // A high depth shows that no camera depth lifts the world above an overlay.
    camera.depth = 100;
    addSquare(world(), "World square", kRedColor, {0, 0}, 2);
    const auto addCanvas = [&](const char* name, int order, Color color, Vec2 at) {
        Object& canvas = Object::createRoot(context, name);
        canvas.addComponent<Overlay>(order);
        addSquare(canvas, "Panel", color, at, 40);
    };
    // The panels are 40 pixels wide: High covers x 140..180, Low 130..170 and Low later 110..150.
    // High is created first, so only its sort order can put it on top.
    addCanvas("High", 1, kBlueColor, {160, 100});
    addCanvas("Low", 0, kGreenColor, {150, 100});
    addCanvas("Low later", 0, Color{1, 1, 1, 1}, {130, 100});

    const Bitmap shot = frame();
    EXPECT_EQ(pixelAt(shot, 100, 100), kRed) << "world outside the panels";
    // x 165 lies in High and Low, while x 135 below lies in the two panels of order 0 and left of
    // High.
    EXPECT_EQ(pixelAt(shot, 165, 100), kBlue) << "the higher sort order is on top";
    EXPECT_EQ(pixelAt(shot, 135, 100), kWhite) << "same order: later in the scene on top";
}

TEST_F(RenderStepTest, AScreenSpaceSubtreeIsNotPartOfTheWorldEvenDeepInside) {
    addCamera();
    Object& holder = world().createChild("Holder");
    Object& canvas = holder.createChild("Canvas");
    canvas.addComponent<Overlay>();
    // In the canvas's pixel space: (10, 10). Seen as world units it would
    // cover the whole frame.
    Square& square = addSquare(canvas, "Panel", kGreenColor, {10, 10}, 10);

    const Bitmap shot = frame();
    // One draw means the panel was not also visited while the camera drew the world above it.
    EXPECT_EQ(square.draws, 1);
    // Ten by ten pixels, at 5..15 on both axes, confirm that the size was taken as pixels.
    EXPECT_EQ(countOf(shot, kGreen), 100);
    EXPECT_EQ(pixelAt(shot, 10, 10), kGreen);

    canvas.getComponent<Overlay>()->setEnabled(false);
    EXPECT_EQ(countOf(frame(), kGreen), 0) << "a disabled root draws nothing at all";
}

TEST_F(RenderStepTest, ACameraCanvasDrawsRightAfterItsCamera) {
    Camera& back = addCamera("Back");
    back.depth = 0;
    Camera& front = addCamera("Front");
    front.depth = 1;
    // Without a clear, whatever Back and its canvas drew stays under this camera's picture.
    front.clearFlags = CameraClearFlags::Nothing;
    addSquare(world(), "World", kRedColor, {0, 0}, 0.5f);
    Object& canvas = Object::createRoot(context, "Camera canvas");
    canvas.addComponent<Overlay>(0, &back);
    // The panel covers x 110..210 and the red world square 135..185, so 160 tests which is on top
    // and 120 shows the panel alone.
    addSquare(canvas, "Panel", kGreenColor, {160, 100}, 100);

    Bitmap shot = frame();
    EXPECT_EQ(pixelAt(shot, 160, 100), kRed) << "the front camera draws over the back's canvas";
    EXPECT_EQ(pixelAt(shot, 120, 100), kGreen);

    // Front still draws the red square, so green at 160 now means that the canvas came after it.
    back.setEnabled(false);
    shot = frame();
    EXPECT_EQ(pixelAt(shot, 160, 100), kGreen) << "without its camera the canvas is an overlay";
}

TEST_F(RenderStepTest, MasksClipTheirChildrenAndNestedClipsIntersect) {
    addCamera();
    Object& maskObject = world().createChild("Mask");
    // Zero alpha keeps the mask's own quad invisible, so the colours read back come from the
    // content alone.
    Mask& mask = maskObject.addComponent<Mask>(Color{1, 1, 1, 0}, 1.0f);
    Object& innerObject = maskObject.createChild("Inner mask");
    innerObject.transform().setLocalPosition({0.5f, 0, 0});
    innerObject.addComponent<Mask>(Color{1, 1, 1, 0}, 1.0f);
    // Far larger than both masks, reaching x -1..2, so each visible edge is made by a clip.
    addSquare(innerObject, "Content", kGreenColor, {0, 0}, 3);
    // At x 270..290 this square lies outside both masks, so a clip left on the stack would remove
    // it. Its 20 by 20 pixels are the 400 counted below.
    addSquare(world(), "After", kBlueColor, {1.2f, 0}, 0.2f);

    const Bitmap shot = frame();
    // Mask covers x -0.5..0.5, the inner one 0..1: content only in 0..0.5.
    const auto bounds = boundsOf(shot, kGreen);
    ASSERT_TRUE(bounds);
    EXPECT_EQ(*bounds, (PixelBounds{160, 50, 210, 150}));
    EXPECT_EQ(countOf(shot, kBlue), 400) << "clipping ends with the mask's children";
    EXPECT_EQ(mask.draws, 1);
}

}  // namespace
}  // namespace engine::testing
