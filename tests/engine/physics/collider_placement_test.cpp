// Colliders follow their object's world transform: parents' rotation and
// scale (uneven and mirrored too), the collider's offset, and the rectangle
// layout of UI objects. Probed with point queries, which read the
// transforms as they are now.

#include <gtest/gtest.h>

#include "physics_fixture.h"

namespace engine::testing {
namespace {

struct Probe {
    Vec2 point;
    bool hit;
};

class ColliderPlacementTest : public PhysicsTest {
  protected:
    void expectHits(const std::vector<Probe>& probes) {
        for (const Probe& p : probes) {
            EXPECT_EQ(world.overlapPoint(p.point) != nullptr, p.hit)
                << "at (" << p.point.x << ", " << p.point.y << ")";
        }
    }
};

TEST_F(ColliderPlacementTest, BoxUnderARotatedUnevenlyScaledParent) {
    // The parent's x axis (scaled 2) points up after the turn: the unit box
    // at local (1, 0) covers x 9.5..10.5 and y 1..3.
    Object& parent = Object::createRoot(context, "parent");
    parent.transform().setLocalPosition({10, 0});
    parent.transform().setLocalRotation(90);
    parent.transform().setLocalScale({2, 1, 1});
    Object& child = parent.createChild("child");
    child.transform().setLocalPosition({1, 0});
    child.addComponent<BoxCollider>();
    expectHits({{{10, 2}, true},
                {{10, 2.95f}, true},
                {{10, 3.05f}, false},
                {{10.45f, 1.05f}, true},
                {{10.55f, 2}, false},
                {{9.45f, 2}, false}});
    parent.transform().setLocalPosition({0, 0});
    expectHits({{{0, 2}, true}, {{10, 2}, false}});
}

TEST_F(ColliderPlacementTest, OffsetTurnsWithTheObject) {
    Object& o = Object::createRoot(context, "o");
    o.transform().setLocalRotation(90);
    auto& box = o.addComponent<BoxCollider>();
    box.offset = {2, 0};
    box.size = {1, 0.5f};
    expectHits({{{0, 2}, true}, {{0.2f, 2.4f}, true}, {{0.3f, 2}, false}, {{2, 0}, false}});
}

TEST_F(ColliderPlacementTest, CircleStaysRoundUnderUnevenScale) {
    Object& o = Object::createRoot(context, "o");
    o.transform().setLocalScale({2, 0.5f, 1});
    o.addComponent<CircleCollider>().radius = 0.5f;  // world radius 1, the larger axis
    expectHits({{{0.95f, 0}, true}, {{0, 0.95f}, true}, {{1.05f, 0}, false}, {{0, -1.05f}, false}});
}

TEST_F(ColliderPlacementTest, ConcavePolygonUnderAMirroredParent) {
    Object& parent = Object::createRoot(context, "parent");
    parent.transform().setLocalScale({-1, 1, 1});
    parent.createChild("ell").addComponent<PolygonCollider>().setPoints(
        {{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}});
    expectHits({{{-2, 0.5f}, true}, {{2, 0.5f}, false}, {{-2, 2}, false}, {{-0.5f, 2.5f}, true}});
}

TEST_F(ColliderPlacementTest, BoxOnAUiRectangleOfAWorldCanvas) {
    // A world canvas at (5, 5) scaled to 0.01 units per pixel; the image's
    // rectangle is 200 x 100 pixels with its pivot at the lower left corner,
    // 100 pixels right of the canvas centre: x 6..8, y 5..6 in the world.
    Object& canvas = Object::createRoot(context, "canvas");
    canvas.transform().makeRect();
    canvas.transform().setLocalScale({0.01f, 0.01f, 1});
    canvas.transform().setLocalPosition({5, 5});
    Object& image = canvas.createChild("image");
    image.transform().makeRect();
    image.transform().setPivot({0, 0});
    image.transform().setSizeDelta({200, 100});
    image.transform().setAnchoredPosition({100, 0});
    auto& box = image.addComponent<BoxCollider>();
    box.size = {200, 100};
    box.offset = {100, 50};
    expectHits({{{7, 5.5f}, true},
                {{6.05f, 5.05f}, true},
                {{7.95f, 5.95f}, true},
                {{5.95f, 5.5f}, false},
                {{7, 6.05f}, false}});
}

}  // namespace
}  // namespace engine::testing
