/*
 * Draws road tiles as stacked flat layers and, separately, the upright things that stand on them.
 * Road shapes are built in cell coordinates, with the centre at 0 and the sides at plus and minus
 * 0.5. Tiles hand these to cairo through a cell transform, whereas overlays convert single points
 * to pixels so that trees and houses stay upright. A bend is a ring around a cell corner, and
 * other shapes are strips running from the centre to their sides. Layers go from widest to
 * narrowest, so each one leaves a rim of the layer beneath it.
 */
#include "tools/assetgen/road_art.h"

#include <algorithm>
#include <cmath>

#include "tools/assetgen/cell_geometry.h"
#include "tools/assetgen/ground_art.h"

namespace assetgen {

namespace {

// In fractions of a cell, like the other road sizes. Paint and clip reach this far past the cell's
// edge, so neighbouring tiles overlap slightly instead of just touching.
constexpr double kBleed = 0.015;
// Width of the kerb outside the asphalt, on each side.
constexpr double kKerb = 0.035;
const Colour kHedge{0.42, 0.70, 0.27, 1};
const Colour kShadow{0.1, 0.2, 0.05, 0.28};

// A point or direction in cell coordinates: up is +u and right is +v.
struct Vec {
    double u, v;
};
Vec operator*(double factor, Vec point) { return {factor * point.u, factor * point.v}; }
Vec operator+(Vec one, Vec other) { return {one.u + other.u, one.v + other.v}; }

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
        // The remaining side is kRight. bendCentre and bendAngles use the same signs, so these
        // must change together.
        default:
            return {0, 1};
    }
}
Vec across(int side) {
    const Vec forward = direction(side);
    // A quarter turn from (u, v) to (-v, u): up (1, 0) gives right (0, 1).
    return {-forward.v, forward.u};
}

bool isStraight(const RoadShape& shape) {
    return shape.sideCount() == 0 ||
           (shape.sideCount() == 2 && shape.sides[kUp] == shape.sides[kDown]);
}
bool isBend(const RoadShape& shape) { return shape.sideCount() == 2 && !isStraight(shape); }

// The shapes of this project draw a lone road as a straight up-down road.
std::array<bool, 4> drawnSides(const RoadShape& shape) {
    if (shape.sideCount() == 0) return {true, true, false, false};
    return shape.sides;
}

// Corner of the cell that a bend turns around.
Vec bendCentre(const RoadShape& shape) {
    // Meant for bends only. Up and right give (0.5, 0.5), the corner between those two sides.
    return {shape.sides[kUp] ? 0.5 : -0.5, shape.sides[kRight] ? 0.5 : -0.5};
}

void quad(cairo_t* cr, Vec first, Vec second, Vec third, Vec fourth) {
    cairo_move_to(cr, first.u, first.v);
    cairo_line_to(cr, second.u, second.v);
    cairo_line_to(cr, third.u, third.v);
    cairo_line_to(cr, fourth.u, fourth.v);
    cairo_close_path(cr);
}

// A strip along `side` from distance alongFrom to alongTo from the centre,
// acrossFrom..acrossTo to the side.
void strip(cairo_t* cr, int side, double alongFrom, double alongTo, double acrossFrom,
           double acrossTo) {
    // Distances are signed, so a negative across value lies on the other side of the centre line.
    // The strip is only added to the path; the caller fills it.
    const Vec forward = direction(side), sideways = across(side);
    quad(cr, alongFrom * forward + acrossFrom * sideways, alongTo * forward + acrossFrom * sideways,
         alongTo * forward + acrossTo * sideways, alongFrom * forward + acrossTo * sideways);
}

// The road surface with half width `halfWidth`, as a path in cell coordinates.
void roadRegion(cairo_t* cr, const RoadShape& shape, double halfWidth) {
    // The ring's middle radius of 0.5 crosses both connected sides at their midpoints, where
    // straight tiles meet it. A half width of 0.2 gives radii 0.3 and 0.7. Full circles are
    // enough, because drawTile clips to the cell.
    if (isBend(shape)) {
        const Vec corner = bendCentre(shape);
        cairo_new_sub_path(cr);
        cairo_arc(cr, corner.u, corner.v, 0.5 + halfWidth, 0, 2 * M_PI);
        cairo_new_sub_path(cr);
        // Runs opposite to the outer circle, so the two cancel out inside it and the winding rule
        // leaves a hole.
        cairo_arc_negative(cr, corner.u, corner.v, 0.5 - halfWidth, 2 * M_PI, 0);
        return;
    }
    const auto sides = drawnSides(shape);
    for (int side = 0; side < 4; ++side)
        if (sides[side]) strip(cr, side, 0, 0.5 + kBleed, -halfWidth, halfWidth);
    // A dead end gets a round cap about the centre; its single strip would otherwise stop with a
    // flat edge there.
    if (shape.sideCount() == 1) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, 0, 0, halfWidth, 0, 2 * M_PI);
    } else {
        cairo_rectangle(cr, -halfWidth, -halfWidth, 2 * halfWidth, 2 * halfWidth);
    }
}

