/*
 * Paints buttons, element book pictures and table-driven UI pictures with Cairo, and returns each
 * one as an Image. Every public method makes its own Canvas, paints it from back to front and
 * reads the image out at the end, so a later step covers an earlier one. Table pictures pass
 * through a map from type name to painter, and the painter receives a Sheet with everything it
 * draws with. Most of the button shapes share one helper, which draws shadow, rim, face, shine and
 * emoji. Colour, line width and compositing operator stay set on the Cairo context between steps,
 * so a painter that changes the operator has to put it back before it draws on.
 */
#include "tools/assetgen/ui_art.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>
#include <string_view>

namespace assetgen {

namespace {

const Colour kDropShadow{0.1, 0.15, 0.25, 0.28};
const Colour kWhite{1, 1, 1, 1};

// Only adds to the path; the caller fills or strokes it. The new sub-path stops Cairo from joining
// the current point to the start of the arc with a line, which lets one path hold several circles.
void circle(cairo_t* cr, double x, double y, double radius) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x, y, radius, 0, 2 * M_PI);
}

// The box given is the whole button, rim included: the face takes the top height - rim, and the
// same shape in a darker tone, moved down by rim, shows below it as a lip ending at y + height.
// With a height of 100 the rim is 5 and the face 95 high. The shadow, and the outer half of the
// white outline, fall outside the box, so callers leave a margin.
void drawButton(const Canvas& canvas, Fonts& fonts, double x, double y, double width, double height,
                double radius, const Colour& fill, const std::string& emoji, double emojiSize) {
    cairo_t* cr = canvas.cr();
    const double rim = std::max(3.0, height * 0.05);
    // The shadow sits 2 pixels lower than the lip, so that it shows beneath it. The path must be
    // built on the context handed to the callback.
    canvas.softShape(
        [&](cairo_t* shape) {
            Canvas::roundedRect(shape, x, y + rim + 2, width, height - rim, radius);
        },
        std::max(2.0, height * 0.05), kDropShadow);
    Canvas::roundedRect(cr, x, y + rim, width, height - rim, radius);
    canvas.setColour(fill.darker(0.22));
    cairo_fill(cr);
    Canvas::roundedRect(cr, x, y, width, height - rim, radius);
    canvas.setColour(fill);
    // Keeps the path, so that the white outline follows exactly the edge just filled.
    cairo_fill_preserve(cr);
    canvas.setColour(kWhite);
    cairo_set_line_width(cr, std::max(2.5, height * 0.045));
    cairo_stroke(cr);
    // Shine across the upper part.
    cairo_save(cr);
    // Inset by 12 percent on both sides, which leaves 76 percent of the width. It is painted
    // before the emoji, so the emoji is not veiled by it.
    Canvas::roundedRect(cr, x + width * 0.12, y + height * 0.07, width * 0.76, height * 0.3,
                        radius * 0.6);
    canvas.setColour({1, 1, 1, 0.28});
    cairo_fill(cr);
    cairo_restore(cr);
    // Centred on the face, not on the whole box, so the rim does not pull it down. Callers that
    // place their own text or symbol pass an empty emoji.
    if (!emoji.empty())
        canvas.emoji(fonts, emoji, x + width / 2, y + (height - rim) / 2 + emojiSize / 2,
                     emojiSize);
}

// What a painter of the picture table draws with: the canvas, the fonts,
// the picture's entry, its size and the margin every type keeps.
struct Sheet {
    // The painters unpack these fields by position, so a new or moved field means changing every
    // structured binding below. The references are borrowed and serve only during the call to the
    // painter.
    const Canvas& canvas;
    Fonts& fonts;
    const UiPicture& picture;
    double width, height, margin;
};

// The radius is half of the shorter side inside the margin: a 96 by 96 picture has a margin of
// 7.68, a box of 80.64 and a radius of 40.32. Unequal sides give a pill instead of a disc.
void paintRound(const Sheet& sheet) {
    const auto& [canvas, fonts, picture, width, height, margin] = sheet;
    drawButton(canvas, fonts, margin, margin, width - 2 * margin, height - 2 * margin,
               std::min(width, height) / 2 - margin, picture.colour, picture.emoji,
               std::min(width, height) * 0.46);
}

