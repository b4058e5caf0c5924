#pragma once
// The map's slanted projection in picture pixels. A cell is the rhombus
// spanned by U = (cos 30°, sin 30°) and R = (cos 30°, -sin 30°) world units; at
// 64 pixels per unit it is 110.85 px wide and 64 px tall. Cell coordinates
// (u, v) run from -0.5 to 0.5: u along U (towards the "up" neighbour, x + 1),
// v along R (towards the "right" neighbour, y + 1).

#include <cairo.h>

#include <cmath>

namespace assetgen {

constexpr double kPixelsPerUnit = 64.0;
// Screen offset in pixels (y pointing down) of one step along U and along R.
constexpr double kUx = 0.8660254037844386 * kPixelsPerUnit;
constexpr double kUy = -0.5 * kPixelsPerUnit;
constexpr double kRx = 0.8660254037844386 * kPixelsPerUnit;
constexpr double kRy = 0.5 * kPixelsPerUnit;

// Map tiles (grass, road, water) are square pictures with the cell centred.
constexpr int kTileSize = 128;

// Standing pictures (buildings, road-side overlays) hold their footprint at
// the bottom and rise above it; the pivot is the footprint's centre.
struct StandingFrame {
    int width, height;
    double centreX, centreY;  // footprint centre in picture pixels
    double cells;             // footprint size in cells
    double pivotY() const { return (height - centreY) / height; }
};
constexpr StandingFrame kSmallFrame{128, 168, 64, 132, 1};
constexpr StandingFrame kBigFrame{256, 320, 128, 252, 2};

// Maps cell coordinates to picture pixels for a cell centred at (centreX, centreY),
// scaled by `cells` (2 for a 2 x 2 footprint).
inline cairo_matrix_t cellMatrix(double centreX, double centreY, double cells = 1.0) {
    cairo_matrix_t matrix;
    cairo_matrix_init(&matrix, kUx * cells, kUy * cells, kRx * cells, kRy * cells, centreX,
                      centreY);
    return matrix;
}

struct PixelPoint {
    double x, y;
};

inline PixelPoint cellToPixel(double centreX, double centreY, double u, double v,
                              double cells = 1.0) {
    return {centreX + (u * kUx + v * kRx) * cells, centreY + (u * kUy + v * kRy) * cells};
}

}  // namespace assetgen
