// Finding objects by path and components by type; weak handles; sibling order.

#include <gtest/gtest.h>

#include "probe.h"

namespace engine::testing {
namespace {

// Builds a small object tree before each test and checks what lookups, handles and reparenting
// report on it. Marker adds no behaviour, so it serves only as a type to search for. The fixture
// creates the tree through member initializers, then SetUp adds the Markers and switches Content
// off, which makes renwu inactive through its ancestor. Tests that destroy something need a
// runFrame before the object disappears from searches and its handles read absent.
class Marker : public Component {
    ENGINE_COMPONENT(Marker)
};

class HierarchyTest : public ::testing::Test {
  protected:
    Context context;
    // Canvas
    //   Scroll View
    //     Viewport
    //       Content (inactive)
    //         renwu   [Marker]
    //   Panel        [Marker]
    Object& canvas = Object::createRoot(context, "Canvas");
    // Members are initialized in declaration order, so each parent has to stand above its children
    // and the context above them all.
    Object& scroll = canvas.createChild("Scroll View");
    Object& viewport = scroll.createChild("Viewport");
    Object& content = viewport.createChild("Content");
    Object& renwu = content.createChild("renwu");
    Object& panel = canvas.createChild("Panel");

    void SetUp() override {
        renwu.addComponent<Marker>();
        panel.addComponent<Marker>();
        content.setActive(false);
    }
};

TEST_F(HierarchyTest, FindsByPathFromAnObjectAndFromTheSceneRoots) {
    EXPECT_EQ(scroll.find("Viewport/Content/renwu"), &renwu);
    EXPECT_EQ(canvas.find("Scroll View/Viewport/Content/renwu"), &renwu);
    EXPECT_EQ(context.scenes().find("Canvas/Scroll View/Viewport/Content/renwu"), &renwu);
    // Each ".." climbs one parent: from renwu to Content, to Viewport, to Scroll View.
    EXPECT_EQ(renwu.find("../../.."), &scroll);
    EXPECT_EQ(canvas.find("Scroll View/Nothing"), nullptr);
    EXPECT_EQ(context.scenes().find("Nope/Panel"), nullptr);
    EXPECT_EQ(renwu.path(), "Canvas/Scroll View/Viewport/Content/renwu");
}

TEST_F(HierarchyTest, ComponentSearchSkipsInactiveUnlessAsked) {
    EXPECT_EQ(scroll.getComponentInChildren<Marker>(), nullptr);
    ASSERT_NE(scroll.getComponentInChildren<Marker>(true), nullptr);
    EXPECT_EQ(&scroll.getComponentInChildren<Marker>(true)->object(), &renwu);
    // Only panel's Marker counts here, since renwu sits under the inactive Content; passing true
    // raises the count from 1 to 2.
    EXPECT_EQ(canvas.getComponentsInChildren<Marker>().size(), 1u);
    EXPECT_EQ(canvas.getComponentsInChildren<Marker>(true).size(), 2u);
    // The upward search begins with the object itself, and finds this Marker although renwu is
    // inactive.
    EXPECT_EQ(&renwu.getComponentInParent<Marker>()->object(), &renwu);
    EXPECT_EQ(viewport.getComponentInParent<Marker>(), nullptr);
}

TEST_F(HierarchyTest, FindInTreeIsDepthFirstAndSeesObjectsPendingDestruction) {
    EXPECT_EQ(canvas.findInTree("renwu"), nullptr);
    EXPECT_EQ(canvas.findInTree("renwu", true), &renwu);
    panel.destroy();
    EXPECT_EQ(canvas.findInTree("Panel"), &panel);
    context.runFrame(kFrame);
    EXPECT_EQ(canvas.findInTree("Panel"), nullptr);
}

TEST_F(HierarchyTest, SiblingOrderCanBeChanged) {
    Object& third = canvas.createChild("Third");
    // Scroll View holds index 0 and Panel 1, so a new child gets 2.
    EXPECT_EQ(third.siblingIndex(), 2);
    third.setSiblingIndex(0);
    EXPECT_EQ(canvas.child(0), &third);
    EXPECT_EQ(canvas.child(1), &scroll);
    third.setAsLastSibling();
    EXPECT_EQ(canvas.child(2), &third);
}

TEST_F(HierarchyTest, ReparentingKeepsTheWorldPositionWhenAsked) {
    Object& a = Object::createRoot(context, "A");
    a.transform().setLocalPosition({10, 0, 0});
    Object& b = Object::createRoot(context, "B");
    b.transform().setLocalPosition({3, 4, 0});
    b.setParentKeepWorld(&a);
    EXPECT_FLOAT_EQ(b.transform().position().x, 3);
    // Parent A stands at x = 10 without rotation or scale, so keeping world x = 3 needs a local x
    // of 3 - 10 = -7.
    EXPECT_FLOAT_EQ(b.transform().localPosition().x, -7);
    b.setParent(nullptr);
    // Plain setParent keeps the local position instead, so -7 now counts as the world x.
    EXPECT_FLOAT_EQ(b.transform().position().x, -7);
}

TEST_F(HierarchyTest, HandlesToObjectsAndComponentsReadAbsentAfterTheFrame) {
    Handle<Object> h = panel.handle();
    Handle<Marker> hm(panel.getComponent<Marker>());
    Handle<Object> empty;
    EXPECT_FALSE(empty);
    EXPECT_TRUE(h);
    canvas.destroy();
    // Destroying canvas takes panel and its Marker along, but both handles stay valid until the
    // frame has run.
    EXPECT_TRUE(h);
    EXPECT_TRUE(hm);
    context.runFrame(kFrame);
    EXPECT_FALSE(h);
    EXPECT_FALSE(hm);
    EXPECT_EQ(h.get(), nullptr);
}

TEST_F(HierarchyTest, ReparentingIntoItsOwnSubtreeIsRefused) {
    // Viewport is a child of scroll, so accepting this would make a cycle; the old parent has to
    // remain.
    scroll.setParent(&viewport);
    EXPECT_EQ(scroll.parent(), &canvas);
}

}  // namespace
}  // namespace engine::testing
