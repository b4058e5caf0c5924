#include "tools/assetgen/road_art.h"

#include <algorithm>
#include <cmath>

#include "tools/assetgen/cell_geometry.h"
#include "tools/assetgen/ground_art.h"

namespace assetgen {

namespace {

constexpr double kBleed = 0.015;
constexpr double kKerb = 0.035;
const Colour kHedge{0.42, 0.70, 0.27, 1};
const Colour kShadow{0.1, 0.2, 0.05, 0.28};

struct Vec {
    double u, v;
};
Vec operator*(double s, Vec a) { return {s * a.u, s * a.v}; }
Vec operator+(Vec a, Vec b) { return {a.u + b.u, a.v + b.v}; }

// Unit direction of each side in cell coordinates, and the direction at a
// right angle to it.
Vec direction(int side) {
    switch (side) {
        case kUp:
            return {1, 0};
        case kDown:
            return {-1, 0};
        case kLeft:
            return {0, -1};
        default:
            return {0, 1};
    }
}
Vec across(int side) {
    const Vec d = direction(side);
    return {-d.v, d.u};
}

bool isStraight(const RoadShape& s) {
    return s.sideCount() == 0 || (s.sideCount() == 2 && s.sides[kUp] == s.sides[kDown]);
}
bool isBend(const RoadShape& s) { return s.sideCount() == 2 && !isStraight(s); }

// The shapes of this project draw a lone road as a straight up-down road.
std::array<bool, 4> drawnSides(const RoadShape& s) {
    if (s.sideCount() == 0) return {true, true, false, false};
    return s.sides;
}

// Corner of the cell that a bend turns around.
Vec bendCentre(const RoadShape& s) {
    return {s.sides[kUp] ? 0.5 : -0.5, s.sides[kRight] ? 0.5 : -0.5};
}

void quad(cairo_t* cr, Vec a, Vec b, Vec c, Vec d) {
    cairo_move_to(cr, a.u, a.v);
    cairo_line_to(cr, b.u, b.v);
    cairo_line_to(cr, c.u, c.v);
    cairo_line_to(cr, d.u, d.v);
    cairo_close_path(cr);
}

// A strip along `side` from distance t0 to t1 from the centre, lateral l0..l1.
void strip(cairo_t* cr, int side, double t0, double t1, double l0, double l1) {
    const Vec d = direction(side), p = across(side);
    quad(cr, t0 * d + l0 * p, t1 * d + l0 * p, t1 * d + l1 * p, t0 * d + l1 * p);
}

// The road surface with half width h, as a path in cell coordinates.
void roadRegion(cairo_t* cr, const RoadShape& s, double h) {
    if (isBend(s)) {
        const Vec k = bendCentre(s);
        cairo_new_sub_path(cr);
        cairo_arc(cr, k.u, k.v, 0.5 + h, 0, 2 * M_PI);
        cairo_new_sub_path(cr);
        cairo_arc_negative(cr, k.u, k.v, 0.5 - h, 2 * M_PI, 0);
        return;
    }
    const auto sides = drawnSides(s);
    for (int side = 0; side < 4; ++side)
        if (sides[side]) strip(cr, side, 0, 0.5 + kBleed, -h, h);
    if (s.sideCount() == 1) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, 0, 0, h, 0, 2 * M_PI);
    } else {
        cairo_rectangle(cr, -h, -h, 2 * h, 2 * h);
    }
}

void fillRegion(const Canvas& canvas, const RoadShape& s, double h, const Colour& c) {
    roadRegion(canvas.cr(), s, h);
    canvas.setColour(c);
    cairo_set_fill_rule(canvas.cr(), CAIRO_FILL_RULE_WINDING);
    cairo_fill(canvas.cr());
}

// An arc-shaped mark on a bend: radius r +- half, over angles a0..a1.
void arcMark(cairo_t* cr, Vec k, double r, double half, double a0, double a1) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, k.u, k.v, r + half, a0, a1);
    cairo_arc_negative(cr, k.u, k.v, r - half, a1, a0);
    cairo_close_path(cr);
}

