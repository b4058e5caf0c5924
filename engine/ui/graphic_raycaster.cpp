/*
 * Collects the graphics of a canvas tree under a screen point by walking its objects parent first,
 * in draw order. raycast checks the canvases and fills a Walk with the point and the root's
 * sorting order. visit then carries the transform and the blocked flag down the tree and adds hits
 * to the Walk, which are sorted and appended to the caller's list.
 */
#include "engine/ui/graphic_raycaster.h"

#include <algorithm>

#include "engine/core/object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/clipper.h"
#include "engine/ui/ui_geometry.h"

namespace engine {

namespace {

struct Walk {
    Vec2 screenPoint;
    int sortingOrder = 0;
    int depth = 0;
    std::vector<RaycastResult> hits;
};

// Looks at the component alone; whether objects are active is settled by raycast for the starting
// object and by visit for each child.
bool live(const Component& c) { return !c.isDestroyed() && c.enabled(); }

bool blocksNothing(const Object& object) {
    for (const auto& c : object.components()) {
        const auto* group = dynamic_cast<const CanvasGroup*>(c.get());
        if (group && live(*group) && !group->blocksRaycasts) return true;
    }
    return false;
}

// Both must be live: a nested canvas whose raycaster is disabled is still covered by the outer
// walk.
bool ownsRaycaster(const Object& object) {
    bool raycaster = false, canvas = false;
    for (const auto& c : object.components()) {
        if (!live(*c)) continue;
        raycaster = raycaster || dynamic_cast<const GraphicRaycaster*>(c.get());
        canvas = canvas || dynamic_cast<const Canvas*>(c.get());
    }
    return raycaster && canvas;
}

// Depth counts every drawn graphic, targets or not, so that it is the draw
// order. A subtree scaled to nothing cannot be hit and is skipped whole.
// Components are scanned in place: this runs for every object of every
// canvas at least once a frame.
void visit(Object& object, const Affine2& toScreen, bool blocked, Walk& walk) {
    const auto toLocal = inverseOf(toScreen);
    if (!toLocal) return;
    const Vec2 local = toLocal->apply(walk.screenPoint);
    blocked = blocked || blocksNothing(object);
    bool clipped = false;
    for (const auto& c : object.components()) {
        if (!live(*c)) continue;
        if (auto* g = dynamic_cast<Graphic*>(c.get())) {
            ++walk.depth;
            if (blocked || !g->raycastTarget || !g->hitTest(local)) continue;
            walk.hits.push_back({object.handle(), Handle<Graphic>(g), walk.screenPoint, walk.depth,
                                 walk.sortingOrder});
        } else if (auto* clip = dynamic_cast<const Clipper*>(c.get())) {
            clipped = clipped || !clip->allows(local);
        }
    }
    // A clipper holds back only the children. Hits on its own object are kept, whichever order the
    // components are in.
    if (clipped) return;
    for (std::size_t i = 0; i < object.childCount(); ++i) {
        Object& child = *object.child(i);
        if (!child.activeSelf() || ownsRaycaster(child)) continue;
        visit(child, toScreen * child.transform().localMatrix(), blocked, walk);
    }
}

// Starts at the parent because visit tests the object itself. Without this, a raycaster on a
// nested canvas would miss the groups above its starting point.
bool blockedAbove(const Object& object) {
    for (const Object* o = object.parent(); o; o = o->parent()) {
        if (blocksNothing(*o)) return true;
    }
    return false;
}

}  // namespace

Canvas* GraphicRaycaster::canvas() const { return object().getComponent<Canvas>(); }

void GraphicRaycaster::raycast(Vec2 screenPoint, std::vector<RaycastResult>& out) const {
    const Canvas* c = canvas();
    if (!c || !isActiveAndEnabled() || !c->isActiveAndEnabled()) return;
    const Canvas& root = c->rootCanvas();
    if (!root.enabled()) return;
    const auto toScreen = uiObjectToScreen(object());
    if (!toScreen) return;
    Walk walk{screenPoint, root.sortingOrder, 0, {}};
    visit(object(), *toScreen, blockedAbove(object()), walk);
    // A panel at depth 1 with buttons at 2 and 3 comes out as 3, 2, 1. Hits already in the
    // caller's list keep their place, since only this walk's are sorted.
    std::stable_sort(
        walk.hits.begin(), walk.hits.end(),
        [](const RaycastResult& a, const RaycastResult& b) { return a.depth > b.depth; });
    out.insert(out.end(), walk.hits.begin(), walk.hits.end());
}

}  // namespace engine
