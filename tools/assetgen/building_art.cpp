/*
 * Paints buildings into transparent pictures in layers: the ground first, then an optional vector
 * piece, then the emoji items from back to front, each layer covering the one before. The two
 * public picture methods differ only in the frame and look they hand to draw(), because positions
 * and main sizes are multiplied by frame.cells. The helpers place a piece through groundPoint() or
 * cellMatrix(), build a cairo path and usually paint it with fillStroke(), which leaves the path
 * empty for the next piece. The tables, fonts and the road and water painters are held by
 * reference and must outlive the BuildingArt.
 */
#include "tools/assetgen/building_art.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

namespace {

// The alpha is a shadow's full strength: softShape multiplies it by the blurred mask, so a shadow
// fades from 0.32 to nothing.
const Colour kShadow{0.12, 0.22, 0.08, 0.32};
const Colour kOutline{0.25, 0.22, 0.25, 1};

// Screen point of a footprint coordinate (x across, y front-back).
PixelPoint groundPoint(const StandingFrame& frame, double x, double y) {
    // One unit is half the footprint's width or height, so (1, 0) is the right corner and (0, 1)
    // the front one. With kSmallFrame, (0, 0.25) gives (64, 132 + 0.25 * 32) = (64, 140). Negating
    // kUy makes positive y run down the screen.
    return {frame.centreX + x * kUx * frame.cells, frame.centreY + y * (-kUy) * frame.cells};
}

// Adds the slab's outline, dy pixels below the footprint, to the path without painting it. Cairo
// stores path points already transformed, so restoring the matrix keeps the slanted shape while a
// later stroke gets an even pen width.
void plateOutline(cairo_t* cr, const StandingFrame& frame, double dy) {
    const cairo_matrix_t matrix = cellMatrix(frame.centreX, frame.centreY + dy, frame.cells);
    cairo_save(cr);
    cairo_transform(cr, &matrix);
    Canvas::roundedRect(cr, -0.45, -0.45, 0.9, 0.9, 0.1);
    cairo_restore(cr);
}

// Both radii must be non-zero, because a zero scale puts the cairo context into an error state.
// The new sub-path stops a line running from an earlier point to the start of the arc.
void ellipse(cairo_t* cr, double x, double y, double radiusX, double radiusY) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, radiusX, radiusY);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
}