void fillRegion(const Canvas& canvas, const RoadShape& shape, double halfWidth,
                const Colour& colour) {
    roadRegion(canvas.cr(), shape, halfWidth);
    canvas.setColour(colour);
    // Strips, square and cap overlap but all turn the same way, so this rule fills their union.
    // Even-odd would cut holes where they overlap.
    cairo_set_fill_rule(canvas.cr(), CAIRO_FILL_RULE_WINDING);
    cairo_fill(canvas.cr());
}

// An arc-shaped mark on a bend: `radius` +- `half`, from startAngle to endAngle.
void arcMark(cairo_t* cr, Vec corner, double radius, double half, double startAngle,
             double endAngle) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, corner.u, corner.v, radius + half, startAngle, endAngle);
    // Returns along the inner radius in the opposite direction, so the path outlines a band rather
    // than a wedge.
    cairo_arc_negative(cr, corner.u, corner.v, radius - half, endAngle, startAngle);
    cairo_close_path(cr);
}

// Angles, seen from the bend's corner, at which the bend meets its two sides.
std::pair<double, double> bendAngles(const RoadShape& shape) {
    const Vec corner = bendCentre(shape);
    // Midpoints of the two connected sides, seen from the corner.
    const Vec upDownMiddle = {shape.sides[kUp] ? 0.5 : -0.5, 0};
    const Vec sideMiddle = {0, shape.sides[kRight] ? 0.5 : -0.5};
    double firstAngle = std::atan2(upDownMiddle.v - corner.v, upDownMiddle.u - corner.u);
    double secondAngle = std::atan2(sideMiddle.v - corner.v, sideMiddle.u - corner.u);
    if (secondAngle < firstAngle) std::swap(firstAngle, secondAngle);
    // Keeps the quarter turn inside the cell when the angles lie on both sides of the wrap at 180
    // degrees. For up and right they are -90 and 180; the swap turns them into 180 to 270 instead
    // of a sweep of 270 degrees.
    if (secondAngle - firstAngle > M_PI) {
        std::swap(firstAngle, secondAngle);
        secondAngle += 2 * M_PI;
    }
    return {firstAngle, secondAngle};
}