void paintSquare(const Sheet& sheet) {
    const auto& [canvas, fonts, picture, width, height, margin] = sheet;
    drawButton(canvas, fonts, margin, margin, width - 2 * margin, height - 2 * margin,
               std::min(width, height) * 0.22, picture.colour, picture.emoji,
               std::min(width, height) * 0.52);
}

// The button is drawn without an emoji and the text goes on top, its y 12 percent of the height
// below the middle. An entry without text gives a bare pill.
void paintPill(const Sheet& sheet) {
    const auto& [canvas, fonts, picture, width, height, margin] = sheet;
    drawButton(canvas, fonts, margin, margin, width - 2 * margin, height - 2 * margin,
               (height - 2 * margin) / 2, picture.colour, "", 0);
    if (!picture.text.empty())
        canvas.text(fonts, picture.text, width / 2, height / 2 + height * 0.12, height * 0.36,
                    kWhite, true, picture.colour.darker(0.3), 4);
}

void paintPanel(const Sheet& sheet) {
    const auto& [canvas, fonts, picture, width, height, margin] = sheet;
    cairo_t* cr = canvas.cr();
    const double radius = std::min(width, height) * 0.12;
    // The floor of 4 pixels holds until the shorter side passes about 114; from there on the
    // border grows with the picture.
    const double borderWidth = std::max(4.0, std::min(width, height) * 0.035);
    canvas.softShape(
        [&](cairo_t* shape) {
            Canvas::roundedRect(shape, margin, margin + 4, width - 2 * margin, height - 2 * margin,
                                radius);
        },
        margin * 0.6, kDropShadow);
    Canvas::roundedRect(cr, margin, margin, width - 2 * margin, height - 2 * margin, radius);
    canvas.setColour(picture.colour);
    cairo_fill_preserve(cr);
    canvas.setColour(picture.border);
    cairo_set_line_width(cr, borderWidth);
    cairo_stroke(cr);
}

// A picture frame's opening, edge to edge: "opening" is its rounded face
// under the picture, "window" the overlay on top that paints the corners
// outside the rounding in the card's colour and draws the border, so a
// square thumbnail shows with rounded corners.
void paintFrameOpening(const Sheet& sheet, bool overlay) {
    const auto& [canvas, fonts, picture, width, height, margin] = sheet;
    cairo_t* cr = canvas.cr();
    // Radius and border follow from the size alone and are the same for both variants, so an
    // opening and a window of equal size line up.
    const double radius = std::min(width, height) * 0.12;
    const double borderWidth = std::max(4.0, std::min(width, height) * 0.035);
    if (overlay) {
        canvas.setColour(picture.colour);
        cairo_paint(cr);
        // This operator erases what is already painted wherever the new shape is opaque. Only the
        // alpha of 1 counts in the fill below; its black never shows.
        cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OUT);
        Canvas::roundedRect(cr, borderWidth / 2, borderWidth / 2, width - borderWidth,
                            height - borderWidth, radius);
        canvas.setColour({0, 0, 0, 1});
        cairo_fill(cr);
        // Without this the border stroke would also erase instead of paint.
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    } else {
        Canvas::roundedRect(cr, borderWidth / 2, borderWidth / 2, width - borderWidth,
                            height - borderWidth, radius);
        canvas.setColour(picture.colour);
        cairo_fill(cr);
    }
    // The fill used up the path, so it is built again. A stroke lies half on each side of its
    // path, hence the inset of half a border: at 200 by 200 the border is 7, the path starts at
    // 3.5 and the stroke covers 0 to 7, right up to the edge.
    Canvas::roundedRect(cr, borderWidth / 2, borderWidth / 2, width - borderWidth,
                        height - borderWidth, radius);
    canvas.setColour(picture.border);
    cairo_set_line_width(cr, borderWidth);
    cairo_stroke(cr);
}