// The fill keeps the path so that the stroke can reuse it, and the stroke then clears it. Outline
// colour, line width and join stay set on the context, so code that strokes next must set its own.
void fillStroke(const Canvas& canvas, const Colour& fill, double line = 2.0) {
    canvas.setColour(fill);
    cairo_fill_preserve(canvas.cr());
    canvas.setColour(kOutline.withAlpha(0.85));
    cairo_set_line_width(canvas.cr(), line);
    cairo_set_line_join(canvas.cr(), CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(canvas.cr());
}

// A white wind turbine: the electricity of an empty lot.
void drawTurbine(const Canvas& canvas, const StandingFrame& frame, double scale) {
    cairo_t* cr = canvas.cr();
    const PixelPoint base = groundPoint(frame, 0, 0.25);
    const double height = 78 * scale;
    canvas.softShape([&](cairo_t* shape) { ellipse(shape, base.x, base.y, 22 * scale, 7 * scale); },
                     3, kShadow);
    cairo_move_to(cr, base.x - 6 * scale, base.y);
    cairo_line_to(cr, base.x - 2.5 * scale, base.y - height);
    cairo_line_to(cr, base.x + 2.5 * scale, base.y - height);
    cairo_line_to(cr, base.x + 6 * scale, base.y);
    cairo_close_path(cr);
    fillStroke(canvas, {0.97, 0.97, 1, 1}, 1.6 * scale);
    const double hubX = base.x, hubY = base.y - height;
    for (int blade = 0; blade < 3; ++blade) {
        cairo_save(cr);
        cairo_translate(cr, hubX, hubY);
        // Each blade is drawn along +x from the hub and then turned, a third of a circle after the
        // last one.
        cairo_rotate(cr, M_PI / 7 + blade * 2 * M_PI / 3);
        cairo_move_to(cr, 0, -3 * scale);
        cairo_curve_to(cr, 12 * scale, -5 * scale, 32 * scale, -3 * scale, 37 * scale, 0);
        cairo_curve_to(cr, 32 * scale, 3 * scale, 12 * scale, 4 * scale, 0, 3 * scale);
        cairo_close_path(cr);
        fillStroke(canvas, {1, 1, 1, 1}, 1.5 * scale);
        cairo_restore(cr);
    }
    // The hub comes after the blades so that it hides where their roots meet.
    ellipse(cr, hubX, hubY, 5 * scale, 5 * scale);
    fillStroke(canvas, {0.5, 0.8, 1.0, 1}, 1.5 * scale);
    // Green stripe at the blade tips, as on real turbines.
    cairo_move_to(cr, base.x - 5 * scale, base.y - 12 * scale);
    // The stripe crosses the tower 12 * scale above its foot. The tower reaches about 5.5 * scale
    // to each side there, so ends at 5 * scale stay inside it.
    cairo_line_to(cr, base.x + 5 * scale, base.y - 12 * scale);
    canvas.setColour({0.4, 0.75, 0.35, 1});
    cairo_set_line_width(cr, 3 * scale);
    cairo_stroke(cr);
}

// A red phone booth with windows.
void drawBooth(const Canvas& canvas, Fonts& fonts, const StandingFrame& frame, double scale) {
    cairo_t* cr = canvas.cr();
    const PixelPoint base = groundPoint(frame, 0, 0.3);
    const double width = 40 * scale, height = 92 * scale;
    canvas.softShape(
        [&](cairo_t* shape) { ellipse(shape, base.x + 4, base.y, width * 0.75, 9 * scale); }, 4,
        kShadow);
    // Side face for depth.
    cairo_move_to(cr, base.x + width / 2, base.y);
    // The front is painted after this face and covers their shared edge.
    cairo_line_to(cr, base.x + width / 2 + 12 * scale, base.y - 7 * scale);
    cairo_line_to(cr, base.x + width / 2 + 12 * scale, base.y - height - 4 * scale);
    cairo_line_to(cr, base.x + width / 2, base.y - height + 3 * scale);
    cairo_close_path(cr);
    fillStroke(canvas, {0.72, 0.13, 0.14, 1}, 1.6 * scale);
    Canvas::roundedRect(cr, base.x - width / 2, base.y - height, width, height, 8 * scale);
    fillStroke(canvas, {0.90, 0.22, 0.21, 1}, 1.8 * scale);
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 2; ++col) {
            // At scale 1 the front is 40 wide, so the panes are 11 wide and span 6 to 17 and 23 to
            // 34, leaving 6 at both sides and between them. The rows start 22, 40 and 58 below the
            // top.
            Canvas::roundedRect(cr, base.x - width / 2 + 6 * scale + col * (width / 2 - 3 * scale),
                                base.y - height + 22 * scale + row * 18 * scale,
                                width / 2 - 9 * scale, 14 * scale, 2 * scale);
            canvas.setColour({0.80, 0.93, 1.0, 1});
            cairo_fill(cr);
        }
    }
    // The sign's square spans 3 to 19 * scale below the roof, just clear of the first window row
    // at 22 * scale.
    canvas.emoji(fonts, "☎", base.x, base.y - height + 19 * scale, 16 * scale);
}

