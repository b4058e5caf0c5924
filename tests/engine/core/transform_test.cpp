// Rectangle layout: where a UI object's pivot lands and how big it is, for a
// table of anchor and pivot cases inside a 200 x 100 parent. World placement
// through a parent chain. The kept rectangles and matrices: after each kind
// of change above an object, what it reports matches a twin that was never
// read before the change (and so has nothing kept).

#include <gtest/gtest.h>

#include <functional>

#include "engine/core/context.h"
#include "engine/core/object.h"

namespace engine {
namespace {

// Checks rectangle layout against worked numbers and kept placements against freshly computed
// ones. The table cases lay out one child in a 200 x 100 parent. The change cases build two equal
// Chains in separate contexts, read one of them through Placement so that its values are kept,
// apply the same change to both, and compare. Reading before the change is what makes a stale
// value visible, so the order of those steps matters.
struct LayoutCase {
    const char* name;
    RectLayout layout;
    Vec2 expectedSize;
    Vec2 expectedLocal;  // pivot position in the parent's space
};

TEST(TransformTest, RectLayoutTable) {
    // A layout lists anchor min, anchor max, pivot, anchored position and size delta. Size is the
    // parent's size times the anchor span, plus the delta: for the inset case 200 * 1 - 20 = 180
    // and 100 * 1 - 10 = 90. Positions count from the parent's centre, so the bottom-left corner
    // is (-100, -50) and an offset of (10, 5) lands at (-90, -45).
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
    // The anchors sit at the parent's bottom-left, (-100, -50) from its centre, so reaching the
    // centre takes an anchored position of (100, 50).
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
    // Scale applies first, then rotation, then translation: (1, 0) becomes (2, 0), turns by 90
    // degrees to (0, 2), and moves to (10, 2). The z values simply add up: 1 + 2 = 3.
    EXPECT_NEAR(p.x, 10, 1e-5);
    EXPECT_NEAR(p.y, 2, 1e-5);
    EXPECT_FLOAT_EQ(p.z, 3);
    // Setting a world position has to undo the parent's rotation and scale to find the local one,
    // hence the small tolerance below.
    b.transform().setPosition({0, 0, 0});
    EXPECT_NEAR(b.transform().position().x, 0, 1e-5);
    EXPECT_NEAR(b.transform().position().y, 0, 1e-5);
}

// Root (rect, 400 x 300) > Parent (rect, stretched with an inset) > Child
// (rect, stretched) > Leaf (plain object); Other is a second root to move
// objects under.
struct Chain {
    Object* root;
    Object* parent;
    Object* child;
    Object* leaf;
    Object* other;

    // The objects belong to the context and are only pointed to here, so a Chain must not be used
    // after its context is gone.
    explicit Chain(Context& context) {
        root = &Object::createRoot(context, "Root");
        root->transform().makeRect();
        root->transform().setSizeDelta({400, 300});
        parent = &root->createChild("Parent");
        parent->transform().makeRect();
        // Stretched over the root's 400 x 300 with a delta of (-40, -20), this gives 360 x 280.
        parent->transform().setLayout({{0, 0}, {1, 1}, {0.5f, 0.5f}, {10, 0}, {-40, -20}});
        child = &parent->createChild("Child");
        child->transform().makeRect();
        // The anchors span the right half of the parent at full height, so Child measures 180 x
        // 280 and follows each resize of Parent.
        child->transform().setLayout({{0.5f, 0}, {1, 1}, {0, 0}, {0, 5}, {0, 0}});
        leaf = &child->createChild("Leaf");
        leaf->transform().setLocalPosition({3, 4, 1});
        // Other stays a plain object without a rectangle, so what moves under it loses the area it
        // stretched in. Its offset and rotation make such a move show in world positions as well.
        other = &Object::createRoot(context, "Other");
        other->transform().setLocalPosition({-50, 20, 2});
        other->transform().setLocalRotation(30);
    }
};

// What an object reports about where it is.
struct Placement {
    Vec2 corners[4];
    Rect rect;
    Vec3 leafPosition;
    Vec2 leafWorldPoint;

