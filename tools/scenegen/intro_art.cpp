/*
 * Draws the logo frame by frame in memory and returns the PNG files and one anim.json for each
 * armature as path and bytes; writing them out is left to the caller. introLogo goes through a
 * table that gives each armature a picture size, a frame count and a draw function. Each frame
 * gets a new canvas, so a draw function works out the whole picture from the frame number alone
 * and keeps nothing between calls. The ball and emblem helpers are shared, and the end of one
 * animation is lined up with the start of the next.
 */
#include "tools/scenegen/intro_art.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <nlohmann/json.hpp>

#include "tools/assetgen/canvas.h"
#include "tools/assetgen/colour.h"

namespace scenegen {

namespace {

// Written into every anim.json, so the frame counts in introLogo set the playing time: 18 frames
// last 1.5 seconds.
constexpr double kFps = 12;
const assetgen::Colour kRed{1.0, 0.42, 0.42}, kYellow{1.0, 0.85, 0.24}, kGreen{0.42, 0.80, 0.47},
    kBlue{0.30, 0.59, 1.0}, kInk{0.20, 0.24, 0.33}, kWhite{1, 1, 1};
// drawBall paints one quarter with each entry and drawEmblem picks petals with % 4, so both rely
// on exactly four colours here.
const assetgen::Colour kSegments[] = {kRed, kYellow, kGreen, kBlue};

// Lets a frame function write a stage as (progress - start) / length: the result stays 0 before
// the stage and 1 after it.
double clamp01(double value) { return std::clamp(value, 0.0, 1.0); }
// Does not clamp, and past 1 the curve turns back down, so callers clamp first. Halfway in, it has
// already covered 0.75.
double easeOut(double progress) { return 1 - (1 - progress) * (1 - progress); }
// Overshoots a little before settling on 1.
double easeBack(double progress) {
    // With 1.7 the curve peaks at about 1.10 near progress 0.58, so callers must cope with values
    // above 1.
    const double overshoot = 1.7;
    const double shifted = clamp01(progress) - 1;
    return 1 + (overshoot + 1) * shifted * shifted * shifted + overshoot * shifted * shifted;
}

void setColour(cairo_t* cr, const assetgen::Colour& colour) {
    cairo_set_source_rgba(cr, colour.r, colour.g, colour.b, colour.a);
}

// A beach ball of `radius`, squashed by (squashX, squashY), its stripes
// turned by `spin`.
void drawBall(const assetgen::Canvas& canvas, double centreX, double centreY, double radius,
              double squashX, double squashY, double spin) {
    cairo_t* cr = canvas.cr();
    cairo_save(cr);
    cairo_translate(cr, centreX, centreY);
    cairo_scale(cr, squashX, squashY);
    for (int segment = 0; segment < 4; ++segment) {
        const double start = spin + segment * M_PI / 2;
        // Starting at the centre makes the arc a pie slice; closing the path adds the second
        // straight edge.
        cairo_move_to(cr, 0, 0);
        cairo_arc(cr, 0, 0, radius, start, start + M_PI / 2);
        cairo_close_path(cr);
        setColour(cr, kSegments[segment]);
        cairo_fill(cr);
    }
    // The hub and the shine below ignore `spin`, so only the stripes turn and the light seems to
    // come from a fixed place.
    cairo_arc(cr, 0, 0, radius * 0.22, 0, 2 * M_PI);
    setColour(cr, kWhite);
    cairo_fill(cr);
    // Shine and rim.
    cairo_arc(cr, -radius * 0.35, -radius * 0.38, radius * 0.2, 0, 2 * M_PI);
    setColour(cr, kWhite.withAlpha(0.55));
    cairo_fill(cr);
    cairo_arc(cr, 0, 0, radius, 0, 2 * M_PI);
    cairo_set_line_width(cr, radius * 0.07);
    setColour(cr, kWhite);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void drawShadow(const assetgen::Canvas& canvas, double centreX, double centreY, double width,
                double alpha) {
    canvas.softShape(
        [&](cairo_t* cr) {
            // Restoring the scale does not undo the path: cairo keeps points already transformed,
            // so the unit circle remains an ellipse with `width` as its half width. The callback
            // only builds the path and paints nothing.
            cairo_save(cr);
            cairo_translate(cr, centreX, centreY);
            cairo_scale(cr, width, width * 0.22);
            cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
            cairo_restore(cr);
        },
        8, kInk.withAlpha(alpha));
}

void drawSmile(cairo_t* cr, double centreX, double centreY, double radius, double alpha) {
    setColour(cr, kInk.withAlpha(alpha));
    for (double side : {-1.0, 1.0}) {
        cairo_arc(cr, centreX + side * radius * 0.32, centreY - radius * 0.12, radius * 0.1, 0,
                  2 * M_PI);
        cairo_fill(cr);
    }
    cairo_set_line_width(cr, radius * 0.08);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // Cairo's y axis points down, so the angles from 0.2 to 0.8 pi trace the lower part of the
    // circle, which makes the mouth curve upwards at its ends.
    cairo_arc(cr, centreX, centreY + radius * 0.05, radius * 0.35, M_PI * 0.2, M_PI * 0.8);
    cairo_stroke(cr);
}

void drawSparkle(cairo_t* cr, double centreX, double centreY, double size,
                 const assetgen::Colour& colour) {
    cairo_move_to(cr, centreX, centreY - size);
    for (int point = 1; point <= 8; ++point) {
        const double angle = -M_PI / 2 + point * M_PI / 4;
        // Odd points are pulled in to 0.3 of the size, which gives a star with four long tips;
        // point 8 lands on the starting tip again.
        const double reach = point % 2 ? size * 0.3 : size;
        cairo_line_to(cr, centreX + reach * std::cos(angle), centreY + reach * std::sin(angle));
    }
    cairo_close_path(cr);
    setColour(cr, colour);
    cairo_fill(cr);
}

// The flower emblem: petals of the four colours around a smiling ball.
// `open` unfolds the petals (0..1), `face` fades the smile in.
void drawEmblem(const assetgen::Canvas& canvas, double centreX, double centreY, double scale,
                double open, double face) {
    cairo_t* cr = canvas.cr();
    // At scale 1 this equals the radius in dropFrame, which lets the emblem take over from the
    // resting ball without a jump.
    const double radius = 90 * scale;
    canvas.softShape(
        [&](cairo_t* shape) {
            cairo_arc(shape, centreX, centreY + radius * 0.15, radius * (1 + 0.9 * open), 0,
                      2 * M_PI);
        },
        14 * scale, kInk.withAlpha(0.18 * open));
    for (int petal = 0; petal < 8; ++petal) {
        const double angle = petal * M_PI / 4 - M_PI / 2;
        // Closed petals sit at 0.6 of the radius, hidden under the ball drawn later; fully open
        // ones are centred at 1.5.
        const double reach = radius * (0.6 + 0.9 * open);
        cairo_save(cr);
        cairo_translate(cr, centreX + reach * std::cos(angle), centreY + reach * std::sin(angle));
        cairo_rotate(cr, angle);
        // The floor of 0.01 keeps the matrix invertible. A zero scale would put the cairo context
        // into an error state and stop all further drawing on it.
        cairo_scale(cr, radius * 0.62 * std::max(open, 0.01), radius * 0.42 * std::max(open, 0.01));
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        // Restored before stroking so that the outline is drawn with an unscaled pen and has the
        // same width all round the petal.
        cairo_restore(cr);
        setColour(cr, kSegments[petal % 4].lighter(0.15));
        cairo_fill_preserve(cr);
        setColour(cr, kWhite);
        cairo_set_line_width(cr, 5 * scale);
        cairo_stroke(cr);
    }
    drawBall(canvas, centreX, centreY, radius, 1, 1, 0);
    // The pale disc stops at 0.78 of the radius, so once the face has faded in the stripes still
    // show as a ring around it.
    cairo_arc(cr, centreX, centreY, radius * 0.78, 0, 2 * M_PI);
    setColour(cr, kYellow.lighter(0.55).withAlpha(face));
    cairo_fill(cr);
    drawSmile(cr, centreX, centreY, radius, face);
}

std::vector<std::uint8_t> png(const assetgen::Canvas& canvas) { return canvas.image().encodePng(); }

// `name` and `animation` become parts of the file paths. `draw` gets frames 0 to frames - 1, and
// `frames` must be at least 2 for the functions that divide by frames - 1.
struct Armature {
    std::string name;
    std::string animation;
    int width, height, frames;
    std::function<void(const assetgen::Canvas&, int frame, int frames)> draw;
};

// The ball drops from above the picture, bounces twice and rests.
void dropFrame(const assetgen::Canvas& canvas, int frame, int frames) {
    const double progress = static_cast<double>(frame) / (frames - 1);
    // `ground` is the height of the ball's centre at rest, not of its underside. From `top` the
    // ball's lower edge just touches the upper border of the picture.
    const double ground = 300, radius = 90, top = -radius;
    double y = ground;
    bool contact = false;
    if (progress < 0.4) {
        const double phase = progress / 0.4;
        // Squaring the phase gives steady acceleration: halfway through the fall the ball has
        // covered a quarter of the way and is at -90 + 390 * 0.25 = 7.5.
        y = top + (ground - top) * phase * phase;
        // The contact windows are narrow, so the frame count decides which frames hit one. With 14
        // frames, frame 5 (phase 0.96) is drawn squashed.
        contact = phase > 0.95;
    } else if (progress < 0.72) {
        const double phase = (progress - 0.4) / 0.32;
        // 4 * phase * (1 - phase) is a parabola that is 0 at both ends and 1 in the middle, so
        // this bounce rises 130 pixels and the next one 40.
        y = ground - 130 * 4 * phase * (1 - phase);
        contact = phase < 0.08;
    } else if (progress < 0.92) {
        const double phase = (progress - 0.72) / 0.2;
        y = ground - 40 * 4 * phase * (1 - phase);
        contact = phase < 0.1;
    }
    const double height = clamp01((ground - y) / (ground - top));
    drawShadow(canvas, 256, ground + radius + 8, radius * (1 - 0.5 * height),
               0.25 * (1 - 0.6 * height));
    const double squashX = contact ? 1.18 : 1, squashY = contact ? 0.84 : 1;
    // Lowering the squashed ball by 0.16 of its radius makes up for the 0.84 height, so its
    // underside stays where a round ball's would be.
    drawBall(canvas, 256, y + (contact ? radius * 0.16 : 0), radius, squashX, squashY,
             progress * M_PI * 1.5);
}

void bloomFrame(const assetgen::Canvas& canvas, int frame, int frames) {
    const double progress = static_cast<double>(frame) / (frames - 1);
    const double rise = easeOut(clamp01(progress / 0.4));
    // At progress 0 the position, size and shadow equal the last picture of dropFrame (centre 300,
    // shadow at 398, half width 90); change them together. The rise of 44 ends at 256, the middle
    // of the picture.
    const double centreY = 300 - 44 * rise;
    drawShadow(canvas, 256, 398, 90 * (1 - 0.3 * rise), 0.25 * (1 - rise));
    drawEmblem(canvas, 256, centreY, 1 + 0.12 * rise, easeBack(clamp01((progress - 0.2) / 0.6)),
               clamp01((progress - 0.55) / 0.3));
    if (progress > 0.7) {
        const double grow = clamp01((progress - 0.7) / 0.3);
        drawSparkle(canvas.cr(), 96, 110, 26 * grow, kYellow);
        drawSparkle(canvas.cr(), 420, 150, 20 * grow, kBlue.lighter(0.3));
        drawSparkle(canvas.cr(), 410, 420, 16 * grow, kRed.lighter(0.2));
    }
}

// The ball turns on the spot, an eighth of a turn a frame.
void spinFrame(const assetgen::Canvas& canvas, int frame, int /*frames*/) {
    // The step goes with the 8 frames in introLogo: frame 7 stands at 315 degrees, and one more
    // step would repeat frame 0.
    drawBall(canvas, 128, 128, 100, 1, 1, frame * M_PI / 4);
}

void wordFrame(const assetgen::Canvas& canvas, assetgen::Fonts& fonts, int frame, int frames) {
    const double progress = static_cast<double>(frame) / (frames - 1);
    cairo_t* cr = canvas.cr();
    drawEmblem(canvas, 512, 150, 0.62, 1, 1);
    // The word mark is written in from the left.
    const std::string word = "Tiny Studio";
    const double size = 118;
    const double width = canvas.textWidth(fonts, word, size, true);
    const double reveal = easeOut(clamp01(progress / 0.6));
    cairo_save(cr);
    // The clip window starts 20 pixels left of the measured word and ends 20 pixels right of it,
    // leaving room for the edging. It must be undone before the subtitle, which starts at 0.55,
    // before the word is complete at 0.6.
    cairo_rectangle(cr, 512 - width / 2 - 20, 0, (width + 40) * reveal, 512);
    cairo_clip(cr);
    canvas.text(fonts, word, 512, 380, size, kBlue.darker(0.15), true, kWhite, 14);
    cairo_restore(cr);
    const double subtitle = clamp01((progress - 0.55) / 0.35);
    // Drawn opaque into a group and then faded as one picture, so the edging does not show through
    // the letters while they are half transparent.
    cairo_push_group(cr);
    canvas.text(fonts, "小小工作室", 512, 470, 60, kRed.darker(0.05), true, kWhite, 8);
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, subtitle);
    if (reveal < 1) {
        drawSparkle(cr, 512 - width / 2 + width * reveal, 330, 30, kYellow);
    }
}

}  // namespace

std::vector<WrittenFile> introLogo(assetgen::Fonts& fonts) {
    const std::vector<Armature> armatures = {
        {.name = "mirelqiu",
         .animation = "hd_1",
         .width = 512,
         .height = 512,
         .frames = 14,
         .draw = dropFrame},
        {.name = "mireltu",
         .animation = "hd",
         .width = 512,
         .height = 512,
         .frames = 12,
         .draw = bloomFrame},
        {.name = "zunoword",
         .animation = "hd",
         .width = 1024,
         .height = 512,
         .frames = 18,
         .draw = [&fonts](const assetgen::Canvas& canvas, int frame,
                          int frames) { wordFrame(canvas, fonts, frame, frames); }},
        {.name = "qiu",
         .animation = "hd",
         .width = 256,
         .height = 256,
         .frames = 8,
         .draw = spinFrame},
    };
    std::vector<WrittenFile> files;
    for (const Armature& armature : armatures) {
        nlohmann::ordered_json frames = nlohmann::ordered_json::array();
        for (int frame = 0; frame < armature.frames; ++frame) {
            assetgen::Canvas canvas(armature.width, armature.height);
            armature.draw(canvas, frame, armature.frames);
            // The path has no extension because anim.json lists frames without one, such as
            // Intro/qiu/hd_0; only the picture file gets .png.
            const std::string path =
                "Intro/" + armature.name + "/" + armature.animation + "_" + std::to_string(frame);
            files.push_back({path + ".png", png(canvas)});
            frames.push_back(path);
        }
        // The doubled braces matter: the json library turns a list of pairs that start with a text
        // into an object, while a single {name, value} would become an array. The ordered type
        // keeps the keys in this order.
        nlohmann::ordered_json data = {
            {"fps", kFps},
            {"animations",
             {{armature.animation, {{"frames", frames}, {"fps", kFps}, {"loop", false}}}}}};
        const std::string text = data.dump(2) + "\n";
        files.push_back({"Intro/" + armature.name + "/anim.json", {text.begin(), text.end()}});
    }
    return files;
}

}  // namespace scenegen
