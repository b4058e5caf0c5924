#include "game/tiles/road_shape.h"

namespace town {

// Indexed by up | down << 1 | left << 2 | right << 3.
岔路 RoadShapeFromSides(bool up, bool down, bool left, bool right) {
    static constexpr 岔路 kBySides[16] = {
        岔路::上下路,        // none
        岔路::上单向路,      // up
        岔路::下单向路,      // down
        岔路::上下路,        // up down
        岔路::左单向路,      // left
        岔路::上左拐角,      // up left
        岔路::下左拐角,      // down left
        岔路::左上下三岔路,  // up down left
        岔路::右单向路,      // right
        岔路::上右拐角,      // up right
        岔路::下右拐角,      // down right
        岔路::右上下三岔路,  // up down right
        岔路::左右路,        // left right
        岔路::上左右三岔路,  // up left right
        岔路::下左右三岔路,  // down left right
        岔路::四岔路,        // all four
    };
    const int index = (up ? 1 : 0) | (down ? 2 : 0) | (left ? 4 : 0) | (right ? 8 : 0);
    return kBySides[index];
}

bool IsDeadEnd(岔路 shape) {
    const auto value = static_cast<std::int32_t>(shape);
    return value >= 11 && value <= 14;
}

std::optional<CellOffset> DeadEndOpening(岔路 shape) {
    switch (shape) {
        case 岔路::上单向路:
            return CellOffset{1, 0};
        case 岔路::下单向路:
            return CellOffset{-1, 0};
        case 岔路::左单向路:
            return CellOffset{0, -1};
        case 岔路::右单向路:
            return CellOffset{0, 1};
        default:
            return std::nullopt;
    }
}

}  // namespace town

namespace engine {

const EnumInfo& EnumNames<town::岔路>::info() {
    static const EnumInfo names{{
        {"四岔路", 0},
        {"上左右三岔路", 1},
        {"下左右三岔路", 2},
        {"左上下三岔路", 3},
        {"右上下三岔路", 4},
        {"上下路", 5},
        {"左右路", 6},
        {"上左拐角", 7},
        {"上右拐角", 8},
        {"下左拐角", 9},
        {"下右拐角", 10},
        {"上单向路", 11},
        {"左单向路", 12},
        {"右单向路", 13},
        {"下单向路", 14},
    }};
    return names;
}

}  // namespace engine