// Angles, seen from the bend's corner, at which the bend meets its two sides.
std::pair<double, double> bendAngles(const RoadShape& s) {
    const Vec k = bendCentre(s);
    // Midpoints of the two connected sides, seen from k.
    const Vec m1 = {s.sides[kUp] ? 0.5 : -0.5, 0};
    const Vec m2 = {0, s.sides[kRight] ? 0.5 : -0.5};
    double a1 = std::atan2(m1.v - k.v, m1.u - k.u);
    double a2 = std::atan2(m2.v - k.v, m2.u - k.u);
    if (a2 < a1) std::swap(a1, a2);
    if (a2 - a1 > M_PI) {
        std::swap(a1, a2);
        a2 += 2 * M_PI;
    }
    return {a1, a2};
}

void drawMarks(const Canvas& canvas, const RoadShape& s, const RoadStyle& style) {
    cairo_t* cr = canvas.cr();
    const double w = style.halfWidth;
    const bool dashes = style.centre == "dashes";
    const double dashHalf = 0.075, markHalf = 0.02, lineOffset = 0.035, lineHalf = 0.011;
    canvas.setColour(style.mark);

    if (isBend(s)) {
        const Vec k = bendCentre(s);
        const auto [a0, a1] = bendAngles(s);
        if (dashes) {
            const double half = dashHalf / 0.5;
            for (double a : {a0, (a0 + a1) / 2, a1})
                arcMark(cr, k, 0.5, markHalf, a - half, a + half);
        } else {
            arcMark(cr, k, 0.5 - lineOffset, lineHalf, a0 - 0.05, a1 + 0.05);
            arcMark(cr, k, 0.5 + lineOffset, lineHalf, a0 - 0.05, a1 + 0.05);
        }
        cairo_fill(cr);
        return;
    }

    const auto sides = drawnSides(s);
    const bool junction = s.sideCount() >= 3;
    for (int side = 0; side < 4; ++side) {
        if (!sides[side]) continue;
        if (junction) {
            // Zebra crossing across the arm, then markings out to the edge.
            const double z0 = w + 0.03, z1 = w + 0.12;
            cairo_save(cr);
            canvas.setColour({1, 1, 1, 0.95});
            const int stripes = 4;
            const double span = 2 * (w - 0.05);
            for (int i = 0; i < stripes; ++i) {
                const double l = -w + 0.05 + span * (i + 0.25) / stripes;
                strip(cr, side, z0, z1, l, l + span * 0.5 / stripes);
            }
            cairo_fill(cr);
            cairo_restore(cr);
            if (dashes) {
                strip(cr, side, 0.5 - dashHalf, 0.5 + kBleed, -markHalf, markHalf);
            } else {
                strip(cr, side, z1 + 0.04, 0.5 + kBleed, lineOffset - lineHalf,
                      lineOffset + lineHalf);
                strip(cr, side, z1 + 0.04, 0.5 + kBleed, -lineOffset - lineHalf,
                      -lineOffset + lineHalf);
            }
            continue;
        }
        const double start = s.sideCount() == 1 ? 0.12 : 0.0;
        if (dashes) {
            // Dashes every quarter cell, centred on the cell edge, so that the
            // rhythm carries on across neighbouring tiles.
            for (double c : {0.5, 0.25, 0.0}) {
                if (c < start + 0.1 && s.sideCount() == 1) continue;
                strip(cr, side, std::max(0.0, c - dashHalf), std::min(0.5 + kBleed, c + dashHalf),
                      -markHalf, markHalf);
            }
        } else {
            strip(cr, side, start, 0.5 + kBleed, lineOffset - lineHalf, lineOffset + lineHalf);
            strip(cr, side, start, 0.5 + kBleed, -lineOffset - lineHalf, -lineOffset + lineHalf);
        }
    }
    cairo_fill(cr);
}

Vec groundOf(double u, double v) { return {u, v}; }

}  // namespace