// A street lamp with a warm glow.
void drawLamp(const Canvas& canvas, const StandingFrame& frame, double scale) {
    cairo_t* cr = canvas.cr();
    const PixelPoint base = groundPoint(frame, -0.35, 0.1);
    const double height = 96 * scale;
    canvas.softShape([&](cairo_t* shape) { ellipse(shape, base.x, base.y, 12 * scale, 4 * scale); },
                     3, kShadow);
    // The glow is painted before the post and bulb so that it stays behind them.
    canvas.softShape(
        [&](cairo_t* shape) { ellipse(shape, base.x, base.y - height, 22 * scale, 22 * scale); },
        10, {1, 0.92, 0.5, 0.7});
    Canvas::roundedRect(cr, base.x - 3 * scale, base.y - height, 6 * scale, height, 3 * scale);
    fillStroke(canvas, {0.25, 0.32, 0.42, 1}, 1.2 * scale);
    // The bulb is centred on the post's top end and hides it; the foot below does the same for the
    // bottom end.
    ellipse(cr, base.x, base.y - height, 10 * scale, 10 * scale);
    fillStroke(canvas, {1, 0.93, 0.55, 1}, 1.6 * scale);
    Canvas::roundedRect(cr, base.x - 7 * scale, base.y - 6 * scale, 14 * scale, 6 * scale,
                        2 * scale);
    fillStroke(canvas, {0.25, 0.32, 0.42, 1}, 1.2 * scale);
}

// An arched bridge across the pond; big bridges get towers and cables.
void drawBridge(const Canvas& canvas, const StandingFrame& frame, bool big) {
    cairo_t* cr = canvas.cr();
    const double scale = frame.cells;
    const PixelPoint left = groundPoint(frame, -0.78, 0.12), right = groundPoint(frame, 0.78, 0.12);
    const double rise = (big ? 10 : 26) * scale, deck = (big ? 10 : 8) * scale;
    const Colour wood = big ? Colour{0.55, 0.62, 0.72, 1} : Colour{0.86, 0.33, 0.27, 1};
    canvas.softShape(
        [&](cairo_t* shape) {
            cairo_move_to(shape, left.x, left.y + 6 * scale);
            cairo_curve_to(shape, left.x + 30 * scale, left.y - rise + 14 * scale,
                           right.x - 30 * scale, right.y - rise + 14 * scale, right.x,
                           right.y + 6 * scale);
            cairo_line_to(shape, right.x, right.y + 12 * scale);
            cairo_line_to(shape, left.x, left.y + 12 * scale);
            cairo_close_path(shape);
        },
        4, kShadow);
    // Starts a new arch from left to right, raised by lift. Both control points sit rise above the
    // ends, so the middle of the curve climbs only three quarters of rise: 19.5 * scale for the
    // small bridge's 26.
    auto curve = [&](double lift) {
        cairo_move_to(cr, left.x, left.y - lift);
        cairo_curve_to(cr, left.x + 30 * scale, left.y - rise - lift, right.x - 30 * scale,
                       right.y - rise - lift, right.x, right.y - lift);
    };
    // Towers and cables come before the deck, which then covers the tower feet.
    if (big) {
        for (double along : {0.28, 0.72}) {
            const double x = left.x + (right.x - left.x) * along;
            const double y = left.y - rise * 0.75;
            Canvas::roundedRect(cr, x - 4 * scale, y - 44 * scale, 8 * scale, 48 * scale,
                                2 * scale);
            fillStroke(canvas, {0.90, 0.36, 0.30, 1}, 1.5 * scale);
        }
        canvas.setColour({0.35, 0.35, 0.42, 1});
        cairo_set_line_width(cr, 1.6 * scale);
        // These fractions and the tower top repeat the values used in the loop above; change them
        // together or the cables miss the towers.
        const double leftTowerX = left.x + (right.x - left.x) * 0.28,
                     rightTowerX = left.x + (right.x - left.x) * 0.72;
        const double towerTopY = left.y - rise * 0.75 - 44 * scale;
        cairo_move_to(cr, left.x, left.y - deck);
        cairo_line_to(cr, leftTowerX, towerTopY);
        // The control points hang 30 * scale below the tower tops, so the cable sags 22.5 * scale
        // in the middle and passes 2.5 * scale above the railing.
        cairo_curve_to(cr, leftTowerX + 15 * scale, towerTopY + 30 * scale,
                       rightTowerX - 15 * scale, towerTopY + 30 * scale, rightTowerX, towerTopY);
        cairo_line_to(cr, right.x, right.y - deck);
        cairo_stroke(cr);
    }
    // The deck is one closed band: the lower arch from left to right, a step up by deck, then the
    // same arch back from right to left.
    curve(0);
    cairo_line_to(cr, right.x, right.y - deck);
    cairo_curve_to(cr, right.x - 30 * scale, right.y - rise - deck, left.x + 30 * scale,
                   left.y - rise - deck, left.x, left.y - deck);
    cairo_close_path(cr);
    fillStroke(canvas, wood, 1.8 * scale);
    // Railing posts along the deck.
    canvas.setColour(wood.darker(0.3));
    cairo_set_line_width(cr, 2 * scale);
    for (int i = 1; i < 8; ++i) {
        const double along = i / 8.0;
        const double x = left.x + (right.x - left.x) * along;
        // 4 * along * (1 - along) * 0.75 is the height of the deck's curve. It fits closely
        // because the control points lie 30 * scale in from the ends, almost a third of the 86.5 *
        // scale span, so x advances nearly evenly along the curve.
        const double y = left.y - deck - rise * 4 * along * (1 - along) * 0.75;
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x, y - 9 * scale);
    }
    cairo_stroke(cr);
    // The handrail runs through the post tops, 9 * scale above the deck, and reuses the colour and
    // line width set for the posts.
    curve(deck + 9 * scale);
    cairo_stroke(cr);
}

