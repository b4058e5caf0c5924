#include "tools/assetgen/effect_art.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

namespace {

void star(cairo_t* cr, double cx, double cy, double outer, double inner, int points) {
    for (int i = 0; i < points * 2; ++i) {
        const double r = i % 2 ? inner : outer;
        const double a = -M_PI / 2 + i * M_PI / points;
        if (i == 0)
            cairo_move_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
        else
            cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
}

void circle(cairo_t* cr, double x, double y, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
}

}  // namespace

Image EffectArt::spark(const Colour& colour) const {
    const int n = table_.sparkSize;
    const double c = n / 2.0;
    Canvas canvas(n, n);
    canvas.softShape([&](cairo_t* m) { circle(m, c, c, n * 0.28); }, n * 0.12,
                     colour.withAlpha(0.7));
    star(canvas.cr(), c, c, n * 0.46, n * 0.12, 4);
    canvas.setColour(colour.lighter(0.2));
    cairo_fill(canvas.cr());
    star(canvas.cr(), c, c, n * 0.26, n * 0.07, 4);
    canvas.setColour({1, 1, 1, 1});
    cairo_fill(canvas.cr());
    return canvas.image();
}

Image EffectArt::smoke() const {
    const int n = table_.smokeSize;
    Canvas canvas(n, n);
    const double puffs[][3] = {{0.5, 0.58, 0.26}, {0.32, 0.6, 0.19}, {0.68, 0.6, 0.19},
                               {0.42, 0.42, 0.2}, {0.6, 0.4, 0.18},  {0.5, 0.7, 0.18}};
    canvas.softShape(
        [&](cairo_t* m) {
            for (const auto& p : puffs) circle(m, p[0] * n, p[1] * n + 3, p[2] * n);
        },
        n * 0.05, {0.55, 0.58, 0.62, 0.45});
    canvas.softShape(
        [&](cairo_t* m) {
            for (const auto& p : puffs) circle(m, p[0] * n, p[1] * n, p[2] * n);
        },
        n * 0.025, {0.97, 0.97, 0.98, 0.95});
    canvas.softShape([&](cairo_t* m) { circle(m, 0.42 * n, 0.4 * n, 0.09 * n); }, n * 0.04,
                     {1, 1, 1, 0.9});
    return canvas.image();
}

Image EffectArt::rain() const {
    const int w = table_.rainWidth, h = table_.rainHeight;
    Canvas canvas(w, h);
    cairo_t* cr = canvas.cr();
    // A light streak with a darker edge, so drops show over sky and grass
    // alike; both fade in from the tail.
    auto fading = [h](const Colour& c, double alpha) {
        cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
        cairo_pattern_add_color_stop_rgba(g, 0, c.r, c.g, c.b, 0);
        cairo_pattern_add_color_stop_rgba(g, 1, c.r, c.g, c.b, alpha);
        return g;
    };
    Canvas::roundedRect(cr, w * 0.2, 1, w * 0.6, h - 2, w * 0.3);
    cairo_pattern_t* core = fading(table_.rain, 1.0);
    cairo_set_source(cr, core);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(core);
    cairo_pattern_t* edge = fading(table_.rainEdge, 0.9);
    cairo_set_source(cr, edge);
    cairo_set_line_width(cr, std::max(1.0, w * 0.15));
    cairo_stroke(cr);
    cairo_pattern_destroy(edge);
    return canvas.image();
}

Image EffectArt::snow() const {
    const int n = table_.snowSize;
    const double c = n / 2.0;
    Canvas canvas(n, n);
    canvas.softShape([&](cairo_t* m) { circle(m, c, c, n * 0.3); }, n * 0.12,
                     table_.snow.withAlpha(0.8));
    cairo_t* cr = canvas.cr();
    canvas.setColour(table_.snow);
    cairo_set_line_width(cr, std::max(1.2, n / 14.0));
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < 6; ++i) {
        const double a = i * M_PI / 3;
        cairo_move_to(cr, c, c);
        cairo_line_to(cr, c + n * 0.38 * std::cos(a), c + n * 0.38 * std::sin(a));
    }
    cairo_stroke(cr);
    return canvas.image();
}

Image EffectArt::night() const {
    const int n = table_.nightSize;
    Canvas canvas(n, n);
    cairo_pattern_t* g =
        cairo_pattern_create_radial(n / 2.0, n / 2.0, n * 0.1, n / 2.0, n / 2.0, n * 0.75);
    const Colour inner = table_.night.lighter(0.12), outer = table_.night.darker(0.2);
    cairo_pattern_add_color_stop_rgba(g, 0, inner.r, inner.g, inner.b, 1);
    cairo_pattern_add_color_stop_rgba(g, 1, outer.r, outer.g, outer.b, 1);
    cairo_set_source(canvas.cr(), g);
    cairo_paint(canvas.cr());
    cairo_pattern_destroy(g);
    return canvas.image();
}

Image EffectArt::firework(const Firework& fw) const {
    const int n = 128;
    const double c = n / 2.0;
    Canvas canvas(n, n);
    cairo_t* cr = canvas.cr();
    canvas.softShape([&](cairo_t* m) { circle(m, c, c, n * 0.2); }, n * 0.12,
                     fw.colours[0].withAlpha(0.5));
    const int rays = 16;
    for (int i = 0; i < rays; ++i) {
        const Colour& colour = fw.colours[i % fw.colours.size()];
        const double a = i * 2 * M_PI / rays;
        const double r0 = n * 0.12, r1 = n * (i % 2 ? 0.36 : 0.44);
        cairo_move_to(cr, c + r0 * std::cos(a), c + r0 * std::sin(a));
        cairo_line_to(cr, c + r1 * std::cos(a), c + r1 * std::sin(a));
        canvas.setColour(colour);
        cairo_set_line_width(cr, 3);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
        circle(cr, c + (r1 + 4) * std::cos(a), c + (r1 + 4) * std::sin(a), 3.5);
        canvas.setColour(colour.lighter(0.4));
        cairo_fill(cr);
    }
    circle(cr, c, c, 5);
    canvas.setColour({1, 1, 1, 1});
    cairo_fill(cr);
    return canvas.image();
}

}  // namespace assetgen