void RoadArt::drawTile(const Canvas& canvas, double cx, double cy, const RoadKind& kind,
                       const RoadShape& shape) const {
    const RoadStyle& style = tables_.roadStyles.at(kind.style);
    GroundArt::drawGrass(canvas, cx, cy);
    cairo_t* cr = canvas.cr();
    cairo_save(cr);
    const cairo_matrix_t m = cellMatrix(cx, cy);
    cairo_transform(cr, &m);
    cairo_rectangle(cr, -0.5 - kBleed, -0.5 - kBleed, 1 + 2 * kBleed, 1 + 2 * kBleed);
    cairo_clip(cr);
    const double w = style.halfWidth;
    if (kind.overlay == "trees") fillRegion(canvas, shape, w + kKerb + 0.07, kHedge);
    fillRegion(canvas, shape, w + kKerb, style.kerb);
    fillRegion(canvas, shape, w, style.asphalt);
    if (style.centre == "double") {
        fillRegion(canvas, shape, w - 0.045, style.lanes);
        fillRegion(canvas, shape, w - 0.065, style.asphalt);
    }
    drawMarks(canvas, shape, style);
    cairo_restore(cr);
}

void RoadArt::drawOverlay(const Canvas& canvas, double cx, double cy, const RoadKind& kind,
                          const RoadShape& shape) const {
    const double cellWidth = 2 * kUx;
    struct Stand {
        Vec at;
        std::string emoji;
        double size;
    };
    std::vector<Stand> stands;

    if (kind.overlay == "trees") {
        for (double u : {-0.33, 0.33})
            for (double v : {-0.33, 0.33}) stands.push_back({groundOf(u, v), kind.tree, 0.36});
        for (int side = 0; side < 4; ++side)
            if (!drawnSides(shape)[side])
                stands.push_back({0.36 * direction(side), kind.flower, 0.15});
    }
    int open = -1;
    for (int side = 0; side < 4; ++side)
        if (shape.sides[side]) open = side;
    if ((kind.overlay == "building" || kind.overlay == "tunnel") && open >= 0) {
        const Vec d = direction(open), p = across(open);
        const Vec base = (kind.overlay == "tunnel" ? -0.2 : -0.27) * d;
        for (const Placement& item : kind.items)
            stands.push_back({base + item.x * p + item.y * d, item.emoji, item.size});
    }
    std::sort(stands.begin(), stands.end(), [&](const Stand& a, const Stand& b) {
        return cellToPixel(cx, cy, a.at.u, a.at.v).y < cellToPixel(cx, cy, b.at.u, b.at.v).y;
    });
    for (const Stand& s : stands) {
        const PixelPoint p = cellToPixel(cx, cy, s.at.u, s.at.v);
        const double size = s.size * cellWidth;
        canvas.softShape(
            [&](cairo_t* cr) {
                cairo_save(cr);
                cairo_translate(cr, p.x, p.y);
                cairo_scale(cr, size * 0.42, size * 0.16);
                cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
                cairo_restore(cr);
            },
            3, kShadow);
        canvas.emoji(fonts_, s.emoji, p.x, p.y + size * 0.04, size);
    }

    // A tunnel mouth shows where the road enters the hill, when it faces the viewer.
    if (kind.overlay == "tunnel" && (open == kDown || open == kRight)) {
        const Vec d = direction(open);
        const PixelPoint p = cellToPixel(cx, cy, -0.04 * d.u, -0.04 * d.v);
        const double w = tables_.roadStyles.at(kind.style).halfWidth * kPixelsPerUnit * 1.15;
        cairo_t* cr = canvas.cr();
        cairo_save(cr);
        cairo_translate(cr, p.x, p.y + 2);
        cairo_move_to(cr, -w - 4, 0);
        cairo_arc(cr, 0, 0, w + 4, M_PI, 2 * M_PI);
        cairo_close_path(cr);
        canvas.setColour({0.55, 0.52, 0.50, 1});
        cairo_fill(cr);
        cairo_move_to(cr, -w, 0);
        cairo_arc(cr, 0, 0, w, M_PI, 2 * M_PI);
        cairo_close_path(cr);
        canvas.setColour({0.18, 0.15, 0.20, 1});
        cairo_fill(cr);
        cairo_restore(cr);
    }
}

Image RoadArt::tile(const RoadKind& kind, const RoadShape& shape) const {
    Canvas canvas(kTileSize, kTileSize);
    drawTile(canvas, kTileSize / 2.0, kTileSize / 2.0, kind, shape);
    return canvas.image();
}

Image RoadArt::overlay(const RoadKind& kind, const RoadShape& shape) const {
    Canvas canvas(kSmallFrame.width, kSmallFrame.height);
    drawOverlay(canvas, kSmallFrame.centreX, kSmallFrame.centreY, kind, shape);
    return canvas.image();
}

}  // namespace assetgen
