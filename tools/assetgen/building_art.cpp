#include "tools/assetgen/building_art.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

namespace {

const Colour kShadow{0.12, 0.22, 0.08, 0.32};
const Colour kOutline{0.25, 0.22, 0.25, 1};

// Screen point of a footprint coordinate (x across, y front-back).
PixelPoint groundPoint(const StandingFrame& f, double x, double y) {
    return {f.centreX + x * kUx * f.cells, f.centreY + y * (-kUy) * f.cells};
}

void plateOutline(cairo_t* cr, const StandingFrame& f, double dy) {
    const cairo_matrix_t m = cellMatrix(f.centreX, f.centreY + dy, f.cells);
    cairo_save(cr);
    cairo_transform(cr, &m);
    Canvas::roundedRect(cr, -0.45, -0.45, 0.9, 0.9, 0.1);
    cairo_restore(cr);
}

void ellipse(cairo_t* cr, double x, double y, double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
}

void fillStroke(const Canvas& c, const Colour& fill, double line = 2.0) {
    c.setColour(fill);
    cairo_fill_preserve(c.cr());
    c.setColour(kOutline.withAlpha(0.85));
    cairo_set_line_width(c.cr(), line);
    cairo_set_line_join(c.cr(), CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(c.cr());
}

// A white wind turbine: the electricity of an empty lot.
void drawTurbine(const Canvas& c, const StandingFrame& f, double s) {
    cairo_t* cr = c.cr();
    const PixelPoint base = groundPoint(f, 0, 0.25);
    const double h = 78 * s;
    c.softShape([&](cairo_t* m) { ellipse(m, base.x, base.y, 22 * s, 7 * s); }, 3, kShadow);
    cairo_move_to(cr, base.x - 6 * s, base.y);
    cairo_line_to(cr, base.x - 2.5 * s, base.y - h);
    cairo_line_to(cr, base.x + 2.5 * s, base.y - h);
    cairo_line_to(cr, base.x + 6 * s, base.y);
    cairo_close_path(cr);
    fillStroke(c, {0.97, 0.97, 1, 1}, 1.6 * s);
    const double hx = base.x, hy = base.y - h;
    for (int blade = 0; blade < 3; ++blade) {
        cairo_save(cr);
        cairo_translate(cr, hx, hy);
        cairo_rotate(cr, M_PI / 7 + blade * 2 * M_PI / 3);
        cairo_move_to(cr, 0, -3 * s);
        cairo_curve_to(cr, 12 * s, -5 * s, 32 * s, -3 * s, 37 * s, 0);
        cairo_curve_to(cr, 32 * s, 3 * s, 12 * s, 4 * s, 0, 3 * s);
        cairo_close_path(cr);
        fillStroke(c, {1, 1, 1, 1}, 1.5 * s);
        cairo_restore(cr);
    }
    ellipse(cr, hx, hy, 5 * s, 5 * s);
    fillStroke(c, {0.5, 0.8, 1.0, 1}, 1.5 * s);
    // Green stripe at the blade tips, as on real turbines.
    cairo_move_to(cr, base.x - 5 * s, base.y - 12 * s);
    cairo_line_to(cr, base.x + 5 * s, base.y - 12 * s);
    c.setColour({0.4, 0.75, 0.35, 1});
    cairo_set_line_width(cr, 3 * s);
    cairo_stroke(cr);
}

// A red phone booth with windows.
void drawBooth(const Canvas& c, Fonts& fonts, const StandingFrame& f, double s) {
    cairo_t* cr = c.cr();
    const PixelPoint base = groundPoint(f, 0, 0.3);
    const double w = 40 * s, h = 92 * s;
    c.softShape([&](cairo_t* m) { ellipse(m, base.x + 4, base.y, w * 0.75, 9 * s); }, 4, kShadow);
    // Side face for depth.
    cairo_move_to(cr, base.x + w / 2, base.y);
    cairo_line_to(cr, base.x + w / 2 + 12 * s, base.y - 7 * s);
    cairo_line_to(cr, base.x + w / 2 + 12 * s, base.y - h - 4 * s);
    cairo_line_to(cr, base.x + w / 2, base.y - h + 3 * s);
    cairo_close_path(cr);
    fillStroke(c, {0.72, 0.13, 0.14, 1}, 1.6 * s);
    Canvas::roundedRect(cr, base.x - w / 2, base.y - h, w, h, 8 * s);
    fillStroke(c, {0.90, 0.22, 0.21, 1}, 1.8 * s);
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 2; ++col) {
            Canvas::roundedRect(cr, base.x - w / 2 + 6 * s + col * (w / 2 - 3 * s),
                                base.y - h + 22 * s + row * 18 * s, w / 2 - 9 * s, 14 * s, 2 * s);
            c.setColour({0.80, 0.93, 1.0, 1});
            cairo_fill(cr);
        }
    }
    c.emoji(fonts, "☎", base.x, base.y - h + 19 * s, 16 * s);
}

