#include "game/tiles/water_shape.h"

#include <array>

namespace town {

namespace {

// Side bits.
constexpr int U = 1, D = 2, L = 4, R = 8;
// Corner bits, each named by the two sides it lies between.
constexpr int UR = 1, UL = 2, DL = 4, DR = 8;

// The corners whose two sides are both water: only those tell water from a dot.
int relevantCorners(int sides) {
    int corners = 0;
    if ((sides & (U | R)) == (U | R)) corners |= UR;
    if ((sides & (U | L)) == (U | L)) corners |= UL;
    if ((sides & (D | L)) == (D | L)) corners |= DL;
    if ((sides & (D | R)) == (D | R)) corners |= DR;
    return corners;
}

struct Row {
    int sides;
    int waterCorners;  // among the relevant corners, those that are water
    水 shape;
};

// One row per shape: the water sides, and which relevant corners are water
// (a relevant corner that is not listed is a land dot).
constexpr std::array<Row, kWaterShapeCount> kRows{{
    {0, 0, 水::单水},
    {U, 0, 水::上单水},
    {D, 0, 水::下单水},
    {L, 0, 水::左单水},
    {R, 0, 水::右单水},
    {U | D, 0, 水::上下水},
    {L | R, 0, 水::左右水},
    {U | L, UL, 水::左上水},
    {U | L, 0, 水::左上点水},
    {U | R, UR, 水::右上水},
    {U | R, 0, 水::右上点水},
    {D | L, DL, 水::左下水},
    {D | L, 0, 水::左下点水},
    {D | R, DR, 水::右下水},
    {D | R, 0, 水::右下点水},
    {U | L | R, UR | UL, 水::上左右水},
    {U | L | R, UR, 水::上左右上点水},
    {U | L | R, UL, 水::左右上右单点水},
    {U | L | R, 0, 水::上左右双点水},
    {D | L | R, DL | DR, 水::左右下水},
    {D | L | R, DL, 水::下左右下单点水},
    {D | L | R, DR, 水::下左右左单点水},
    {D | L | R, 0, 水::下左右双点水},
    {U | D | L, UL | DL, 水::左上下水},
    {U | D | L, UL, 水::左上下左单点水},
    {U | D | L, DL, 水::左上下上单点水},
    {U | D | L, 0, 水::左上下双点水},
    {U | D | R, UR | DR, 水::右上下水},
    {U | D | R, UR, 水::右下上右单点水},
    {U | D | R, DR, 水::右上下右单点水},
    {U | D | R, 0, 水::右上下双点水},
    {U | D | L | R, UR | UL | DL | DR, 水::中心水},
    {U | D | L | R, UR | UL | DL, 水::下单点中心水},
    {U | D | L | R, UR | UL | DR, 水::左单点中心水},
    {U | D | L | R, UR | UL, 水::左下双点中心水},
    {U | D | L | R, UR | DL | DR, 水::上单点中心水},
    {U | D | L | R, UR | DL, 水::上下双点中心水},
    {U | D | L | R, UR | DR, 水::左上双点中心水},
    {U | D | L | R, UR, 水::左上下三点中心水},
    {U | D | L | R, UL | DL | DR, 水::右单点中心水},
    {U | D | L | R, UL | DL, 水::下右双点中心水},
    {U | D | L | R, UL | DR, 水::左右双点中心水},
    {U | D | L | R, UL, 水::左右下三点中心水},
    {U | D | L | R, DL | DR, 水::右上双点中心水},
    {U | D | L | R, DL, 水::上右下三点中心水},
    {U | D | L | R, DR, 水::上左右三点中心水},
    {U | D | L | R, 0, 水::上下左右四点中心水},
}};

}  // namespace

水 WaterShapeFromNeighbours(const WaterNeighbours& n) {
    const int sides = (n.up ? U : 0) | (n.down ? D : 0) | (n.left ? L : 0) | (n.right ? R : 0);
    const int corners =
        (n.upRight ? UR : 0) | (n.upLeft ? UL : 0) | (n.downLeft ? DL : 0) | (n.downRight ? DR : 0);
    const int waterCorners = corners & relevantCorners(sides);
    for (const Row& row : kRows) {
        if (row.sides == sides && row.waterCorners == waterCorners) return row.shape;
    }
    // Every pattern has its row; this keeps the result defined regardless.
    return 水::单水;
}

}  // namespace town

namespace engine {

const EnumInfo& EnumNames<town::水>::info() {
    static const EnumInfo names{{
        {"左右下水", 0},
        {"左右下三点中心水", 1},
        {"左右水", 2},
        {"左右双点中心水", 3},
        {"左右上右单点水", 4},
        {"左下水", 5},
        {"左下双点中心水", 6},
        {"左下点水", 7},
        {"左上下左单点水", 8},
        {"左上下水", 9},
        {"左上下双点水", 10},
        {"左上下上单点水", 11},
        {"左上下三点中心水", 12},
        {"左上水", 13},
        {"左上双点中心水", 14},
        {"左上点水", 15},
        {"左单水", 16},
        {"左单点中心水", 17},
        {"中心水", 18},
        {"右下水", 19},
        {"右下上右单点水", 20},
        {"右下点水", 21},
        {"右上下右单点水", 22},
        {"右上下水", 23},
        {"右上下双点水", 24},
        {"右上水", 25},
        {"右上双点中心水", 26},
        {"右上点水", 27},
        {"右单水", 28},
        {"右单点中心水", 29},
        {"下左右左单点水", 30},
        {"下左右下单点水", 31},
        {"下左右双点水", 32},
        {"下右双点中心水", 33},
        {"下单水", 34},
        {"下单点中心水", 35},
        {"上左右水", 36},
        {"上左右双点水", 37},
        {"上左右上点水", 38},
        {"上左右三点中心水", 39},
        {"上右下三点中心水", 40},
        {"上下左右四点中心水", 41},
        {"上下水", 42},
        {"上下双点中心水", 43},
        {"上单水", 44},
        {"上单点中心水", 45},
        {"单水", 46},
    }};
    return names;
}

}  // namespace engine
