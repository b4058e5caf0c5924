/*
 * Builds world-space shapes and decides whether two of them touch. setCircle, finishPolygon and
 * finishBox set the kind, bounds and flags by which overlaps picks a test. overlaps first turns
 * away empty shapes and distant bounds, then runs the simplest test that fits the pair; point and
 * circle queries wrap their input in a temporary circle and take the same path. The polygon
 * helpers read the first and last point unchecked and rely on finishPolygon clearing outlines of
 * fewer than three points.
 */
#include "engine/physics/world_shape.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

float cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

// t is the position of p's projection along the segment, held to its ends. For p = (5, 3) and a
// segment from (0, 0) to (4, 0), t is 20 / 16, clamped to 1, and the result is 1 + 9 = 10. A
// segment of zero length keeps t at 0 and measures to s0.
float distanceSquaredToSegment(Vec2 p, Vec2 s0, Vec2 s1) {
    const Vec2 d = s1 - s0;
    const float lengthSquared = Vec2::dot(d, d);
    float t = 0;
    if (lengthSquared > 0) t = std::clamp(Vec2::dot(p - s0, d) / lengthSquared, 0.0f, 1.0f);
    const Vec2 offset = p - (s0 + d * t);
    return Vec2::dot(offset, offset);
}

// Zero counts as neither side, so an end point lying on the other line is left to the distance
// test.
bool straddles(float u, float v) { return (u > 0 && v < 0) || (u < 0 && v > 0); }

// Segments touch when they cross properly or an end point of one lies within
// the slop of the other; if they do not cross, their distance is attained at
// an end point, so the four distances decide it.
bool segmentsTouch(Vec2 a0, Vec2 a1, Vec2 b0, Vec2 b1) {
    const Vec2 a = a1 - a0, b = b1 - b0;
    if (straddles(cross(b, a0 - b0), cross(b, a1 - b0)) &&
        straddles(cross(a, b0 - a0), cross(a, b1 - a0)))
        return true;
    const float nearest =
        std::min({distanceSquaredToSegment(a0, b0, b1), distanceSquaredToSegment(a1, b0, b1),
                  distanceSquaredToSegment(b0, a0, a1), distanceSquaredToSegment(b1, a0, a1)});
    return nearest <= kTouchSlop * kTouchSlop;
}

// Even-odd crossing rule; points on the outline may go either way.
bool crossingInside(const std::vector<Vec2>& poly, Vec2 p) {
    bool inside = false;
    for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const Vec2 pi = poly[i], pj = poly[j];
        // Treating a point at exactly p's height as below keeps a corner from being counted twice
        // when the outline passes through that height. It also skips horizontal edges, so the
        // division below never has a zero divisor.
        if ((pi.y > p.y) == (pj.y > p.y)) continue;
        const float x = pj.x + (p.y - pj.y) * (pi.x - pj.x) / (pi.y - pj.y);
        if (p.x < x) inside = !inside;
    }
    return inside;
}

float distanceSquaredToOutline(const std::vector<Vec2>& poly, Vec2 p) {
    float best = std::numeric_limits<float>::infinity();
    for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        best = std::min(best, distanceSquaredToSegment(p, poly[j], poly[i]));
    }
    return best;
}

void project(const std::vector<Vec2>& poly, Vec2 axis, float& low, float& high) {
    low = high = Vec2::dot(poly[0], axis);
    for (std::size_t i = 1; i < poly.size(); ++i) {
        const float v = Vec2::dot(poly[i], axis);
        low = std::min(low, v);
        high = std::max(high, v);
    }
}