// A street lamp with a warm glow.
void drawLamp(const Canvas& c, const StandingFrame& f, double s) {
    cairo_t* cr = c.cr();
    const PixelPoint base = groundPoint(f, -0.35, 0.1);
    const double h = 96 * s;
    c.softShape([&](cairo_t* m) { ellipse(m, base.x, base.y, 12 * s, 4 * s); }, 3, kShadow);
    c.softShape([&](cairo_t* m) { ellipse(m, base.x, base.y - h, 22 * s, 22 * s); }, 10,
                {1, 0.92, 0.5, 0.7});
    Canvas::roundedRect(cr, base.x - 3 * s, base.y - h, 6 * s, h, 3 * s);
    fillStroke(c, {0.25, 0.32, 0.42, 1}, 1.2 * s);
    ellipse(cr, base.x, base.y - h, 10 * s, 10 * s);
    fillStroke(c, {1, 0.93, 0.55, 1}, 1.6 * s);
    Canvas::roundedRect(cr, base.x - 7 * s, base.y - 6 * s, 14 * s, 6 * s, 2 * s);
    fillStroke(c, {0.25, 0.32, 0.42, 1}, 1.2 * s);
}

// An arched bridge across the pond; big bridges get towers and cables.
void drawBridge(const Canvas& c, const StandingFrame& f, bool big) {
    cairo_t* cr = c.cr();
    const double s = f.cells;
    const PixelPoint a = groundPoint(f, -0.78, 0.12), b = groundPoint(f, 0.78, 0.12);
    const double rise = (big ? 10 : 26) * s, deck = (big ? 10 : 8) * s;
    const Colour wood = big ? Colour{0.55, 0.62, 0.72, 1} : Colour{0.86, 0.33, 0.27, 1};
    c.softShape(
        [&](cairo_t* m) {
            cairo_move_to(m, a.x, a.y + 6 * s);
            cairo_curve_to(m, a.x + 30 * s, a.y - rise + 14 * s, b.x - 30 * s, b.y - rise + 14 * s,
                           b.x, b.y + 6 * s);
            cairo_line_to(m, b.x, b.y + 12 * s);
            cairo_line_to(m, a.x, a.y + 12 * s);
            cairo_close_path(m);
        },
        4, kShadow);
    auto curve = [&](double lift) {
        cairo_move_to(cr, a.x, a.y - lift);
        cairo_curve_to(cr, a.x + 30 * s, a.y - rise - lift, b.x - 30 * s, b.y - rise - lift, b.x,
                       b.y - lift);
    };
    if (big) {
        for (double t : {0.28, 0.72}) {
            const double x = a.x + (b.x - a.x) * t;
            const double y = a.y - rise * 0.75;
            Canvas::roundedRect(cr, x - 4 * s, y - 44 * s, 8 * s, 48 * s, 2 * s);
            fillStroke(c, {0.90, 0.36, 0.30, 1}, 1.5 * s);
        }
        c.setColour({0.35, 0.35, 0.42, 1});
        cairo_set_line_width(cr, 1.6 * s);
        const double tx1 = a.x + (b.x - a.x) * 0.28, tx2 = a.x + (b.x - a.x) * 0.72;
        const double ty = a.y - rise * 0.75 - 44 * s;
        cairo_move_to(cr, a.x, a.y - deck);
        cairo_line_to(cr, tx1, ty);
        cairo_curve_to(cr, tx1 + 15 * s, ty + 30 * s, tx2 - 15 * s, ty + 30 * s, tx2, ty);
        cairo_line_to(cr, b.x, b.y - deck);
        cairo_stroke(cr);
    }
    curve(0);
    cairo_line_to(cr, b.x, b.y - deck);
    cairo_curve_to(cr, b.x - 30 * s, b.y - rise - deck, a.x + 30 * s, a.y - rise - deck, a.x,
                   a.y - deck);
    cairo_close_path(cr);
    fillStroke(c, wood, 1.8 * s);
    // Railing posts along the deck.
    c.setColour(wood.darker(0.3));
    cairo_set_line_width(cr, 2 * s);
    for (int i = 1; i < 8; ++i) {
        const double t = i / 8.0;
        const double x = a.x + (b.x - a.x) * t;
        const double y = a.y - deck - rise * 4 * t * (1 - t) * 0.75;
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x, y - 9 * s);
    }
    cairo_stroke(cr);
    curve(deck + 9 * s);
    cairo_stroke(cr);
}