// A wooden pier reaching into the pond.
void drawPier(const Canvas& canvas, const StandingFrame& frame) {
    cairo_t* cr = canvas.cr();
    const cairo_matrix_t matrix = cellMatrix(frame.centreX, frame.centreY, frame.cells);
    cairo_save(cr);
    cairo_transform(cr, &matrix);
    // In cell coordinates, so the pier starts on the cell's lower left edge and ends just past its
    // centre. The matrix is undone before painting to keep the outline from being skewed.
    cairo_rectangle(cr, -0.5, -0.14, 0.62, 0.28);
    cairo_restore(cr);
    fillStroke(canvas, {0.78, 0.58, 0.38, 1}, 1.4);
    cairo_save(cr);
    cairo_transform(cr, &matrix);
    // Five joints divide the length of 0.62 into six equal planks.
    for (int i = 1; i < 6; ++i) {
        const double across = -0.5 + i * 0.62 / 6;
        cairo_move_to(cr, across, -0.14);
        cairo_line_to(cr, across, 0.14);
    }
    cairo_restore(cr);
    canvas.setColour({0.55, 0.38, 0.22, 1});
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
}

}  // namespace

void BuildingArt::drawGround(const Canvas& canvas, const StandingFrame& frame,
                             const BuildingKind& kind, const Look& look) const {
    cairo_t* cr = canvas.cr();
    // Water and road replace the slab completely and return early; other ground names fall through
    // to the slab.
    if (look.ground == "water") {
        WaterShape pool;
        pool.name = "单水";
        water_.draw(canvas, frame.centreX, frame.centreY, pool, frame.cells);
        return;
    }
    if (look.ground == "road") {
        const RoadKind* road = tables_.roadKind(kind.kind);
        // With no matching road or shape the ground stays empty, but draw() still adds the art and
        // items.
        if (!road) return;
        const RoadShape* shape = tables_.roadShape(road->deadEndsOnly() ? "下单向路" : "上下路");
        if (!shape) return;
        roads_.drawTile(canvas, frame.centreX, frame.centreY, *road, *shape);
        roads_.drawOverlay(canvas, frame.centreX, frame.centreY, *road, *shape);
        return;
    }
    const double thickness = 5 * frame.cells;
    canvas.softShape([&](cairo_t* shape) { plateOutline(shape, frame, thickness + 2); }, 5,
                     kShadow);
    plateOutline(cr, frame, thickness);
    canvas.setColour(look.plate.darker(0.28));
    cairo_fill(cr);
    // The slab's front faces between the top and the raised copy below it.
    for (double dy = thickness - 1; dy > 0; dy -= 1) {
        // Copies one pixel apart merge into a solid wall: dy runs 4, 3, 2, 1 for one cell and 9
        // down to 1 for two. Going upwards leaves the darker base showing as a thin lower rim.
        plateOutline(cr, frame, dy);
        canvas.setColour(look.plate.darker(0.18));
        cairo_fill(cr);
    }
    plateOutline(cr, frame, 0);
    canvas.setColour(look.plate);
    cairo_fill_preserve(cr);
    canvas.setColour(look.plate.lighter(0.45));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
}