// True when one of a's edge normals separates the two by more than the slop.
bool edgeNormalSeparates(const std::vector<Vec2>& a, const std::vector<Vec2>& b) {
    for (std::size_t i = 0, j = a.size() - 1; i < a.size(); j = i++) {
        const Vec2 edge = a[i] - a[j];
        const Vec2 axis{-edge.y, edge.x};
        const float axisLengthSquared = Vec2::dot(axis, axis);
        // Repeated points make an edge without direction, which gives no axis to test.
        if (axisLengthSquared == 0) continue;
        float aLow, aHigh, bLow, bHigh;
        project(a, axis, aLow, aHigh);
        project(b, axis, bLow, bHigh);
        // The axis is not normalised, so the gap is scaled by its length: with an edge of length
        // 2, a real distance of 1 shows as 2. Comparing squares, with the slop scaled alike,
        // avoids a square root. A negative gap means the intervals overlap.
        const float gap = std::max(bLow - aHigh, aLow - bHigh);
        if (gap > 0 && gap * gap > kTouchSlop * kTouchSlop * axisLengthSquared) return true;
    }
    return false;
}

// If two convex polygons are apart, an edge normal of one or the other shows it, so both sets must
// be tried.
bool convexPolygonsOverlap(const WorldShape& a, const WorldShape& b) {
    return !edgeNormalSeparates(a.points, b.points) && !edgeNormalSeparates(b.points, a.points);
}

bool polygonsOverlap(const WorldShape& a, const WorldShape& b) {
    if (a.convex && b.convex) return convexPolygonsOverlap(a, b);
    const auto& p = a.points;
    const auto& q = b.points;
    // The edges must be tested first: only when none meet does a single corner of each polygon
    // speak for its whole outline in the final check.
    for (std::size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
        for (std::size_t k = 0, l = q.size() - 1; k < q.size(); l = k++) {
            if (segmentsTouch(p[j], p[i], q[l], q[k])) return true;
        }
    }
    // No edges meet: either one lies wholly inside the other or they are apart.
    return crossingInside(q, p[0]) || crossingInside(p, q[0]);
}

bool circlePolygonOverlap(const WorldShape& circle, const WorldShape& poly) {
    // A small circle deep inside a large polygon may be far from every edge, so the distance to
    // the outline alone would miss it.
    if (crossingInside(poly.points, circle.center)) return true;
    const float reach = circle.radius + kTouchSlop;
    return distanceSquaredToOutline(poly.points, circle.center) <= reach * reach;
}

bool circleRectangleOverlap(const WorldShape& circle, const Rect& r) {
    // Each value is how far the centre lies outside the rectangle on that axis, or 0 between its
    // sides. For a rectangle from (0, 0) to (10, 10) and a centre at (13, 14) they are 3 and 4, so
    // a radius of 5 just reaches the corner.
    const float dx = std::max({r.x - circle.center.x, 0.0f, circle.center.x - r.xMax()});
    const float dy = std::max({r.y - circle.center.y, 0.0f, circle.center.y - r.yMax()});
    const float reach = circle.radius + kTouchSlop;
    return dx * dx + dy * dy <= reach * reach;
}

bool circlesOverlap(const WorldShape& a, const WorldShape& b) {
    const Vec2 d = a.center - b.center;
    const float reach = a.radius + b.radius + kTouchSlop;
    return Vec2::dot(d, d) <= reach * reach;
}

}  // namespace

void WorldShape::setCircle(Vec2 c, float r) {
    kind = Kind::Circle;
    center = c;
    // A negative radius counts by its size, which keeps the bounds' width and height from going
    // negative.
    radius = std::fabs(r);
    points.clear();
    convex = true;
    rectangle = false;
    bounds = {c.x - radius, c.y - radius, 2 * radius, 2 * radius};
}

void WorldShape::finishPolygon(Outline outline) {
    if (points.size() < 3) {
        clear();
        return;
    }
    kind = Kind::Polygon;
    rectangle = false;
    Vec2 low = points[0], high = points[0];
    float twiceArea = 0;
    for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
        low = {std::min(low.x, points[i].x), std::min(low.y, points[i].y)};
        high = {std::max(high.x, points[i].x), std::max(high.y, points[i].y)};
        // The shoelace sum gives twice the area, signed by the winding, hence the fabs below. A
        // unit square gives 2 or -2.
        twiceArea += cross(points[j], points[i]);
    }
    bounds = {low.x, low.y, high.x - low.x, high.y - low.y};
    // Zero area (a line or a point) has no usable edge normals for the
    // separating-axis test, so it takes the general path.
    const float boxArea = bounds.width * bounds.height;
    // The limit is relative to the bounding box, so a tiny but well-formed polygon still counts as
    // convex.
    convex = outline == Outline::Convex && boxArea > 0 && std::fabs(twiceArea) > 1e-6f * boxArea;
}

