// Raycasting: every target under a point, topmost first across siblings,
// children and canvases; what does not count as a target; clipping by
// masks; world-space canvases seen through their camera.

#include <gtest/gtest.h>

#include <functional>

#include "engine/render/camera.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/mask.h"
#include "engine/ui/rect_mask_2d.h"
#include "ui_world.h"

namespace engine::testing {
namespace {

using Names = std::vector<std::string>;
// Middle of the 1280 x 720 screen, where a rectangle centred at {0, 0} on an overlay canvas lands.
const Vec2 kCentre{640, 360};

TEST(RaycastTest, LaterSiblingsAndChildrenComeFirst) {
    UiWorld world;
    Object& canvas = world.canvas("Canvas");
    world.image(canvas, "A", centred({0, 0}, {200, 200}));
    Image& b = world.image(canvas, "B", centred({50, 0}, {200, 200}));
    world.image(b.object(), "C", centred({0, 0}, {20, 20}));
    world.image(canvas, "D", centred({-300, 0}, {50, 50}));

    // At 50 right of the centre, A (-100 to 100), B (-50 to 150) and C (40 to 60) all overlap. The
    // child comes before its parent, and the later sibling before the earlier one.
    EXPECT_EQ(world.hits(kCentre + Vec2{50, 0}), (Names{"C", "B", "A"}));
    EXPECT_EQ(world.hits(kCentre + Vec2{-90, 0}), (Names{"A"}));
    EXPECT_EQ(world.hits(kCentre + Vec2{0, 200}), Names{});

    // Moving B to the front of the list puts it below A and takes its child along, so A now
    // precedes both, and C still precedes B.
    b.object().setSiblingIndex(0);
    EXPECT_EQ(world.hits(kCentre + Vec2{50, 0}), (Names{"A", "C", "B"}));
}

// One pair of sorting orders, with the hit names expected from topmost to lowest.
struct CanvasOrderCase {
    const char* name;
    int firstOrder;  // sortingOrder of the canvas created first
    int secondOrder;
    Names expected;
};

TEST(RaycastTest, CanvasesComeInSortingOrderThenLaterInTheScene) {
    const std::vector<CanvasOrderCase> cases = {
        {"first canvas sorts higher", 10, 0, {"InFirst", "InSecond"}},
        {"second canvas sorts higher", 0, 10, {"InSecond", "InFirst"}},
        {"equal orders: the later one is on top", 3, 3, {"InSecond", "InFirst"}},
        {"negative orders", -1, -2, {"InFirst", "InSecond"}},
    };
    for (const auto& c : cases) {
        UiWorld world;
        // First is created before Second in each case, so equal orders are decided by place in the
        // scene alone.
        world.image(world.canvas("First", c.firstOrder), "InFirst", centred({0, 0}, {100, 100}));
        world.image(world.canvas("Second", c.secondOrder), "InSecond", centred({0, 0}, {100, 100}));
        EXPECT_EQ(world.hits(kCentre), c.expected) << c.name;
    }
}

struct ExclusionCase {
    const char* name;
    // Applied to the finished scene just before the hit test; a case uses whichever of the two
    // objects it needs.
    std::function<void(Image& target, Object& holder)> change;
    bool stillHit;
};

// The target sits inside a holder rectangle; each case changes one thing.
TEST(RaycastTest, WhatCountsAsATarget) {
    // Being invisible is not the same as being out of reach: zero alpha on the graphic or on its
    // group still blocks. Switching off the graphic, an object, the canvas or the ray flags is
    // what removes the target.
    const std::vector<ExclusionCase> cases = {
        {"unchanged", [](Image&, Object&) {}, true},
        {"fully transparent colour", [](Image& t, Object&) { t.color.a = 0; }, true},
        {"not a raycast target", [](Image& t, Object&) { t.raycastTarget = false; }, false},
        {"graphic disabled", [](Image& t, Object&) { t.setEnabled(false); }, false},
        {"object inactive", [](Image& t, Object&) { t.object().setActive(false); }, false},
        {"holder inactive", [](Image&, Object& h) { h.setActive(false); }, false},
        {"holder scaled to nothing",
         [](Image&, Object& h) {
             // The target shrinks to a point exactly under the tested position, so this checks
             // that a rectangle without area is no target even there.
             h.transform().setLocalScale({0, 0, 1});
         },
         false},
        {"holder group lets rays through",
         [](Image&, Object& h) { h.addComponent<CanvasGroup>().blocksRaycasts = false; }, false},
        {"holder group faded out but blocking",
         [](Image&, Object& h) { h.addComponent<CanvasGroup>().alpha = 0; }, true},
        {"canvas disabled", [](Image& t, Object&) { t.canvas()->setEnabled(false); }, false},
    };
    for (const auto& c : cases) {
        UiWorld world;
        Object& canvas = world.canvas("Canvas");
        Object& holder = world.rect(canvas, "Holder", centred({0, 0}, {300, 300}));
        Image& target = world.image(holder, "Target", centred({0, 0}, {100, 100}));
        c.change(target, holder);
        // The holder has no graphic, so the list holds either the target alone or nothing.
        EXPECT_EQ(world.hits(kCentre), c.stillHit ? Names{"Target"} : Names{}) << c.name;
    }
}

TEST(RaycastTest, MasksHideTheirChildrenOutsideTheirRectangle) {
    for (bool rectMask : {false, true}) {
        UiWorld world;
        Object& canvas = world.canvas("Canvas");
        Image& viewport = world.image(canvas, "Viewport", centred({0, 0}, {100, 100}));
        if (rectMask) {
            viewport.object().addComponent<RectMask2D>();
        } else {
            // The viewport's own picture is hidden here, yet it is still expected among the hits
            // below.
            viewport.object().addComponent<Mask>().showMaskGraphic = false;
        }
        world.image(viewport.object(), "Content", centred({0, 0}, {400, 400}));
        const char* kind = rectMask ? "RectMask2D" : "Mask";
        EXPECT_EQ(world.hits(kCentre + Vec2{40, 0}), (Names{"Content", "Viewport"})) << kind;
        // 120 is within the content's half width of 200 but beyond the viewport's 50, so only the
        // clipping can reject it.
        EXPECT_EQ(world.hits(kCentre + Vec2{120, 0}), Names{}) << kind;

        // Both mask types are found as Clipper, so one line switches off whichever was added.
        // front() relies on the branch above having added one.
        viewport.object().getComponents<Clipper>().front()->setEnabled(false);
        EXPECT_EQ(world.hits(kCentre + Vec2{120, 0}), Names{"Content"}) << kind;
    }
}

TEST(RaycastTest, RotatedRectanglesAreHitByTheirShape) {
    UiWorld world;
    Object& canvas = world.canvas("Canvas");
    Image& diamond = world.image(canvas, "Diamond", centred({0, 0}, {100, 100}));
    diamond.transform().setLocalRotation(45);
    // Turned by 45 degrees, the square's corner reaches 50 * sqrt(2), about 70.7, along the x
    // axis, so 65 is inside.
    EXPECT_EQ(world.hits(kCentre + Vec2{65, 0}), Names{"Diamond"});
    // This point would be inside the unrotated square, but it lies about 63.6 from the centre
    // straight across a side that is only 50 away.
    EXPECT_EQ(world.hits(kCentre + Vec2{45, 45}), Names{});
}

// No render step: cameras see a 1280 x 720 frame; orthographic size 3.6
// makes one world unit 100 pixels.
TEST(RaycastTest, WorldCanvasesAreReachedThroughTheirCamera) {
    UiWorld world;
    Object& cameraObject = Object::createRoot(world.context, "Main Camera");
    cameraObject.transform().setLocalPosition({0, 0, -10});
    Camera& camera = cameraObject.addComponent<Camera>();
    camera.orthographicSize = 3.6f;

    Object& map = world.canvas("Map", 0, RenderMode::WorldSpace);
    map.transform().setLayout(centred({2, 1}, {200, 100}));
    // The scale turns 200 x 100 layout units into 2 x 1 world units, which are 200 x 100 pixels
    // again on the screen.
    map.transform().setLocalScale({0.01f, 0.01f, 1});
    world.image(map, "Cell", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});

