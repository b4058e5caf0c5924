#pragma once
// 水: the 47 water shapes. The four sides of a water cell decide its
// outline; a diagonal neighbour matters only when both sides beside it are
// water, and then decides between a water corner (the diagonal is water)
// and a small land dot (点) in that inner corner. The names are resource
// names ("Sprite/水/单水"), spelt exactly.

#include <cstdint>

#include "engine/core/fields.h"

namespace town {

enum class 水 : std::int32_t {
    左右下水 = 0,
    左右下三点中心水 = 1,
    左右水 = 2,
    左右双点中心水 = 3,
    左右上右单点水 = 4,
    左下水 = 5,
    左下双点中心水 = 6,
    左下点水 = 7,
    左上下左单点水 = 8,
    左上下水 = 9,
    左上下双点水 = 10,
    左上下上单点水 = 11,
    左上下三点中心水 = 12,
    左上水 = 13,
    左上双点中心水 = 14,
    左上点水 = 15,
    左单水 = 16,
    左单点中心水 = 17,
    中心水 = 18,
    右下水 = 19,
    右下上右单点水 = 20,
    右下点水 = 21,
    右上下右单点水 = 22,
    右上下水 = 23,
    右上下双点水 = 24,
    右上水 = 25,
    右上双点中心水 = 26,
    右上点水 = 27,
    右单水 = 28,
    右单点中心水 = 29,
    下左右左单点水 = 30,
    下左右下单点水 = 31,
    下左右双点水 = 32,
    下右双点中心水 = 33,
    下单水 = 34,
    下单点中心水 = 35,
    上左右水 = 36,
    上左右双点水 = 37,
    上左右上点水 = 38,
    上左右三点中心水 = 39,
    上右下三点中心水 = 40,
    上下左右四点中心水 = 41,
    上下水 = 42,
    上下双点中心水 = 43,
    上单水 = 44,
    上单点中心水 = 45,
    单水 = 46,
};

constexpr int kWaterShapeCount = 47;

// Which of the eight neighbours of a cell are water. Up is x + 1, down
// x − 1, left y − 1, right y + 1; the diagonals combine them.
struct WaterNeighbours {
    bool up = false;
    bool down = false;
    bool left = false;
    bool right = false;
    bool upRight = false;
    bool upLeft = false;
    bool downLeft = false;
    bool downRight = false;
};

水 WaterShapeFromNeighbours(const WaterNeighbours& neighbours);

}  // namespace town

namespace engine {
template <>
struct EnumNames<town::水> {
    static const EnumInfo& info();
};
}  // namespace engine
