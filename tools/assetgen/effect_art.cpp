/*
 * Paints the effect pictures with cairo, using a fresh canvas per call and handing back the
 * finished image. Spark, smoke, rain, snow and night take their size from the table and place
 * their shapes mostly by fractions of it, so proportions hold when the table changes; firework has
 * a fixed side of 128. The star and circle helpers just add a path to the context, and filling it
 * is left to the caller. Spark and firework build up from back to front: a soft glow, the coloured
 * shape, then a white core.
 */
#include "tools/assetgen/effect_art.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

namespace {

// Walks points * 2 corners that alternate between the outer and inner radius, starting straight up
// because y grows downwards. With 4 points the step is 45 degrees, so the tips land at top, right,
// bottom and left.
void star(cairo_t* cr, double centreX, double centreY, double outer, double inner, int points) {
    for (int i = 0; i < points * 2; ++i) {
        const double radius = i % 2 ? inner : outer;
        const double angle = -M_PI / 2 + i * M_PI / points;
        if (i == 0)
            cairo_move_to(cr, centreX + radius * std::cos(angle),
                          centreY + radius * std::sin(angle));
        else
            cairo_line_to(cr, centreX + radius * std::cos(angle),
                          centreY + radius * std::sin(angle));
    }
    cairo_close_path(cr);
}

void circle(cairo_t* cr, double x, double y, double radius) {
    // Without a new sub-path cairo_arc would draw a line from the current point to the start of
    // the arc, joining the smoke puffs to one another.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x, y, radius, 0, 2 * M_PI);
}

}  // namespace

Image EffectArt::spark(const Colour& colour) const {
    const int size = table_.sparkSize;
    const double middle = size / 2.0;
    Canvas canvas(size, size);
    canvas.softShape([&](cairo_t* shape) { circle(shape, middle, middle, size * 0.28); },
                     size * 0.12, colour.withAlpha(0.7));
    star(canvas.cr(), middle, middle, size * 0.46, size * 0.12, 4);
    canvas.setColour(colour.lighter(0.2));
    cairo_fill(canvas.cr());
    // The fill above cleared the path, so this smaller star is a new shape: white out to 0.26 of
    // the size, with the coloured tips showing beyond it up to 0.46.
    star(canvas.cr(), middle, middle, size * 0.26, size * 0.07, 4);
    canvas.setColour({1, 1, 1, 1});
    cairo_fill(canvas.cr());
    return canvas.image();
}

Image EffectArt::smoke() const {
    const int size = table_.smokeSize;
    Canvas canvas(size, size);
    // Each row is a centre x, centre y and radius as fractions of the size, so the first puff in a
    // 100 pixel picture is centred at (50, 58) with radius 26.
    const double puffs[][3] = {{0.5, 0.58, 0.26}, {0.32, 0.6, 0.19}, {0.68, 0.6, 0.19},
                               {0.42, 0.42, 0.2}, {0.6, 0.4, 0.18},  {0.5, 0.7, 0.18}};
    // The same puffs are laid down twice. This grey pass sits 3 pixels lower, so the near-white
    // pass above it leaves a shaded rim along the bottom.
    canvas.softShape(
        [&](cairo_t* shape) {
            for (const auto& puff : puffs)
                circle(shape, puff[0] * size, puff[1] * size + 3, puff[2] * size);
        },
        size * 0.05, {0.55, 0.58, 0.62, 0.45});
    canvas.softShape(
        [&](cairo_t* shape) {
            for (const auto& puff : puffs)
                circle(shape, puff[0] * size, puff[1] * size, puff[2] * size);
        },
        size * 0.025, {0.97, 0.97, 0.98, 0.95});
    canvas.softShape([&](cairo_t* shape) { circle(shape, 0.42 * size, 0.4 * size, 0.09 * size); },
                     size * 0.04, {1, 1, 1, 0.9});
    return canvas.image();
}