// A wooden pier reaching into the pond.
void drawPier(const Canvas& c, const StandingFrame& f) {
    cairo_t* cr = c.cr();
    const cairo_matrix_t m = cellMatrix(f.centreX, f.centreY, f.cells);
    cairo_save(cr);
    cairo_transform(cr, &m);
    cairo_rectangle(cr, -0.5, -0.14, 0.62, 0.28);
    cairo_restore(cr);
    fillStroke(c, {0.78, 0.58, 0.38, 1}, 1.4);
    cairo_save(cr);
    cairo_transform(cr, &m);
    for (int i = 1; i < 6; ++i) {
        const double u = -0.5 + i * 0.62 / 6;
        cairo_move_to(cr, u, -0.14);
        cairo_line_to(cr, u, 0.14);
    }
    cairo_restore(cr);
    c.setColour({0.55, 0.38, 0.22, 1});
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
}

}  // namespace

void BuildingArt::drawGround(const Canvas& canvas, const StandingFrame& f, const BuildingKind& kind,
                             const Look& look) const {
    cairo_t* cr = canvas.cr();
    if (look.ground == "water") {
        WaterShape pool;
        pool.name = "单水";
        water_.draw(canvas, f.centreX, f.centreY, pool, f.cells);
        return;
    }
    if (look.ground == "road") {
        const RoadKind* road = tables_.roadKind(kind.kind);
        if (!road) return;
        const RoadShape* shape = tables_.roadShape(road->deadEndsOnly() ? "下单向路" : "上下路");
        if (!shape) return;
        roads_.drawTile(canvas, f.centreX, f.centreY, *road, *shape);
        roads_.drawOverlay(canvas, f.centreX, f.centreY, *road, *shape);
        return;
    }
    const double t = 5 * f.cells;
    canvas.softShape([&](cairo_t* m) { plateOutline(m, f, t + 2); }, 5, kShadow);
    plateOutline(cr, f, t);
    canvas.setColour(look.plate.darker(0.28));
    cairo_fill(cr);
    // The slab's front faces between the top and the raised copy below it.
    for (double dy = t - 1; dy > 0; dy -= 1) {
        plateOutline(cr, f, dy);
        canvas.setColour(look.plate.darker(0.18));
        cairo_fill(cr);
    }
    plateOutline(cr, f, 0);
    canvas.setColour(look.plate);
    cairo_fill_preserve(cr);
    canvas.setColour(look.plate.lighter(0.45));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
}

void BuildingArt::drawArt(const Canvas& canvas, const StandingFrame& f,
                          const std::string& art) const {
    const double s = f.cells;
    if (art == "turbine") drawTurbine(canvas, f, s);
    if (art == "booth") drawBooth(canvas, fonts_, f, s);
    if (art == "lamp") drawLamp(canvas, f, s);
    if (art == "bridge_small") drawBridge(canvas, f, false);
    if (art == "bridge_big") drawBridge(canvas, f, true);
    if (art == "pier") drawPier(canvas, f);
}

void BuildingArt::drawItem(const Canvas& canvas, const StandingFrame& f,
                           const Placement& item) const {
    const PixelPoint p = groundPoint(f, item.x, item.y);
    const double footprint = 2 * kUx * f.cells;
    const double size = item.size * footprint;
    if (item.lift == 0) {
        canvas.softShape([&](cairo_t* m) { ellipse(m, p.x, p.y, size * 0.45, size * 0.15); },
                         3 + 2 * f.cells, kShadow);
    }
    canvas.emoji(fonts_, item.emoji, p.x, p.y + size * 0.05 - item.lift * footprint, size);
}

void BuildingArt::draw(const Canvas& canvas, const StandingFrame& f, const BuildingKind& kind,
                       const Look& look) const {
    drawGround(canvas, f, kind, look);
    if (!look.art.empty()) drawArt(canvas, f, look.art);
    std::vector<Placement> items = look.items;
    std::stable_sort(items.begin(), items.end(),
                     [](const Placement& a, const Placement& b) { return a.y < b.y; });
    for (const Placement& item : items) drawItem(canvas, f, item);
}

Image BuildingArt::small(const BuildingKind& kind) const {
    Canvas canvas(kSmallFrame.width, kSmallFrame.height);
    draw(canvas, kSmallFrame, kind, kind.small);
    return canvas.image();
}

Image BuildingArt::big(const BuildingKind& kind) const {
    Canvas canvas(kBigFrame.width, kBigFrame.height);
    draw(canvas, kBigFrame, kind, *kind.big);
    return canvas.image();
}

}  // namespace assetgen
