/*
 * Draws user interface pictures with cairo, each on a fresh canvas sized for it and returned as an
 * image. The element buttons, book icons, book tabs and several picture types share one routine
 * for a raised button and add their own glow, ring, label or symbol around it. Other pictures are
 * built straight from paths, soft shapes and text, chosen by the type text of a table row.
 * Painting runs from back to front throughout, so the order of the calls decides what covers what.
 * Sizes are mostly fractions of the picture, with minimum widths for some thin lines.
 */
#include "tools/assetgen/UiArt.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

namespace {

const Colour kDropShadow{0.1, 0.15, 0.25, 0.28};
const Colour kWhite{1, 1, 1, 1};

// The new sub-path keeps cairo from drawing a line from the current point to the start of the arc,
// so several circles can share one path.
void circle(cairo_t* cr, double x, double y, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
}

}  // namespace

void UiArt::button(const Canvas& c, double x, double y, double w, double h, double radius,
                   const Colour& fill, const std::string& emoji, double emojiSize) const {
    cairo_t* cr = c.cr();
    // With h = 100 the rim is 5: the dark base covers y + 5 to y + 100 and the face y to y + 95,
    // which leaves a 5 pixel lip showing below. Small buttons keep at least 3.
    const double rim = std::max(3.0, h * 0.05);
    c.softShape([&](cairo_t* m) { Canvas::roundedRect(m, x, y + rim + 2, w, h - rim, radius); },
                std::max(2.0, h * 0.05), kDropShadow);
    Canvas::roundedRect(cr, x, y + rim, w, h - rim, radius);
    c.setColour(fill.darker(0.22));
    cairo_fill(cr);
    Canvas::roundedRect(cr, x, y, w, h - rim, radius);
    c.setColour(fill);
    // Keeps the path so the white outline can follow the same edge.
    cairo_fill_preserve(cr);
    c.setColour(kWhite);
    cairo_set_line_width(cr, std::max(2.5, h * 0.045));
    cairo_stroke(cr);
    // Shine across the upper part.
    cairo_save(cr);
    Canvas::roundedRect(cr, x + w * 0.12, y + h * 0.07, w * 0.76, h * 0.3, radius * 0.6);
    c.setColour({1, 1, 1, 0.28});
    cairo_fill(cr);
    cairo_restore(cr);
    // Tabs, pills and the play button pass an empty emoji and place their own content. The y
    // handed over lies half an emoji below the middle of the face, which is above the middle of
    // the button because of the rim.
    if (!emoji.empty())
        c.emoji(fonts_, emoji, x + w / 2, y + (h - rim) / 2 + emojiSize / 2, emojiSize);
}

Image UiArt::elementButton(const ElementInfo& e, int size, bool selected) const {
    Canvas c(size, size);
    const double m = size * 0.1;
    // The glow must come before the button, which covers its middle and leaves a halo in the
    // margin.
    if (selected) {
        c.softShape([&](cairo_t* k) { circle(k, size / 2.0, size / 2.0, size / 2.0 - 3); },
                    size * 0.05, {1.0, 0.85, 0.2, 0.95});
    }
    const Colour fill = selected ? e.colour.lighter(0.15) : e.colour;
    button(c, m, m, size - 2 * m, size - 2 * m, (size - 2 * m) / 2, fill, e.emoji, size * 0.42);
    if (selected) {
        // Centred 2 pixels high to follow the face, which the rim lifts. At size 100 the face
        // spans y 10 to 86, so its middle is 48, the same as the ring's; radius 42 then puts the
        // ring just outside the face.
        circle(c.cr(), size / 2.0, size / 2.0 - 2, size / 2.0 - m + 2);
        c.setColour({1.0, 0.82, 0.1, 1});
        cairo_set_line_width(c.cr(), size * 0.05);
        cairo_stroke(c.cr());
    }
    return c.image();
}

Image UiArt::bookIcon(const ElementInfo& e, int size) const {
    Canvas c(size, size);
    // A thinner margin than elementButton has, since no glow or ring needs the room.
    const double m = size * 0.06;
    button(c, m, m, size - 2 * m, size - 2 * m, (size - 2 * m) / 2, e.colour, e.emoji, size * 0.5);
    return c.image();
}