// These two wrappers give the shared function the single-argument form that the painter map
// stores.
void paintOpening(const Sheet& sheet) { paintFrameOpening(sheet, false); }
void paintWindow(const Sheet& sheet) { paintFrameOpening(sheet, true); }

void paintRing(const Sheet& sheet) {
    const auto& [canvas, fonts, picture, width, height, margin] = sheet;
    cairo_t* cr = canvas.cr();
    canvas.softShape(
        [&](cairo_t* shape) { circle(shape, width / 2, height / 2, width / 2 - margin); }, margin,
        picture.colour.withAlpha(0.5));
    cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OUT);
    circle(cr, width / 2, height / 2, width / 2 - margin * 2.2);
    canvas.setColour({0, 0, 0, 1});
    cairo_fill(cr);
    // Back to normal painting, or the ring would be erased rather than drawn.
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    circle(cr, width / 2, height / 2, width / 2 - margin * 1.4);
    canvas.setColour(picture.colour);
    cairo_set_line_width(cr, margin * 0.9);
    cairo_stroke(cr);
}

void paintGlow(const Sheet& sheet) {
    const auto& [canvas, fonts, picture, width, height, margin] = sheet;
    canvas.softShape([&](cairo_t* shape) { circle(shape, width / 2, height / 2, width * 0.3); },
                     width * 0.12, picture.colour.withAlpha(0.85));
}

// The body takes 72 percent of the height and the tail reaches down to the margin: at 96 high the
// body ends at 76.8 and the tip lies at 88.32. The shadow is cast by the body only.
void paintBubble(const Sheet& sheet) {
    const auto& [canvas, fonts, picture, width, height, margin] = sheet;
    cairo_t* cr = canvas.cr();
    canvas.softShape(
        [&](cairo_t* shape) {
            Canvas::roundedRect(shape, margin, margin + 3, width - 2 * margin, height * 0.72,
                                height * 0.2);
        },
        margin * 0.6, kDropShadow);
    Canvas::roundedRect(cr, margin, margin, width - 2 * margin, height * 0.72, height * 0.2);
    cairo_move_to(cr, width * 0.3, margin + height * 0.7);
    cairo_line_to(cr, width * 0.22, height - margin);
    cairo_line_to(cr, width * 0.45, margin + height * 0.7);
    cairo_close_path(cr);
    canvas.setColour(picture.colour);
    cairo_fill(cr);
    canvas.text(fonts, picture.text, width / 2, margin + height * 0.5, height * 0.4,
                {0.35, 0.4, 0.5, 1}, true);
}

void paintLogo(const Sheet& sheet) {
    const auto& [canvas, fonts, picture, width, height, margin] = sheet;
    // Starts at 62 percent of the height and shrinks in steps of 2 until the text fits in 90
    // percent of the width. The loop also stops once the size is 10 or less, so a very long text
    // may still be drawn wider than that.
    double size = height * 0.62;
    while (size > 10 && canvas.textWidth(fonts, picture.text, size, true) > width * 0.9) size -= 2;
    const double base = height / 2 + size * 0.36;
    // Three passes over the same text, with outlines that get thinner: the shadow 6 pixels lower,
    // then the wide border, then a fine dark edge that sets the letters off from the border.
    // Another order would hide the finer passes.
    canvas.text(fonts, picture.text, width / 2, base + 6, size, kDropShadow, true, kDropShadow,
                size * 0.22);
    canvas.text(fonts, picture.text, width / 2, base, size, picture.colour, true, picture.border,
                size * 0.2);
    canvas.text(fonts, picture.text, width / 2, base, size, picture.colour, true,
                picture.colour.darker(0.25), size * 0.05);
}