    // World position (2, 1) is 200 pixels right of and 100 above the screen's middle, so the
    // centre is (840, 460) and the lower left corner (740, 410).
    expectRectNear(screenRect(map), {740, 410, 200, 100}, "map on screen");
    EXPECT_EQ(world.hits({840, 460}), Names{"Cell"});
    EXPECT_EQ(world.hits(kCentre), Names{});

    // With the camera moved over the map's centre, the same screen point that missed before now
    // hits.
    cameraObject.transform().setLocalPosition({2, 1, -10});
    EXPECT_EQ(world.hits(kCentre), Names{"Cell"});

    // Drawn last comes first, whatever the orders say: overlays, then the
    // canvases in front of the camera, then the camera's world.
    map.getComponent<Canvas>()->sortingOrder = 100;
    // Its order is far below the map's 100, so it can come first only because the kind of canvas
    // is compared before the order.
    world.image(world.canvas("Overlay", -100), "Button", centred({0, 0}, {10, 10}));
    Object& hud = world.canvas("Hud", 50, RenderMode::ScreenSpaceCamera);
    hud.getComponent<Canvas>()->worldCamera = &camera;
    world.image(hud, "Dial", centred({0, 0}, {10, 10}));
    EXPECT_EQ(world.hits(kCentre), (Names{"Button", "Dial", "Cell"}));

    // Without its camera a camera canvas is an overlay, sorted with the others.
    camera.setEnabled(false);
    // The cell drops out, since its world canvas has no camera left to be seen through. Hud's 50
    // now beats Overlay's -100.
    EXPECT_EQ(world.hits(kCentre), (Names{"Dial", "Button"}));
    hud.getComponent<Canvas>()->sortingOrder = -200;
    // With -200 against -100 the two swap, which shows that Hud really is sorted among the
    // overlays.
    EXPECT_EQ(world.hits(kCentre), (Names{"Button", "Dial"}));
}

}  // namespace
}  // namespace engine::testing
