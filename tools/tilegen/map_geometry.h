#pragma once
// Where things sit inside a map cell, for the templates that are placed in
// a cell's anchor. A point of a cell is given in cell coordinates (u, r):
// u along U, the up side (x + 1), r along R, the right side (y + 1), both
// from −0.5 to 0.5 with the cell centre at (0, 0). The map canvas shows 100
// canvas units per world unit and U = (cos 30°, sin 30°), R = (cos 30°,
// −sin 30°) are unit vectors in world units, so a cell side is one world unit.

#include <cmath>

#include "game/base/catalogue.h"

namespace tilegen {

constexpr double kCanvasUnitsPerWorldUnit = 100;

struct CanvasPoint {
    double x = 0;
    double y = 0;
};

inline CanvasPoint toCanvas(double u, double r) {
    const double cosine = std::cos(M_PI / 6), sine = std::sin(M_PI / 6);
    return {(u * cosine + r * cosine) * kCanvasUnitsPerWorldUnit,
            (u * sine - r * sine) * kCanvasUnitsPerWorldUnit};
}

// The cell-coordinate direction of a heading: 上 +u, 下 −u, 右 +r, 左 −r.
struct CellDirection {
    double du = 0;
    double dr = 0;
};

inline CellDirection directionOf(town::方向 way) {
    switch (way) {
        case town::方向::上:
            return {1, 0};
        case town::方向::下:
            return {-1, 0};
        case town::方向::右:
            return {0, 1};
        case town::方向::左:
            return {0, -1};
    }
    return {};
}

}  // namespace tilegen