Image UiArt::bookTab(const std::string& label, const ElementInfo& e, int w, int h,
                     bool selected) const {
    Canvas c(w, h);
    const double m = 4;
    const Colour fill = selected ? e.colour : e.light;
    button(c, m, m, w - 2 * m, h - 2 * m, (h - 2 * m) * 0.35, fill, "", 0);
    // At h = 64 the emoji is 32 wide and centred at x = 32, and the label is centred 16 right of
    // the middle to make room for it.
    const double emojiSize = h * 0.5;
    c.emoji(fonts_, e.emoji, m + 12 + emojiSize / 2, h / 2.0 + emojiSize / 2 - 2, emojiSize);
    // The two states swap contrast: white on the full colour with a dark outline, or dark text on
    // the light colour with an outline of zero width.
    const Colour text = selected ? kWhite : e.colour.darker(0.35);
    c.text(fonts_, label, w / 2.0 + emojiSize / 2, h / 2.0 + h * 0.14, h * 0.36, text, true,
           selected ? e.colour.darker(0.3) : Colour{1, 1, 1, 0}, selected ? 4 : 0);
    return c.image();
}

// A type with no branch here gives back a canvas with nothing drawn on it; loadUi refuses such
// names when the table is read.
Image UiArt::picture(const UiPicture& p) const {
    Canvas c(p.width, p.height);
    cairo_t* cr = c.cr();
    const double w = p.width, h = p.height;
    // Taken from the shorter side, so a 100 by 200 picture has a margin of 8 all round.
    const double m = std::min(w, h) * 0.08;
    if (p.type == "round") {
        button(c, m, m, w - 2 * m, h - 2 * m, std::min(w, h) / 2 - m, p.colour, p.emoji,
               std::min(w, h) * 0.46);
    } else if (p.type == "square") {
        button(c, m, m, w - 2 * m, h - 2 * m, std::min(w, h) * 0.22, p.colour, p.emoji,
               std::min(w, h) * 0.52);
    } else if (p.type == "pill") {
        button(c, m, m, w - 2 * m, h - 2 * m, (h - 2 * m) / 2, p.colour, "", 0);
        if (!p.text.empty())
            c.text(fonts_, p.text, w / 2, h / 2 + h * 0.12, h * 0.36, kWhite, true,
                   p.colour.darker(0.3), 4);
    } else if (p.type == "panel") {
        const double r = std::min(w, h) * 0.12, bw = std::max(4.0, std::min(w, h) * 0.035);
        c.softShape([&](cairo_t* k) { Canvas::roundedRect(k, m, m + 4, w - 2 * m, h - 2 * m, r); },
                    m * 0.6, kDropShadow);
        Canvas::roundedRect(cr, m, m, w - 2 * m, h - 2 * m, r);
        c.setColour(p.colour);
        cairo_fill_preserve(cr);
        c.setColour(p.border);
        cairo_set_line_width(cr, bw);
        cairo_stroke(cr);
    } else if (p.type == "opening" || p.type == "window") {
        // A picture frame's opening, edge to edge: "opening" is its rounded
        // face under the picture, "window" the overlay on top that paints the
        // corners outside the rounding in the card's colour and draws the
        // border, so a square thumbnail shows with rounded corners.
        const double r = std::min(w, h) * 0.12, bw = std::max(4.0, std::min(w, h) * 0.035);
        if (p.type == "window") {
            c.setColour(p.colour);
            cairo_paint(cr);
            // This operator erases what is already there by the alpha of the source, so only the 1
            // in the colour below counts. It must be set back to OVER, or the border would erase
            // too.
            cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OUT);
            Canvas::roundedRect(cr, bw / 2, bw / 2, w - bw, h - bw, r);
            c.setColour({0, 0, 0, 1});
            cairo_fill(cr);
            cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        } else {
            Canvas::roundedRect(cr, bw / 2, bw / 2, w - bw, h - bw, r);
            c.setColour(p.colour);
            cairo_fill(cr);
        }
        Canvas::roundedRect(cr, bw / 2, bw / 2, w - bw, h - bw, r);
        c.setColour(p.border);
        cairo_set_line_width(cr, bw);
        cairo_stroke(cr);
    } else if (p.type == "ring") {
        c.softShape([&](cairo_t* k) { circle(k, w / 2, h / 2, w / 2 - m); }, m,
                    p.colour.withAlpha(0.5));
        // Cuts the middle out of the soft disc before the solid ring is drawn. At 100 by 100 the
        // hole has radius 32.4 and the ring covers 35.2 to 42.4, so a little glow stays visible
        // inside it.
        cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OUT);
        circle(cr, w / 2, h / 2, w / 2 - m * 2.2);
        c.setColour({0, 0, 0, 1});
        cairo_fill(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        circle(cr, w / 2, h / 2, w / 2 - m * 1.4);
        c.setColour(p.colour);
        cairo_set_line_width(cr, m * 0.9);
        cairo_stroke(cr);
    } else if (p.type == "glow") {
        c.softShape([&](cairo_t* k) { circle(k, w / 2, h / 2, w * 0.3); }, w * 0.12,
                    p.colour.withAlpha(0.85));
    } else if (p.type == "bubble") {
        c.softShape(
            [&](cairo_t* k) { Canvas::roundedRect(k, m, m + 3, w - 2 * m, h * 0.72, h * 0.2); },
            m * 0.6, kDropShadow);
        Canvas::roundedRect(cr, m, m, w - 2 * m, h * 0.72, h * 0.2);
        // The tail starts slightly above the bottom edge of the body, so the two overlap and no
        // gap shows between them.
        cairo_move_to(cr, w * 0.3, m + h * 0.7);
        cairo_line_to(cr, w * 0.22, h - m);
        cairo_line_to(cr, w * 0.45, m + h * 0.7);
        cairo_close_path(cr);
        c.setColour(p.colour);
        cairo_fill(cr);
        c.text(fonts_, p.text, w / 2, m + h * 0.5, h * 0.4, {0.35, 0.4, 0.5, 1}, true);
    } else if (p.type == "logo") {
        // Starts at 62% of the height and shrinks by 2 until the text fits in 90% of the width. It
        // stops at 10 or just below even if the text is still too wide.
        double size = h * 0.62;
        while (size > 10 && c.textWidth(fonts_, p.text, size, true) > w * 0.9) size -= 2;
        const double base = h / 2 + size * 0.36;
        // Three passes from back to front: a shadow 6 pixels lower, the text with a wide border,
        // then the text again with a thin darker outline.
        c.text(fonts_, p.text, w / 2, base + 6, size, kDropShadow, true, kDropShadow, size * 0.22);
        c.text(fonts_, p.text, w / 2, base, size, p.colour, true, p.border, size * 0.2);
        c.text(fonts_, p.text, w / 2, base, size, p.colour, true, p.colour.darker(0.25),
               size * 0.05);
    } else if (p.type == "gradient") {
        cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
        cairo_pattern_add_color_stop_rgb(g, 0, p.colour.r, p.colour.g, p.colour.b);
        cairo_pattern_add_color_stop_rgb(g, 1, p.colour2.r, p.colour2.g, p.colour2.b);
        cairo_set_source(cr, g);
        cairo_paint(cr);
        // The context holds its own reference to the pattern, so this gives up only the one made
        // here.
        cairo_pattern_destroy(g);
    } else if (p.type == "clouds") {
        // Clouds on their own picture, laid out keeping its proportions, so
        // a tall screen does not stretch them (the sky behind may stretch).
        // Centre x, centre y as parts of the picture, radius as part of its width.
        const double clouds[][3] = {{0.15, 0.36, 0.06}, {0.7, 0.24, 0.08}, {0.45, 0.6, 0.05}};
        for (const auto& cl : clouds) {
            const double x = cl[0] * w, y = cl[1] * h, r = cl[2] * w;
            // The three puffs go into one shape, so their overlaps are not painted twice in the
            // half-clear white. At w = 1000 the first cloud has a middle radius of 60 and side
            // puffs of 45 and 36.
            c.softShape(
                [&](cairo_t* k) {
                    circle(k, x, y, r);
                    circle(k, x + r * 0.9, y + r * 0.2, r * 0.75);
                    circle(k, x - r * 0.9, y + r * 0.25, r * 0.6);
                },
                8, {1, 1, 1, 0.85});
        }
    } else if (p.type == "play") {
        // A round button with a plain white triangle pointing right.
        const double side = std::min(w, h);
        button(c, m, m, w - 2 * m, h - 2 * m, side / 2 - m, p.colour, "", 0);
        const double cx = w / 2 + side * 0.05, cy = h / 2 - side * 0.02, s3 = side * 0.2;
        // Takes the context as an argument because softShape supplies its own for the shadow,
        // while the white triangle goes on the canvas.
        auto triangle = [&](cairo_t* k, double dy) {
            cairo_move_to(k, cx + s3 * 1.15, cy + dy);
            cairo_line_to(k, cx - s3 * 0.6, cy - s3 + dy);
            cairo_line_to(k, cx - s3 * 0.6, cy + s3 + dy);
            cairo_close_path(k);
        };
        c.softShape([&](cairo_t* k) { triangle(k, side * 0.025); }, side * 0.02,
                    p.colour.darker(0.4).withAlpha(0.6));
        triangle(cr, 0);
        // The stroke in the same white rounds off the three points of the triangle.
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        c.setColour(kWhite);
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, side * 0.04);
        cairo_stroke(cr);
    } else if (p.type == "icon") {
        c.softShape([&](cairo_t* k) { circle(k, w / 2, h * 0.55, w * 0.3); }, w * 0.08,
                    kDropShadow);
        c.emoji(fonts_, p.emoji, w / 2, h - m, std::min(w, h) - 2 * m);
    } else if (p.type == "dial") {
        c.softShape([&](cairo_t* k) { circle(k, w / 2, h / 2 + 4, w / 2 - m); }, m * 0.6,
                    kDropShadow);
        circle(cr, w / 2, h / 2, w / 2 - m);
        c.setColour(p.colour);
        cairo_fill(cr);
        // One quarter per weather button, behind it: the buttons sit a
        // quarter turn apart, the first (sun) at the lower left, then
        // counter-clockwise on screen, so the quarter shown in the corner
        // has the colour of the weather shown.
        for (std::size_t i = 0; i < p.sectors.size() && i < 4; ++i) {
            const double centre = M_PI * 3 / 4 - i * M_PI / 2;  // image angles, y down
            cairo_move_to(cr, w / 2, h / 2);
            cairo_arc(cr, w / 2, h / 2, w / 2 - m, centre - M_PI / 4, centre + M_PI / 4);
            cairo_close_path(cr);
            c.setColour(p.sectors[i]);
            cairo_fill(cr);
        }
        circle(cr, w / 2, h / 2, w / 2 - m);
        c.setColour(p.border);
        cairo_set_line_width(cr, m * 0.8);
        cairo_stroke(cr);
        // The four spokes gather in one path and are stroked together below. They start at the
        // hub's edge and lie where the quarters meet, covering the seams.
        for (int i = 0; i < 4; ++i) {
            const double a = i * M_PI / 2;  // between the quarters
            cairo_move_to(cr, w / 2 + (w * 0.12) * std::cos(a), h / 2 + (h * 0.12) * std::sin(a));
            cairo_line_to(cr, w / 2 + (w / 2 - m) * std::cos(a), h / 2 + (h / 2 - m) * std::sin(a));
        }
        c.setColour(p.border);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        circle(cr, w / 2, h / 2, w * 0.12);
        c.setColour(kWhite);
        cairo_fill(cr);
    } else if (p.type == "spinner") {
        for (int i = 0; i < 8; ++i) {
            // Starts at the top and goes clockwise in steps of 45 degrees, while the alpha falls
            // from 1.0 to 0.23 at the eighth dot.
            const double a = -M_PI / 2 + i * M_PI / 4;
            circle(cr, w / 2 + w * 0.34 * std::cos(a), h / 2 + h * 0.34 * std::sin(a), w * 0.07);
            c.setColour(p.colour.withAlpha(1.0 - i * 0.11));
            cairo_fill(cr);
        }
    }
    return c.image();
}

}  // namespace assetgen
