/*
 * Maps between an object's local space and screen pixels. uiObjectToScreen() builds the matrix,
 * and the point and rectangle queries build on it or its inverse. A missing canvas or matrix
 * travels up as an empty optional, which ends as false in the containment test and as an empty
 * Rect in screenRect().
 */
#include "engine/ui/ui_geometry.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/object.h"
#include "engine/ui/canvas.h"

namespace engine {

std::optional<Affine2> inverseOf(const Affine2& m) {
    // A determinant near zero means the matrix flattens the plane, as a scale of 0 does, and
    // cannot be undone.
    if (std::fabs(m.a * m.d - m.b * m.c) < 1e-9f) return std::nullopt;
    return m.inverse();
}

// The matrix is composed from the root canvas down, one local matrix per
// level, the same way the render step composes it while it walks the tree.
std::optional<Affine2> uiObjectToScreen(const Object& object) {
    std::vector<const Object*> below;  // the object and its ancestors below the root canvas
    const Canvas* root = nullptr;
    std::size_t rootDepth = 0;
    for (const Object* o = &object; o; o = o->parent()) {
        if (const Canvas* c = o->getComponent<Canvas>()) {
            root = c;
            // Each canvas further up overwrites the last, so the outermost wins. The size is taken
            // before the push and is thus the root's own index: 2 for an object in a panel in a
            // canvas.
            rootDepth = below.size();
        }
        below.push_back(o);
    }
    if (!root) return std::nullopt;
    const std::optional<Affine2> canvasToScreen = root->canvasToScreen();
    if (!canvasToScreen) return std::nullopt;
    Affine2 m = *canvasToScreen;
    // Starts just below the root, whose own local matrix is left out because canvasToScreen()
    // takes its place. If the object is the root, nothing is multiplied.
    for (std::size_t i = rootDepth; i-- > 0;) m = m * below[i]->transform().localMatrix();
    return m;
}

std::optional<Vec2> screenPointToLocalPoint(const Object& object, Vec2 screenPoint) {
    const auto toScreen = uiObjectToScreen(object);
    if (!toScreen) return std::nullopt;
    const auto toLocal = inverseOf(*toScreen);
    if (!toLocal) return std::nullopt;
    return toLocal->apply(screenPoint);
}

// Testing in local space follows the real shape of a rotated rectangle, not its bounding box.
bool rectangleContainsScreenPoint(const Object& object, Vec2 screenPoint) {
    const auto local = screenPointToLocalPoint(object, screenPoint);
    return local && object.transform().localRect().contains(*local);
}

Rect screenRect(const Object& object) {
    const auto toScreen = uiObjectToScreen(object);
    if (!toScreen) return {};
    return screenBounds(*toScreen, object.transform().localRect());
}

// Corners go round from bottom-left through top-left and top-right to bottom-right, as seen in
// local space.
void mappedCorners(const Affine2& toScreen, const Rect& local, Vec2 out[4]) {
    out[0] = toScreen.apply({local.x, local.y});
    out[1] = toScreen.apply({local.x, local.yMax()});
    out[2] = toScreen.apply({local.xMax(), local.yMax()});
    out[3] = toScreen.apply({local.xMax(), local.y});
}

Rect screenBounds(const Affine2& toScreen, const Rect& local) {
    Vec2 corners[4];
    mappedCorners(toScreen, local, corners);
    // Rotation can make any corner the extreme one, so all four are compared. A unit square turned
    // by 45 degrees gives a box about 1.41 wide.
    Vec2 lo = corners[0], hi = corners[0];
    for (const Vec2& c : corners) {
        lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
        hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

}  // namespace engine