void WorldShape::finishBox() {
    finishPolygon(Outline::Convex);
    if (kind != Kind::Polygon || points.size() != 4) return;
    // The comparison is exact: a box turned even slightly loses the flag and goes through the
    // polygon tests. A box squashed to a line along an axis keeps it, although its convex flag is
    // false.
    const auto alongAxes = [](Vec2 p, Vec2 q) { return p.x == q.x || p.y == q.y; };
    rectangle = alongAxes(points[0], points[1]) && alongAxes(points[1], points[2]) &&
                alongAxes(points[2], points[3]) && alongAxes(points[3], points[0]);
}

void WorldShape::clear() {
    kind = Kind::None;
    points.clear();
    convex = false;
    rectangle = false;
    bounds = {};
}

bool isConvexOutline(const std::vector<Vec2>& points) {
    const std::size_t n = points.size();
    if (n < 3) return false;
    int turnSign = 0;
    // Adds up the signed turns at the corners. A square makes 4 turns of 90 degrees, 360 in all,
    // and passes; a five-pointed star makes 5 of 144, which is 720, and fails. Points in a
    // straight line add nothing, and an outline that is all one line leaves turnSign at 0.
    double turning = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const Vec2 e0 = points[(i + 1) % n] - points[i];
        const Vec2 e1 = points[(i + 2) % n] - points[(i + 1) % n];
        const float c = cross(e0, e1);
        if (c == 0) continue;
        const int sign = c > 0 ? 1 : -1;
        if (turnSign != 0 && sign != turnSign) return false;
        turnSign = sign;
        // atan2 of the cross and dot products gives the signed angle between the edges without
        // normalising them.
        turning += std::atan2(static_cast<double>(c), static_cast<double>(Vec2::dot(e0, e1)));
    }
    // A star turns the same way at every corner but goes round twice.
    return turnSign != 0 && std::fabs(std::fabs(turning) - 2 * kPi) < 1e-3;
}

// This filter must not be stricter than the exact tests, so it allows the same slop; SpatialGrid
// relies on it as well.
bool boundsOverlap(const Rect& a, const Rect& b) {
    return a.x <= b.xMax() + kTouchSlop && b.x <= a.xMax() + kTouchSlop &&
           a.y <= b.yMax() + kTouchSlop && b.y <= a.yMax() + kTouchSlop;
}

bool overlaps(const WorldShape& a, const WorldShape& b) {
    using Kind = WorldShape::Kind;
    // An empty shape has no points, and the polygon tests would read its first one.
    if (a.kind == Kind::None || b.kind == Kind::None) return false;
    if (!boundsOverlap(a.bounds, b.bounds)) return false;
    // Two rectangles whose bounds overlap overlap; a circle and a rectangle
    // meet when the rectangle's nearest point is within reach.
    if (a.rectangle && b.rectangle) return true;
    if (a.kind == Kind::Circle && b.kind == Kind::Circle) return circlesOverlap(a, b);
    if (a.kind == Kind::Circle) {
        return b.rectangle ? circleRectangleOverlap(a, b.bounds) : circlePolygonOverlap(a, b);
    }
    // The circle tests expect the circle first, so the arguments are swapped here.
    if (b.kind == Kind::Circle) {
        return a.rectangle ? circleRectangleOverlap(b, a.bounds) : circlePolygonOverlap(b, a);
    }
    return polygonsOverlap(a, b);
}

// A circle of radius 0 still has the slop as its reach, so points on the outline or just outside
// it count as contained.
bool containsPoint(const WorldShape& shape, Vec2 point) {
    WorldShape dot;
    dot.setCircle(point, 0);
    return overlaps(shape, dot);
}

bool overlapsCircle(const WorldShape& shape, Vec2 center, float radius) {
    WorldShape circle;
    circle.setCircle(center, radius);
    return overlaps(shape, circle);
}

}  // namespace engine