void paintGradient(const Sheet& sheet) {
    const auto& [canvas, fonts, picture, width, height, margin] = sheet;
    cairo_t* cr = canvas.cr();
    // Both ends have x = 0, so the colour changes only from top to bottom. The stops carry no
    // alpha, which makes the picture opaque whatever alpha the table colours have.
    cairo_pattern_t* gradient = cairo_pattern_create_linear(0, 0, 0, height);
    cairo_pattern_add_color_stop_rgb(gradient, 0, picture.colour.r, picture.colour.g,
                                     picture.colour.b);
    cairo_pattern_add_color_stop_rgb(gradient, 1, picture.colour2.r, picture.colour2.g,
                                     picture.colour2.b);
    cairo_set_source(cr, gradient);
    cairo_paint(cr);
    // The context keeps its own reference to the source, so this gives up only the one held here.
    cairo_pattern_destroy(gradient);
}

// Clouds on their own picture, laid out keeping its proportions, so a tall
// screen does not stretch them (the sky behind may stretch).
void paintClouds(const Sheet& sheet) {
    const auto& [canvas, fonts, picture, width, height, margin] = sheet;
    struct Cloud {
        double x, y;    // its middle, as parts of the picture's width and height
        double radius;  // as a part of the picture's width
    };
    // In a picture of 1000 by 500 the first cloud has its middle at (150, 180) with radius 60, a
    // right lobe at (204, 192) with radius 45 and a left lobe at (96, 195) with radius 36.
    const Cloud clouds[] = {{0.15, 0.36, 0.06}, {0.7, 0.24, 0.08}, {0.45, 0.6, 0.05}};
    for (const Cloud& cloud : clouds) {
        const double x = cloud.x * width, y = cloud.y * height, radius = cloud.radius * width;
        // The three circles go into one shape per cloud, so the translucent white is not laid on
        // separately for each circle.
        canvas.softShape(
            [&](cairo_t* shape) {
                circle(shape, x, y, radius);
                circle(shape, x + radius * 0.9, y + radius * 0.2, radius * 0.75);
                circle(shape, x - radius * 0.9, y + radius * 0.25, radius * 0.6);
            },
            8, {1, 1, 1, 0.85});
    }
}

// A round button with a plain white triangle pointing right.
void paintPlay(const Sheet& sheet) {
    const auto& [canvas, fonts, picture, width, height, margin] = sheet;
    cairo_t* cr = canvas.cr();
    const double side = std::min(width, height);
    drawButton(canvas, fonts, margin, margin, width - 2 * margin, height - 2 * margin,
               side / 2 - margin, picture.colour, "", 0);
    // Slightly right of and above the middle of the picture; the face itself sits higher than the
    // whole button because of the rim. With a side of 100 the centre is (55, 48) and the reach 20,
    // so the tip is at x = 78 and the back edge runs from y = 28 to 68 at x = 43.
    const double centreX = width / 2 + side * 0.05, centreY = height / 2 - side * 0.02;
    const double reach = side * 0.2;
    // One outline serves both the shadow, lowered by drop, and the white face, drawn with a drop
    // of 0.
    auto triangle = [&](cairo_t* path, double drop) {
        cairo_move_to(path, centreX + reach * 1.15, centreY + drop);
        cairo_line_to(path, centreX - reach * 0.6, centreY - reach + drop);
        cairo_line_to(path, centreX - reach * 0.6, centreY + reach + drop);
        cairo_close_path(path);
    };
    canvas.softShape([&](cairo_t* shape) { triangle(shape, side * 0.025); }, side * 0.02,
                     picture.colour.darker(0.4).withAlpha(0.6));
    triangle(cr, 0);
    // The stroke in the fill's own white, with round joins, is what rounds the corners of the
    // triangle; it also makes it bigger by 2 percent of the side all round.
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    canvas.setColour(kWhite);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, side * 0.04);
    cairo_stroke(cr);
}

void paintIcon(const Sheet& sheet) {
    const auto& [canvas, fonts, picture, width, height, margin] = sheet;
    canvas.softShape([&](cairo_t* shape) { circle(shape, width / 2, height * 0.55, width * 0.3); },
                     width * 0.08, kDropShadow);
    canvas.emoji(fonts, picture.emoji, width / 2, height - margin,
                 std::min(width, height) - 2 * margin);
}

