#pragma once
// 岔路: the fifteen road shapes, named by the sides of the cell the road
// leaves by. The names are resource names ("Sprite/小马路/上左拐角",
// "Prefab/Game/Carway/四岔路") and stored text, spelt exactly.
//
// A road's shape follows from which of its four sides lead to a road:
// exactly those sides are connected, except that a road with no road side
// at all is drawn as the straight 上下路.

#include <cstdint>
#include <optional>

#include "engine/core/fields.h"

namespace town {

enum class 岔路 : std::int32_t {
    四岔路 = 0,
    上左右三岔路 = 1,
    下左右三岔路 = 2,
    左上下三岔路 = 3,
    右上下三岔路 = 4,
    上下路 = 5,
    左右路 = 6,
    上左拐角 = 7,
    上右拐角 = 8,
    下左拐角 = 9,
    下右拐角 = 10,
    上单向路 = 11,
    左单向路 = 12,
    右单向路 = 13,
    下单向路 = 14,
};

constexpr int kRoadShapeCount = 15;

// The shape whose connected sides are exactly the true ones.
岔路 RoadShapeFromSides(bool up, bool down, bool left, bool right);

// 上单向路, 左单向路, 右单向路 and 下单向路 (values 11 to 14).
bool IsDeadEnd(岔路 shape);

// The cell a dead end opens to, as an offset (dx, dy) with up = x + 1,
// down = x − 1, left = y − 1, right = y + 1; none for any other shape.
struct CellOffset {
    int dx = 0;
    int dy = 0;
};
std::optional<CellOffset> DeadEndOpening(岔路 shape);

}  // namespace town

namespace engine {
template <>
struct EnumNames<town::岔路> {
    static const EnumInfo& info();
};
}  // namespace engine