    // Constructing a Placement is the act of reading: it asks for Child's corners and rectangle
    // and for Leaf's position and matrix, which depend on the whole chain above.
    explicit Placement(const Chain& c) {
        c.child->transform().worldCorners(corners);
        rect = c.child->transform().localRect();
        leafPosition = c.leaf->transform().position();
        // A point off the origin also picks up the matrix's rotation and scale, which the position
        // alone would not show.
        leafWorldPoint = c.leaf->transform().localToWorld().apply({1, 1});
    }
};

// The comparison is exact, without a tolerance, as both chains are built and changed by the same
// calls and should reach identical values.
void expectSame(const Placement& a, const Placement& b, const char* name) {
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(a.corners[i], b.corners[i]) << name << ", corner " << i;
    }
    EXPECT_EQ(a.rect, b.rect) << name;
    EXPECT_EQ(a.leafPosition, b.leafPosition) << name;
    EXPECT_EQ(a.leafWorldPoint, b.leafWorldPoint) << name;
}

// One differing corner or a different leaf position is enough; the rectangle and the leaf's world
// point are not consulted.
bool moved(const Placement& before, const Placement& after) {
    for (int i = 0; i < 4; ++i) {
        if (!(before.corners[i] == after.corners[i])) return true;
    }
    return !(before.leafPosition == after.leafPosition);
}

TEST(TransformTest, ChangesAboveAnObjectReachWhatItReportsAfterItWasRead) {
    struct ChangeCase {
        const char* name;
        std::function<void(Chain&)> change;
    };
    const std::vector<ChangeCase> cases = {
        {"parent moved", [](Chain& c) { c.parent->transform().setAnchoredPosition({30, -7}); }},
        {"parent scaled", [](Chain& c) { c.parent->transform().setLocalScale({2, 0.5f, 1}); }},
        {"parent turned", [](Chain& c) { c.parent->transform().setLocalRotation(45); }},
        {"parent resized (the child stretches)",
         [](Chain& c) { c.parent->transform().setSizeDelta({-100, 40}); }},
        {"parent's pivot", [](Chain& c) { c.parent->transform().setPivot({0, 1}); }},
        {"parent's anchors",
         [](Chain& c) {
             // The anchors now span half of the root's width, so Parent becomes 0.5 * 400 - 40 =
             // 160 wide and Child, at half of that, 80.
             c.parent->transform().setAnchorMin({0.25f, 0});
             c.parent->transform().setAnchorMax({0.75f, 1});
         }},
        {"parent's whole layout",
         [](Chain& c) {
             // With both anchors at one point the size comes from the delta alone, 80 x 60, which
             // leaves Child 40 x 60.
             c.parent->transform().setLayout({{0, 0}, {0, 0}, {0, 0}, {5, 5}, {80, 60}});
         }},
        {"parent placed in the world", [](Chain& c) { c.parent->transform().setPosition({7, 9, 0}); }},
        {"grandparent moved", [](Chain& c) { c.root->transform().setLocalPosition({100, 50, 0}); }},
        {"grandparent resized", [](Chain& c) { c.root->transform().setRectSize({640, 480}); }},
        {"parent moved under another root", [](Chain& c) { c.parent->setParent(c.other); }},
        {"parent moved under another root, kept in place",
         [](Chain& c) { c.parent->setParentKeepWorld(c.other); }},
        {"parent made a root", [](Chain& c) { c.parent->setParent(nullptr); }},
        {"child moved under another root", [](Chain& c) { c.child->setParent(c.other); }},
    };
    for (const auto& c : cases) {
        // Each chain gets its own context, declared before it, so reading the warm one can't fill
        // in anything for the fresh one.
        Context warmContext, freshContext;
        Chain warm(warmContext), fresh(freshContext);
        const Placement before(warm);  // everything below is now kept
        c.change(warm);
        c.change(fresh);
        const Placement after(warm);
        // This is the first time the fresh chain is read, so its values are worked out entirely
        // after the change.
        expectSame(after, Placement(fresh), c.name);
        // Guards the table itself: if a change had no effect, stale values would match the fresh
        // ones and the case would prove nothing.
        EXPECT_TRUE(moved(before, after)) << c.name << ": the case changes nothing";
    }
}

// A plain parent has no rectangle for its children to lay out in; once it
// becomes a rectangle they are laid out in it, though nothing of theirs was
// read through it before.
TEST(TransformTest, AParentBecomingARectangleLaysOutChildrenReadBefore) {
    Context context;
    Object& parent = Object::createRoot(context, "Plain");
    // The size is set while the parent is still plain; it gives children no area yet, but it is
    // kept and counts once makeRect is called.
    parent.transform().setSizeDelta({200, 100});
    Object& child = parent.createChild("Stretched");
    child.transform().makeRect();
    child.transform().setLayout({{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    // This read matters beyond its result: it lets the child keep a 0 x 0 size, which the parent's
    // change must then discard.
    EXPECT_EQ(child.transform().rectSize(), (Vec2{0, 0}));
    parent.transform().makeRect();
    EXPECT_EQ(child.transform().rectSize(), (Vec2{200, 100}));
}

}  // namespace
}  // namespace engine