// The order matters: the plain disc shows wherever a quarter has no colour, the rim and spokes
// cover the seams between the quarters, and the hub comes last, over the point where they meet.
void paintDial(const Sheet& sheet) {
    const auto& [canvas, fonts, picture, width, height, margin] = sheet;
    cairo_t* cr = canvas.cr();
    canvas.softShape(
        [&](cairo_t* shape) { circle(shape, width / 2, height / 2 + 4, width / 2 - margin); },
        margin * 0.6, kDropShadow);
    circle(cr, width / 2, height / 2, width / 2 - margin);
    canvas.setColour(picture.colour);
    cairo_fill(cr);
    // One quarter per weather button, behind it: the buttons sit a quarter
    // turn apart, the first (sun) at the lower left, then counter-clockwise
    // on screen, so the quarter shown in the corner has the colour of the
    // weather shown.
    for (std::size_t quarter = 0; quarter < picture.sectors.size() && quarter < 4; ++quarter) {
        // Gives 135 degrees for the first quarter (lower left), then 45 (lower right), -45 (upper
        // right) and -135 (upper left). Each wedge reaches 45 degrees to either side of its
        // centre.
        const double centre = M_PI * 3 / 4 - quarter * M_PI / 2;  // image angles, y down
        // Starting at the middle makes the arc call add the first straight edge of the wedge;
        // closing the path adds the second.
        cairo_move_to(cr, width / 2, height / 2);
        cairo_arc(cr, width / 2, height / 2, width / 2 - margin, centre - M_PI / 4,
                  centre + M_PI / 4);
        cairo_close_path(cr);
        canvas.setColour(picture.sectors[quarter]);
        cairo_fill(cr);
    }
    circle(cr, width / 2, height / 2, width / 2 - margin);
    canvas.setColour(picture.border);
    cairo_set_line_width(cr, margin * 0.8);
    cairo_stroke(cr);
    for (int spoke = 0; spoke < 4; ++spoke) {
        // Multiples of 90 degrees, exactly where neighbouring wedges meet. All four spokes collect
        // in one path and are stroked together after the loop.
        const double angle = spoke * M_PI / 2;  // between the quarters
        cairo_move_to(cr, width / 2 + (width * 0.12) * std::cos(angle),
                      height / 2 + (height * 0.12) * std::sin(angle));
        cairo_line_to(cr, width / 2 + (width / 2 - margin) * std::cos(angle),
                      height / 2 + (height / 2 - margin) * std::sin(angle));
    }
    canvas.setColour(picture.border);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    circle(cr, width / 2, height / 2, width * 0.12);
    canvas.setColour(kWhite);
    cairo_fill(cr);
}

// Eight dots, the first at the top and the others following clockwise in steps of 45 degrees. The
// opacity drops by 0.11 per dot, from 1 down to 0.23, so the last dot is still faintly visible.
void paintSpinner(const Sheet& sheet) {
    const auto& [canvas, fonts, picture, width, height, margin] = sheet;
    cairo_t* cr = canvas.cr();
    for (int dot = 0; dot < 8; ++dot) {
        const double angle = -M_PI / 2 + dot * M_PI / 4;
        circle(cr, width / 2 + width * 0.34 * std::cos(angle),
               height / 2 + height * 0.34 * std::sin(angle), width * 0.07);
        canvas.setColour(picture.colour.withAlpha(1.0 - dot * 0.11));
        cairo_fill(cr);
    }
}

// The painter of each picture type of ui.json.
const std::map<std::string_view, void (*)(const Sheet&)> kPainters = {
    {"round", paintRound},     {"square", paintSquare},     {"pill", paintPill},
    {"panel", paintPanel},     {"opening", paintOpening},   {"window", paintWindow},
    {"ring", paintRing},       {"glow", paintGlow},         {"bubble", paintBubble},
    {"logo", paintLogo},       {"gradient", paintGradient}, {"clouds", paintClouds},
    {"play", paintPlay},       {"icon", paintIcon},         {"dial", paintDial},
    {"spinner", paintSpinner},
};

}  // namespace