Image EffectArt::rain() const {
    const int width = table_.rainWidth, height = table_.rainHeight;
    Canvas canvas(width, height);
    cairo_t* cr = canvas.cr();
    // A light streak with a darker edge, so drops show over sky and grass
    // alike; both fade in from the tail.
    auto fading = [height](const Colour& colour, double alpha) {
        // The gradient runs from clear at the top to the given alpha at the bottom. The caller
        // owns the returned pattern and has to destroy it.
        cairo_pattern_t* gradient = cairo_pattern_create_linear(0, 0, 0, height);
        cairo_pattern_add_color_stop_rgba(gradient, 0, colour.r, colour.g, colour.b, 0);
        cairo_pattern_add_color_stop_rgba(gradient, 1, colour.r, colour.g, colour.b, alpha);
        return gradient;
    };
    Canvas::roundedRect(cr, width * 0.2, 1, width * 0.6, height - 2, width * 0.3);
    cairo_pattern_t* core = fading(table_.rain, 1.0);
    cairo_set_source(cr, core);
    // Preserving the path lets the edge below stroke the same outline; a plain fill would clear it
    // and leave nothing to stroke.
    cairo_fill_preserve(cr);
    // cairo_set_source took its own reference, so this gives up just the one held here.
    cairo_pattern_destroy(core);
    cairo_pattern_t* edge = fading(table_.rainEdge, 0.9);
    cairo_set_source(cr, edge);
    cairo_set_line_width(cr, std::max(1.0, width * 0.15));
    cairo_stroke(cr);
    cairo_pattern_destroy(edge);
    return canvas.image();
}

Image EffectArt::snow() const {
    const int size = table_.snowSize;
    const double middle = size / 2.0;
    Canvas canvas(size, size);
    canvas.softShape([&](cairo_t* shape) { circle(shape, middle, middle, size * 0.3); },
                     size * 0.12, table_.snow.withAlpha(0.8));
    cairo_t* cr = canvas.cr();
    canvas.setColour(table_.snow);
    // The floor of 1.2 keeps the arms visible in small flakes: a size of 14 would give a width of
    // 1, while 28 gives 2.
    cairo_set_line_width(cr, std::max(1.2, size / 14.0));
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < 6; ++i) {
        const double angle = i * M_PI / 3;
        cairo_move_to(cr, middle, middle);
        cairo_line_to(cr, middle + size * 0.38 * std::cos(angle),
                      middle + size * 0.38 * std::sin(angle));
    }
    cairo_stroke(cr);
    return canvas.image();
}

Image EffectArt::night() const {
    const int size = table_.nightSize;
    Canvas canvas(size, size);
    // The corners lie about 0.707 of the size from the centre, short of the 0.75 end radius, so
    // even they get slightly less than the full outer colour. Both stops have alpha 1, which makes
    // the picture opaque.
    cairo_pattern_t* gradient = cairo_pattern_create_radial(size / 2.0, size / 2.0, size * 0.1,
                                                            size / 2.0, size / 2.0, size * 0.75);
    const Colour inner = table_.night.lighter(0.12), outer = table_.night.darker(0.2);
    cairo_pattern_add_color_stop_rgba(gradient, 0, inner.r, inner.g, inner.b, 1);
    cairo_pattern_add_color_stop_rgba(gradient, 1, outer.r, outer.g, outer.b, 1);
    cairo_set_source(canvas.cr(), gradient);
    cairo_paint(canvas.cr());
    cairo_pattern_destroy(gradient);
    return canvas.image();
}

Image EffectArt::firework(const Firework& burst) const {
    const int size = 128;
    const double middle = size / 2.0;
    Canvas canvas(size, size);
    cairo_t* cr = canvas.cr();
    // The burst needs at least one colour, since colours[0] is read here and the count is a
    // divisor in the loop.
    canvas.softShape([&](cairo_t* shape) { circle(shape, middle, middle, size * 0.2); },
                     size * 0.12, burst.colours[0].withAlpha(0.5));
    const int rays = 16;
    for (int i = 0; i < rays; ++i) {
        // Colours repeat around the rays. Even rays are the long ones, so with two colours the
        // first falls on the long rays and the second on the short ones.
        const Colour& colour = burst.colours[i % burst.colours.size()];
        const double angle = i * 2 * M_PI / rays;
        const double rayFrom = size * 0.12, rayTo = size * (i % 2 ? 0.36 : 0.44);
        cairo_move_to(cr, middle + rayFrom * std::cos(angle), middle + rayFrom * std::sin(angle));
        cairo_line_to(cr, middle + rayTo * std::cos(angle), middle + rayTo * std::sin(angle));
        canvas.setColour(colour);
        cairo_set_line_width(cr, 3);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
        // A dot sits just past the ray's tip. On a long ray its centre is 0.44 * 128 + 4 = 60.32
        // from the middle and its rim 63.82, barely inside the half side of 64, so longer rays or
        // bigger dots would be cut off.
        circle(cr, middle + (rayTo + 4) * std::cos(angle), middle + (rayTo + 4) * std::sin(angle),
               3.5);
        canvas.setColour(colour.lighter(0.4));
        cairo_fill(cr);
    }
    circle(cr, middle, middle, 5);
    canvas.setColour({1, 1, 1, 1});
    cairo_fill(cr);
    return canvas.image();
}

}  // namespace assetgen
