#include "tools/assetgen/water_art.h"

#include <cmath>
#include <functional>

#include "tools/assetgen/cell_geometry.h"
#include "tools/assetgen/ground_art.h"

namespace assetgen {

namespace {

constexpr double kBleed = 0.015;
constexpr double kGrassDepth = 0.05;  // grass left before the sand starts
constexpr double kShoreDepth = 0.13;  // where the water starts
constexpr double kRound = 0.12;       // rounding of corners between two shores

// Sign of the corner's u and v in cell coordinates.
struct CornerSigns {
    double u, v;
    int sideU, sideV;  // the two sides that meet there
};
CornerSigns cornerSigns(int corner) {
    switch (corner) {
        case kUpRight:
            return {0.5, 0.5, kUp, kRight};
        case kUpLeft:
            return {0.5, -0.5, kUp, kLeft};
        case kDownLeft:
            return {-0.5, -0.5, kDown, kLeft};
        default:
            return {-0.5, 0.5, kDown, kRight};
    }
}

// Adds to the path the land within `depth` of the shore: strips along land
// sides, quarter-rounds at dotted corners, and fillets that round the water's
// corners between two land sides.
void landWithin(cairo_t* cr, const WaterShape& shape, double depth) {
    const double overlap = kBleed + 0.01;
    if (!shape.sides[kUp])
        cairo_rectangle(cr, 0.5 - depth, -0.5 - overlap, depth + overlap, 1 + 2 * overlap);
    if (!shape.sides[kDown])
        cairo_rectangle(cr, -0.5 - overlap, -0.5 - overlap, depth + overlap, 1 + 2 * overlap);
    if (!shape.sides[kLeft])
        cairo_rectangle(cr, -0.5 - overlap, -0.5 - overlap, 1 + 2 * overlap, depth + overlap);
    if (!shape.sides[kRight])
        cairo_rectangle(cr, -0.5 - overlap, 0.5 - depth, 1 + 2 * overlap, depth + overlap);
    for (int corner = 0; corner < 4; ++corner) {
        const CornerSigns signs = cornerSigns(corner);
        if (shape.dots[corner]) {
            cairo_new_sub_path(cr);
            cairo_arc(cr, signs.u, signs.v, depth, 0, 2 * M_PI);
        }
        if (!shape.sides[signs.sideU] && !shape.sides[signs.sideV]) {
            // The square between the rounding circle's centre and the corner,
            // minus the circle, drawn as a closed outline.
            const double signU = signs.u > 0 ? 1 : -1, signV = signs.v > 0 ? 1 : -1;
            const double roundU = signU * (0.5 - depth - kRound),
                         roundV = signV * (0.5 - depth - kRound);
            const double edgeU = signU * (0.5 - depth), edgeV = signV * (0.5 - depth);
            cairo_move_to(cr, edgeU, roundV);
            cairo_line_to(cr, edgeU, edgeV);
            cairo_line_to(cr, roundU, edgeV);
            // Arc from (roundU, edgeV) back to (edgeU, roundV) around (roundU, roundV),
            // bulging towards the corner.
            const double startAngle = std::atan2(edgeV - roundV, 0),
                         endAngle = std::atan2(0, edgeU - roundU);
            if (signU * signV > 0)
                cairo_arc_negative(cr, roundU, roundV, kRound, startAngle, endAngle);
            else
                cairo_arc(cr, roundU, roundV, kRound, startAngle, endAngle);
            cairo_close_path(cr);
        }
    }
}

}  // namespace

void WaterArt::draw(const Canvas& canvas, double centreX, double centreY, const WaterShape& shape,
                    double cells) const {
    cairo_t* cr = canvas.cr();
    const cairo_matrix_t matrix = cellMatrix(centreX, centreY, cells);

    // Paints `colour` over the cell except the land within `depth`.
    auto paintBeyond = [&](double depth, const Colour& colour) {
        cairo_save(cr);
        cairo_transform(cr, &matrix);
        cairo_push_group(cr);
        cairo_rectangle(cr, -0.5 - kBleed, -0.5 - kBleed, 1 + 2 * kBleed, 1 + 2 * kBleed);
        canvas.setColour(colour);
        cairo_fill(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        landWithin(cr, shape, depth / cells);
        cairo_fill(cr);
        cairo_pop_group_to_source(cr);
        cairo_paint(cr);
        cairo_restore(cr);
    };

    paintBeyond(kGrassDepth, colours_.sandEdge);
    paintBeyond(kGrassDepth + 0.018, colours_.sand);
    paintBeyond(kShoreDepth, colours_.foam);
    paintBeyond(kShoreDepth + 0.022, colours_.shallow);
    paintBeyond(kShoreDepth + 0.09, colours_.deep);

    // Little waves, upright on screen, only in deep water.
    cairo_save(cr);
    cairo_push_group(cr);
    const double waves[][2] = {{0.18, -0.12}, {-0.16, 0.14}, {0.02, 0.3}, {-0.05, -0.32}};
    canvas.setColour(colours_.wave);
    cairo_set_line_width(cr, 1.8 * cells);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (const auto& wave : waves) {
        const PixelPoint at = cellToPixel(centreX, centreY, wave[0], wave[1], cells);
        const double radius = 4.0 * cells;
        cairo_new_sub_path(cr);
        cairo_arc(cr, at.x - radius, at.y, radius, M_PI * 1.15, M_PI * 1.85);
        cairo_new_sub_path(cr);
        cairo_arc(cr, at.x + radius * 0.9, at.y, radius, M_PI * 1.15, M_PI * 1.85);
        cairo_stroke(cr);
    }
    cairo_transform(cr, &matrix);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    landWithin(cr, shape, (kShoreDepth + 0.13) / cells);
    cairo_fill(cr);
    cairo_pop_group_to_source(cr);
    cairo_paint(cr);
    cairo_restore(cr);
}

Image WaterArt::tile(const WaterShape& shape) const {
    Canvas canvas(kTileSize, kTileSize);
    GroundArt::drawGrass(canvas, kTileSize / 2.0, kTileSize / 2.0);
    draw(canvas, kTileSize / 2.0, kTileSize / 2.0, shape);
    return canvas.image();
}

}  // namespace assetgen
