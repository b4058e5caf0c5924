#pragma once
// What kind of quad a painter call draws, in target pixels with y pointing
// down (the SDL convention): an axis-aligned rectangle (possibly mirrored),
// a rotated rectangle, or any other parallelogram or quad. Axis-aligned
// rectangles are by far the most common and have the fast paths.

#include "engine/core/math.h"

namespace engine {

struct QuadShape {
    enum class Kind { AxisAligned, Rotated, General };
    Kind kind = Kind::General;
    // The covered bounding box (for AxisAligned the rectangle itself); for
    // the rectangles also the unrotated width and height around `centre`.
    Rect bounds;
    Vec2 centre;
    float width = 0, height = 0;
    float angleDegrees = 0;  // clockwise on screen
    bool mirrorX = false, mirrorY = false;
};

// `corners` are the picture's bottom-left, top-left, top-right and
// bottom-right corners in target pixels, y down.
QuadShape analyseQuad(const Vec2 corners[4]);

}  // namespace engine
