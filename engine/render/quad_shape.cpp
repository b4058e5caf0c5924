#include "engine/render/quad_shape.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float kTolerance = 1e-3f;

float cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

Rect boundsOf(const Vec2 corners[4]) {
    const auto [minX, maxX] = std::minmax({corners[0].x, corners[1].x, corners[2].x, corners[3].x});
    const auto [minY, maxY] = std::minmax({corners[0].y, corners[1].y, corners[2].y, corners[3].y});
    return {minX, minY, maxX - minX, maxY - minY};
}

}  // namespace

QuadShape analyseQuad(const Vec2 corners[4]) {
    QuadShape shape;
    shape.bounds = boundsOf(corners);
    const Vec2 origin = corners[0];
    const Vec2 u = corners[3] - origin;  // the picture's x axis
    const Vec2 v = corners[1] - origin;  // the picture's y axis (up in the picture)
    const float uLength = u.length(), vLength = v.length();
    const float tolerance = kTolerance * std::max(1.0f, std::max(uLength, vLength));
    shape.centre = origin + (u + v) * 0.5f;
    shape.width = uLength;
    shape.height = vLength;
    const bool parallelogram = (corners[2] - (origin + u + v)).length() <= tolerance;
    if (uLength < kTolerance || vLength < kTolerance || !parallelogram) return shape;

    if (std::fabs(u.y) <= tolerance && std::fabs(v.x) <= tolerance) {
        shape.kind = QuadShape::Kind::AxisAligned;
        shape.mirrorX = u.x < 0;
        // The picture's up is the screen's up (negative y) unless flipped.
        shape.mirrorY = v.y > 0;
        return shape;
    }
    if (std::fabs(Vec2::dot(u, v)) > kTolerance * uLength * vLength) return shape;

    // A rotated rectangle. With y down an unmirrored picture has
    // cross(u, v) < 0; a positive one is mirrored along x, which SDL applies
    // before rotating, so the rotation follows the reversed x axis.
    shape.kind = QuadShape::Kind::Rotated;
    shape.mirrorX = cross(u, v) > 0;
    const Vec2 axis = shape.mirrorX ? -u : u;
    shape.angleDegrees = std::atan2(axis.y, axis.x) / kDegToRad;
    return shape;
}

}  // namespace engine
