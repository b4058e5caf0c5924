#pragma once
// Nine-way alignment inside a rectangle, for text and for layout groups.

#include "engine/core/fields.h"
#include "engine/core/math.h"

namespace engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

template <>
struct EnumNames<TextAnchor> {
    static const EnumInfo& info();
};

// Where the anchor sits in a box, 0..1 from the bottom-left: UpperLeft is
// (0, 1), MiddleCenter (0.5, 0.5), LowerRight (1, 0).
Vec2 anchorFraction(TextAnchor anchor);

}  // namespace engine
