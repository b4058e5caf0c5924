// Rectangle layout: where a UI object's pivot lands and how big it is, for a
// table of anchor and pivot cases inside a 200 x 100 parent.

#include <gtest/gtest.h>

#include "engine/core/context.h"
#include "engine/core/object.h"

namespace engine {
namespace {

struct LayoutCase {
    const char* name;
    RectLayout layout;
    Vec2 expectedSize;
    Vec2 expectedLocal;  // pivot position in the parent's space
};

TEST(TransformTest, RectLayoutTable) {
    const std::vector<LayoutCase> cases = {
        {"centred fixed size",
         {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {50, 20}},
         {50, 20},
         {0, 0}},
        {"bottom-left anchor, offset",
         {{0, 0}, {0, 0}, {0, 0}, {10, 5}, {50, 20}},
         {50, 20},
         {-90, -45}},
        {"top-right anchor, pivot top-right",
         {{1, 1}, {1, 1}, {1, 1}, {0, 0}, {50, 20}},
         {50, 20},
         {100, 50}},
        {"stretch full", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}, {200, 100}, {0, 0}},
        {"stretch with inset",
         {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -10}},
         {180, 90},
         {0, 0}},
        {"stretch horizontally at bottom",
         {{0, 0}, {1, 0}, {0.5f, 0}, {0, 8}, {0, 30}},
         {200, 30},
         {0, -42}},
    };
    for (const auto& c : cases) {
        Context context;
        Object& parent = Object::createRoot(context, "Parent");
        parent.transform().makeRect();
        parent.transform().setSizeDelta({200, 100});
        Object& child = parent.createChild("Child");
        child.transform().makeRect();
        child.transform().setLayout(c.layout);
        EXPECT_EQ(child.transform().rectSize(), c.expectedSize) << c.name;
        EXPECT_EQ(child.transform().localPosition().xy(), c.expectedLocal) << c.name;
    }
}

TEST(TransformTest, SettingLocalPositionOfARectMovesItsAnchoredPosition) {
    Context context;
    Object& parent = Object::createRoot(context, "P");
    parent.transform().makeRect();
    parent.transform().setSizeDelta({200, 100});
    Object& child = parent.createChild("C");
    child.transform().makeRect();
    child.transform().setLayout({{0, 0}, {0, 0}, {0.5f, 0.5f}, {0, 0}, {10, 10}});
    child.transform().setLocalPosition({0, 0, 0});
    EXPECT_EQ(child.transform().anchoredPosition(), (Vec2{100, 50}));
}

TEST(TransformTest, WorldPositionComposesRotationAndScale) {
    Context context;
    Object& a = Object::createRoot(context, "A");
    a.transform().setLocalPosition({10, 0, 1});
    a.transform().setLocalRotation(90);
    a.transform().setLocalScale({2, 2, 1});
    Object& b = a.createChild("B");
    b.transform().setLocalPosition({1, 0, 2});
    const Vec3 p = b.transform().position();
    EXPECT_NEAR(p.x, 10, 1e-5);
    EXPECT_NEAR(p.y, 2, 1e-5);
    EXPECT_FLOAT_EQ(p.z, 3);
    b.transform().setPosition({0, 0, 0});
    EXPECT_NEAR(b.transform().position().x, 0, 1e-5);
    EXPECT_NEAR(b.transform().position().y, 0, 1e-5);
}

}  // namespace
}  // namespace engine