void drawMarks(const Canvas& canvas, const RoadShape& shape, const RoadStyle& style) {
    cairo_t* cr = canvas.cr();
    const double halfWidth = style.halfWidth;
    const bool dashes = style.centre == "dashes";
    // Half length and half width of a dash, then the distance of each double line from the centre
    // line and its half width.
    const double dashHalf = 0.075, markHalf = 0.02, lineOffset = 0.035, lineHalf = 0.011;
    canvas.setColour(style.mark);

    if (isBend(shape)) {
        const Vec corner = bendCentre(shape);
        const auto [startAngle, endAngle] = bendAngles(shape);
        if (dashes) {
            // Arc length divided by radius: 0.075 / 0.5 is 0.15 radians, so dashes on a bend are
            // as long along the centre line as those on a straight.
            const double half = dashHalf / 0.5;
            for (double angle : {startAngle, (startAngle + endAngle) / 2, endAngle})
                arcMark(cr, corner, 0.5, markHalf, angle - half, angle + half);
        } else {
            // The extra 0.05 radians is about 0.025 of a cell at this radius, enough to carry the
            // lines beyond the bleed at both ends.
            arcMark(cr, corner, 0.5 - lineOffset, lineHalf, startAngle - 0.05, endAngle + 0.05);
            arcMark(cr, corner, 0.5 + lineOffset, lineHalf, startAngle - 0.05, endAngle + 0.05);
        }
        cairo_fill(cr);
        return;
    }

    const auto sides = drawnSides(shape);
    const bool junction = shape.sideCount() >= 3;
    for (int side = 0; side < 4; ++side) {
        if (!sides[side]) continue;
        if (junction) {
            // Zebra crossing across the arm, then markings out to the edge.
            const double zebraFrom = halfWidth + 0.03, zebraTo = halfWidth + 0.12;
            cairo_save(cr);
            canvas.setColour({1, 1, 1, 0.95});
            const int stripes = 4;
            const double span = 2 * (halfWidth - 0.05);
            for (int i = 0; i < stripes; ++i) {
                // Each stripe fills the middle half of its slot, which keeps the crossing
                // symmetric. With a half width of 0.25 the span is 0.4 and a slot 0.1, so the
                // first stripe runs from -0.175 to -0.125 and the last from 0.125 to 0.175.
                const double lateral = -halfWidth + 0.05 + span * (i + 0.25) / stripes;
                strip(cr, side, zebraFrom, zebraTo, lateral, lateral + span * 0.5 / stripes);
            }
            cairo_fill(cr);
            cairo_restore(cr);
            if (dashes) {
                // Only the dash at the cell edge fits beyond the crossing; the neighbouring tile
                // draws its other half.
                strip(cr, side, 0.5 - dashHalf, 0.5 + kBleed, -markHalf, markHalf);
            } else {
                strip(cr, side, zebraTo + 0.04, 0.5 + kBleed, lineOffset - lineHalf,
                      lineOffset + lineHalf);
                strip(cr, side, zebraTo + 0.04, 0.5 + kBleed, -lineOffset - lineHalf,
                      -lineOffset + lineHalf);
            }
            continue;
        }
        // On a dead end the lines begin a little way out from the centre, inside the round cap.
        const double start = shape.sideCount() == 1 ? 0.12 : 0.0;
        if (dashes) {
            // Dashes every quarter cell, centred on the cell edge, so that the
            // rhythm carries on across neighbouring tiles.
            for (double dashCentre : {0.5, 0.25, 0.0}) {
                // For a dead end the limit is 0.22, so the dash at the centre is dropped and those
                // at 0.25 and 0.5 remain.
                if (dashCentre < start + 0.1 && shape.sideCount() == 1) continue;
                // Limits each dash to its own arm. The one at 0 runs from 0 to 0.075 and the
                // opposite arm adds the other half; the one at 0.5 runs from 0.425 to 0.515.
                strip(cr, side, std::max(0.0, dashCentre - dashHalf),
                      std::min(0.5 + kBleed, dashCentre + dashHalf), -markHalf, markHalf);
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

void RoadArt::drawTile(const Canvas& canvas, double centreX, double centreY, const RoadKind& kind,
                       const RoadShape& shape) const {
    // Throws std::out_of_range when the kind names a style that is not in the table.
    const RoadStyle& style = tables_.roadStyles.at(kind.style);
    // Drawn before the cell transform is set, since it takes its centre in pixels.
    GroundArt::drawGrass(canvas, centreX, centreY);
    cairo_t* cr = canvas.cr();
    cairo_save(cr);
    const cairo_matrix_t matrix = cellMatrix(centreX, centreY);
    // From here until the restore, paths are in cell units.
    cairo_transform(cr, &matrix);
    cairo_rectangle(cr, -0.5 - kBleed, -0.5 - kBleed, 1 + 2 * kBleed, 1 + 2 * kBleed);
    // Cuts the full circles of a bend down to the cell plus its bleed.
    cairo_clip(cr);
    const double halfWidth = style.halfWidth;
    // Reaches 0.07 beyond the kerb, and only that rim stays visible once the kerb is painted over
    // it.
    if (kind.overlay == "trees") fillRegion(canvas, shape, halfWidth + kKerb + 0.07, kHedge);
    fillRegion(canvas, shape, halfWidth + kKerb, style.kerb);
    fillRegion(canvas, shape, halfWidth, style.asphalt);
    // The second fill covers all but a band 0.02 wide, leaving a line inside each edge of the
    // road. With a half width of 0.3 it lies between 0.235 and 0.255 from the centre line.
    if (style.centre == "double") {
        fillRegion(canvas, shape, halfWidth - 0.045, style.lanes);
        fillRegion(canvas, shape, halfWidth - 0.065, style.asphalt);
    }
    drawMarks(canvas, shape, style);
    cairo_restore(cr);
}

void RoadArt::drawOverlay(const Canvas& canvas, double centreX, double centreY,
                          const RoadKind& kind, const RoadShape& shape) const {
    // Stand sizes are fractions of this width, so 0.36 is a little over a third of it.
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
        // Flowers go on the sides without a road. drawnSides makes a lone road count as up-down,
        // so it gets them left and right.
        for (int side = 0; side < 4; ++side)
            if (!drawnSides(shape)[side])
                stands.push_back({0.36 * direction(side), kind.flower, 0.15});
    }
    // Holds the connected side that buildings and tunnels face. With several, the last in side
    // order wins; with none it stays -1 and nothing is placed.
    int open = -1;
    for (int side = 0; side < 4; ++side)
        if (shape.sides[side]) open = side;
    if ((kind.overlay == "building" || kind.overlay == "tunnel") && open >= 0) {
        const Vec forward = direction(open), sideways = across(open);
        // Starts behind the centre, away from the open side, which leaves room for the road in
        // front. Item x then moves along the front and item y towards the road.
        const Vec base = (kind.overlay == "tunnel" ? -0.2 : -0.27) * forward;
        for (const Placement& item : kind.items)
            stands.push_back({base + item.x * sideways + item.y * forward, item.emoji, item.size});
    }
    // Sorts by height in the picture, so things further up are drawn first and nearer ones cover
    // them.
    std::sort(stands.begin(), stands.end(), [&](const Stand& one, const Stand& other) {
        return cellToPixel(centreX, centreY, one.at.u, one.at.v).y <
               cellToPixel(centreX, centreY, other.at.u, other.at.v).y;
    });
    for (const Stand& stand : stands) {
        const PixelPoint spot = cellToPixel(centreX, centreY, stand.at.u, stand.at.v);
        const double size = stand.size * cellWidth;
        canvas.softShape(
            [&](cairo_t* cr) {
                // Scales a unit circle into a flat ellipse on the ground. The restore removes the
                // scale but keeps the path, which softShape can then paint.
                cairo_save(cr);
                cairo_translate(cr, spot.x, spot.y);
                cairo_scale(cr, size * 0.42, size * 0.16);
                cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
                cairo_restore(cr);
            },
            3, kShadow);
        canvas.emoji(fonts_, stand.emoji, spot.x, spot.y + size * 0.04, size);
    }

    // A tunnel mouth shows where the road enters the hill, when it faces the viewer.
    if (kind.overlay == "tunnel" && (open == kDown || open == kRight)) {
        const Vec forward = direction(open);
        // Just behind the cell centre. Drawn after the stands, so the mouth lies on top of the
        // hill.
        const PixelPoint mouth =
            cellToPixel(centreX, centreY, -0.04 * forward.u, -0.04 * forward.v);
        // The road's half width in pixels plus 15 percent, so the opening is slightly wider than
        // the road's nominal width.
        const double mouthRadius =
            tables_.roadStyles.at(kind.style).halfWidth * kPixelsPerUnit * 1.15;
        cairo_t* cr = canvas.cr();
        cairo_save(cr);
        cairo_translate(cr, mouth.x, mouth.y + 2);
        cairo_move_to(cr, -mouthRadius - 4, 0);
        // With y pointing down, the angles from pi to 2 pi trace the upper half, and closing the
        // path gives a flat base. This half disc is 4 pixels larger than the dark one painted
        // next, which leaves a frame around the opening.
        cairo_arc(cr, 0, 0, mouthRadius + 4, M_PI, 2 * M_PI);
        cairo_close_path(cr);
        canvas.setColour({0.55, 0.52, 0.50, 1});
        cairo_fill(cr);
        cairo_move_to(cr, -mouthRadius, 0);
        cairo_arc(cr, 0, 0, mouthRadius, M_PI, 2 * M_PI);
        cairo_close_path(cr);
        canvas.setColour({0.18, 0.15, 0.20, 1});
        cairo_fill(cr);
        cairo_restore(cr);
    }
}

Image RoadArt::tile(const RoadKind& kind, const RoadShape& shape) const {
    Canvas canvas(kTileSize, kTileSize);
    // The cell centre sits in the middle of the square picture; roadWithOverlay relies on this
    // when it lines a tile up with its overlay.
    drawTile(canvas, kTileSize / 2.0, kTileSize / 2.0, kind, shape);
    return canvas.image();
}

Image RoadArt::overlay(const RoadKind& kind, const RoadShape& shape) const {
    Canvas canvas(kSmallFrame.width, kSmallFrame.height);
    // Uses the frame's own centre point, which need not be the middle of the picture.
    drawOverlay(canvas, kSmallFrame.centreX, kSmallFrame.centreY, kind, shape);
    return canvas.image();
}

}  // namespace assetgen
