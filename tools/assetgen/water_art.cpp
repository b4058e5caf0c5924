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

// Adds to the path the land within distance d of the shore: strips along land
// sides, quarter-rounds at dotted corners, and fillets that round the water's
// corners between two land sides.
void landWithin(cairo_t* cr, const WaterShape& s, double d) {
    const double e = kBleed + 0.01;
    if (!s.sides[kUp]) cairo_rectangle(cr, 0.5 - d, -0.5 - e, d + e, 1 + 2 * e);
    if (!s.sides[kDown]) cairo_rectangle(cr, -0.5 - e, -0.5 - e, d + e, 1 + 2 * e);
    if (!s.sides[kLeft]) cairo_rectangle(cr, -0.5 - e, -0.5 - e, 1 + 2 * e, d + e);
    if (!s.sides[kRight]) cairo_rectangle(cr, -0.5 - e, 0.5 - d, 1 + 2 * e, d + e);
    for (int corner = 0; corner < 4; ++corner) {
        const CornerSigns c = cornerSigns(corner);
        if (s.dots[corner]) {
            cairo_new_sub_path(cr);
            cairo_arc(cr, c.u, c.v, d, 0, 2 * M_PI);
        }
        if (!s.sides[c.sideU] && !s.sides[c.sideV]) {
            // The square between the rounding circle's centre and the corner,
            // minus the circle, drawn as a closed outline.
            const double su = c.u > 0 ? 1 : -1, sv = c.v > 0 ? 1 : -1;
            const double pu = su * (0.5 - d - kRound), pv = sv * (0.5 - d - kRound);
            const double qu = su * (0.5 - d), qv = sv * (0.5 - d);
            cairo_move_to(cr, qu, pv);
            cairo_line_to(cr, qu, qv);
            cairo_line_to(cr, pu, qv);
            // Arc from (pu, qv) back to (qu, pv) around (pu, pv), bulging towards the corner.
            const double a0 = std::atan2(qv - pv, 0), a1 = std::atan2(0, qu - pu);
            if (su * sv > 0)
                cairo_arc_negative(cr, pu, pv, kRound, a0, a1);
            else
                cairo_arc(cr, pu, pv, kRound, a0, a1);
            cairo_close_path(cr);
        }
    }
}

}  // namespace

void WaterArt::draw(const Canvas& canvas, double cx, double cy, const WaterShape& shape,
                    double cells) const {
    cairo_t* cr = canvas.cr();
    const cairo_matrix_t m = cellMatrix(cx, cy, cells);

    // Paints `colour` over the cell except the land within distance d.
    auto paintBeyond = [&](double d, const Colour& colour) {
        cairo_save(cr);
        cairo_transform(cr, &m);
        cairo_push_group(cr);
        cairo_rectangle(cr, -0.5 - kBleed, -0.5 - kBleed, 1 + 2 * kBleed, 1 + 2 * kBleed);
        canvas.setColour(colour);
        cairo_fill(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        landWithin(cr, shape, d / cells);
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
    for (const auto& w : waves) {
        const PixelPoint p = cellToPixel(cx, cy, w[0], w[1], cells);
        const double r = 4.0 * cells;
        cairo_new_sub_path(cr);
        cairo_arc(cr, p.x - r, p.y, r, M_PI * 1.15, M_PI * 1.85);
        cairo_new_sub_path(cr);
        cairo_arc(cr, p.x + r * 0.9, p.y, r, M_PI * 1.15, M_PI * 1.85);
        cairo_stroke(cr);
    }
    cairo_transform(cr, &m);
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