void BuildingArt::drawArt(const Canvas& canvas, const StandingFrame& frame,
                          const std::string& art) const {
    const double scale = frame.cells;
    // An unknown name draws nothing and reports no error.
    if (art == "turbine") drawTurbine(canvas, frame, scale);
    if (art == "booth") drawBooth(canvas, fonts_, frame, scale);
    if (art == "lamp") drawLamp(canvas, frame, scale);
    if (art == "bridge_small") drawBridge(canvas, frame, false);
    if (art == "bridge_big") drawBridge(canvas, frame, true);
    if (art == "pier") drawPier(canvas, frame);
}

void BuildingArt::drawItem(const Canvas& canvas, const StandingFrame& frame,
                           const Placement& item) const {
    const PixelPoint at = groundPoint(frame, item.x, item.y);
    // Item size and lift are fractions of the footprint's width, 110.85 pixels per cell. A size of
    // 0.5 in the small frame is about 55 pixels.
    const double footprint = 2 * kUx * frame.cells;
    const double size = item.size * footprint;
    // Only items standing exactly on the ground cast a shadow.
    if (item.lift == 0) {
        canvas.softShape(
            [&](cairo_t* shape) { ellipse(shape, at.x, at.y, size * 0.45, size * 0.15); },
            3 + 2 * frame.cells, kShadow);
    }
    // The emoji's bottom edge sinks 5% of its size below the ground point, into the shadow
    // ellipse.
    canvas.emoji(fonts_, item.emoji, at.x, at.y + size * 0.05 - item.lift * footprint, size);
}

void BuildingArt::draw(const Canvas& canvas, const StandingFrame& frame, const BuildingKind& kind,
                       const Look& look) const {
    drawGround(canvas, frame, kind, look);
    if (!look.art.empty()) drawArt(canvas, frame, look.art);
    // The look is const, so a copy is sorted. Smaller y is further back and goes first; the stable
    // sort keeps the listed order for equal y, so that order decides which item is on top. The art
    // is already painted, so items cover it whatever their y.
    std::vector<Placement> items = look.items;
    std::stable_sort(items.begin(), items.end(),
                     [](const Placement& one, const Placement& other) { return one.y < other.y; });
    for (const Placement& item : items) drawItem(canvas, frame, item);
}

Image BuildingArt::small(const BuildingKind& kind) const {
    Canvas canvas(kSmallFrame.width, kSmallFrame.height);
    draw(canvas, kSmallFrame, kind, kind.small);
    return canvas.image();
}

Image BuildingArt::big(const BuildingKind& kind) const {
    Canvas canvas(kBigFrame.width, kBigFrame.height);
    // kBigFrame has two cells, which doubles scaled measures: the slab is 10 pixels thick here and
    // 5 in the small picture.
    draw(canvas, kBigFrame, kind, *kind.big);
    return canvas.image();
}

}  // namespace assetgen
