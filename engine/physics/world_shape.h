#pragma once
// A collider's geometry in world space, as one physics step or query sees it:
// a circle or a simple polygon (boxes are four-point polygons), with its
// axis-aligned bounds. The overlap tests treat shapes as closed: touching
// counts as overlapping, within kTouchSlop world units, so that edges that
// meet exactly still meet after rotation rounding.
//
// Polygons may be convex or not. Convex pairs use the separating-axis test;
// a pair with a concave (or degenerate, zero-area) polygon uses the general
// test for simple polygons: some edges touch, or one contains a vertex of
// the other. Self-intersecting outlines are read with the even-odd rule.

#include <vector>

#include "engine/core/math.h"

namespace engine {

constexpr float kTouchSlop = 1e-5f;

struct WorldShape {
    enum class Kind { None, Circle, Polygon };

    Kind kind = Kind::None;
    Vec2 center{};             // circle
    float radius = 0;          // circle
    std::vector<Vec2> points;  // polygon outline, either winding
    bool convex = false;       // polygon with non-zero area and no reflex corner
    bool rectangle = false;    // polygon that fills its bounds exactly (an unturned box)
    Rect bounds{};

    void setCircle(Vec2 c, float r);
    // Takes the outline already in `points` and computes the bounds. The
    // caller says whether the outline is convex (affine maps keep that); the
    // shape counts as convex only if it also has a non-zero area. Fewer than
    // three points make the shape empty.
    enum class Outline { Convex, Concave };
    void finishPolygon(Outline outline);
    // Same for the four corners of a box, whose outline is convex; a box
    // with axis-aligned edges is marked as a rectangle, which tests fast.
    void finishBox();
    void clear();
};

// Whether a closed outline is convex: every turn the same way, once around.
bool isConvexOutline(const std::vector<Vec2>& points);

bool overlaps(const WorldShape& a, const WorldShape& b);
bool containsPoint(const WorldShape& shape, Vec2 point);
bool overlapsCircle(const WorldShape& shape, Vec2 center, float radius);
bool boundsOverlap(const Rect& a, const Rect& b);

}  // namespace engine