// At size 100 the button has a margin of 10 and a radius of 40. Selecting adds a halo of radius 47
// beneath it, a lighter fill, and a gold ring on top that runs from 39.5 to 44.5 and so covers the
// button's edge.
Image UiArt::elementButton(const ElementInfo& element, int size, bool selected) const {
    Canvas canvas(size, size);
    const double margin = size * 0.1;
    if (selected) {
        // Has to come before the button, which then hides all but the outer part of the halo.
        canvas.softShape(
            [&](cairo_t* shape) { circle(shape, size / 2.0, size / 2.0, size / 2.0 - 3); },
            size * 0.05, {1.0, 0.85, 0.2, 0.95});
    }
    const Colour fill = selected ? element.colour.lighter(0.15) : element.colour;
    drawButton(canvas, fonts_, margin, margin, size - 2 * margin, size - 2 * margin,
               (size - 2 * margin) / 2, fill, element.emoji, size * 0.42);
    if (selected) {
        // Raised by 2 pixels, towards the face, which sits above the middle of the button.
        circle(canvas.cr(), size / 2.0, size / 2.0 - 2, size / 2.0 - margin + 2);
        canvas.setColour({1.0, 0.82, 0.1, 1});
        cairo_set_line_width(canvas.cr(), size * 0.05);
        cairo_stroke(canvas.cr());
    }
    return canvas.image();
}

// Built like an unselected element button, but with a margin of 6 percent instead of 10 and a
// larger emoji, so it fills more of its picture.
Image UiArt::bookIcon(const ElementInfo& element, int size) const {
    Canvas canvas(size, size);
    const double margin = size * 0.06;
    drawButton(canvas, fonts_, margin, margin, size - 2 * margin, size - 2 * margin,
               (size - 2 * margin) / 2, element.colour, element.emoji, size * 0.5);
    return canvas.image();
}

Image UiArt::bookTab(const std::string& label, const ElementInfo& element, int width, int height,
                     bool selected) const {
    Canvas canvas(width, height);
    const double margin = 4;
    const Colour fill = selected ? element.colour : element.light;
    // Drawn without an emoji because the helper would centre it, while a tab has it at the left,
    // beside the label.
    drawButton(canvas, fonts_, margin, margin, width - 2 * margin, height - 2 * margin,
               (height - 2 * margin) * 0.35, fill, "", 0);
    const double emojiSize = height * 0.5;
    // The centre lies half an emoji plus 16 pixels from the left edge: 31 for a tab 60 high, whose
    // emoji is 30.
    canvas.emoji(fonts_, element.emoji, margin + 12 + emojiSize / 2,
                 height / 2.0 + emojiSize / 2 - 2, emojiSize);
    const Colour text = selected ? kWhite : element.colour.darker(0.35);
    // The label's centre moves right by half an emoji to make room for it. An unselected tab has
    // dark text on the light fill and no outline, its outline being fully transparent and 0 wide.
    canvas.text(fonts_, label, width / 2.0 + emojiSize / 2, height / 2.0 + height * 0.14,
                height * 0.36, text, true,
                selected ? element.colour.darker(0.3) : Colour{1, 1, 1, 0}, selected ? 4 : 0);
    return canvas.image();
}

Image UiArt::picture(const UiPicture& entry) const {
    Canvas canvas(entry.width, entry.height);
    // Taken as doubles so that the halves and fractions in the painters are not cut to whole
    // pixels.
    const double width = entry.width, height = entry.height;
    // The margin follows the shorter side: a picture of 200 by 100 gets 8.
    const Sheet sheet{canvas, fonts_, entry, width, height, std::min(width, height) * 0.08};
    // The table reader accepts only the types listed here; a type it lets
    // through without a painter fails the run rather than ship a blank.
    const auto painter = kPainters.find(entry.type);
    // The match is exact, so a different spelling or an empty type ends here too. The message
    // names the picture's path and the type.
    if (painter == kPainters.end())
        throw std::runtime_error(entry.path + ": no painter for the type " + entry.type);
    painter->second(sheet);
    return canvas.image();
}

}  // namespace assetgen
