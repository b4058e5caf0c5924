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

constexpr double kFps = 12;
const assetgen::Colour kRed{1.0, 0.42, 0.42}, kYellow{1.0, 0.85, 0.24}, kGreen{0.42, 0.80, 0.47},
    kBlue{0.30, 0.59, 1.0}, kInk{0.20, 0.24, 0.33}, kWhite{1, 1, 1};
const assetgen::Colour kSegments[] = {kRed, kYellow, kGreen, kBlue};

double clamp01(double t) { return std::clamp(t, 0.0, 1.0); }
double easeOut(double t) { return 1 - (1 - t) * (1 - t); }
// Overshoots a little before settling on 1.
double easeBack(double t) {
    const double c = 1.7;
    t = clamp01(t) - 1;
    return 1 + (c + 1) * t * t * t + c * t * t;
}

void setColour(cairo_t* cr, const assetgen::Colour& c) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

// A beach ball of radius r, squashed by (sx, sy), its stripes turned by spin.
void drawBall(const assetgen::Canvas& canvas, double cx, double cy, double r, double sx, double sy,
              double spin) {
    cairo_t* cr = canvas.cr();
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, sx, sy);
    for (int i = 0; i < 4; ++i) {
        const double a = spin + i * M_PI / 2;
        cairo_move_to(cr, 0, 0);
        cairo_arc(cr, 0, 0, r, a, a + M_PI / 2);
        cairo_close_path(cr);
        setColour(cr, kSegments[i]);
        cairo_fill(cr);
    }
    cairo_arc(cr, 0, 0, r * 0.22, 0, 2 * M_PI);
    setColour(cr, kWhite);
    cairo_fill(cr);
    // Shine and rim.
    cairo_arc(cr, -r * 0.35, -r * 0.38, r * 0.2, 0, 2 * M_PI);
    setColour(cr, kWhite.withAlpha(0.55));
    cairo_fill(cr);
    cairo_arc(cr, 0, 0, r, 0, 2 * M_PI);
    cairo_set_line_width(cr, r * 0.07);
    setColour(cr, kWhite);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void drawShadow(const assetgen::Canvas& canvas, double cx, double cy, double width, double alpha) {
    canvas.softShape(
        [&](cairo_t* cr) {
            cairo_save(cr);
            cairo_translate(cr, cx, cy);
            cairo_scale(cr, width, width * 0.22);
            cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
            cairo_restore(cr);
        },
        8, kInk.withAlpha(alpha));
}

void drawSmile(cairo_t* cr, double cx, double cy, double r, double alpha) {
    setColour(cr, kInk.withAlpha(alpha));
    for (double side : {-1.0, 1.0}) {
        cairo_arc(cr, cx + side * r * 0.32, cy - r * 0.12, r * 0.1, 0, 2 * M_PI);
        cairo_fill(cr);
    }
    cairo_set_line_width(cr, r * 0.08);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_arc(cr, cx, cy + r * 0.05, r * 0.35, M_PI * 0.2, M_PI * 0.8);
    cairo_stroke(cr);
}

void drawSparkle(cairo_t* cr, double cx, double cy, double size, const assetgen::Colour& c) {
    cairo_move_to(cr, cx, cy - size);
    for (int i = 1; i <= 8; ++i) {
        const double a = -M_PI / 2 + i * M_PI / 4;
        const double d = i % 2 ? size * 0.3 : size;
        cairo_line_to(cr, cx + d * std::cos(a), cy + d * std::sin(a));
    }
    cairo_close_path(cr);
    setColour(cr, c);
    cairo_fill(cr);
}

// The flower emblem: petals of the four colours around a smiling ball.
// `open` unfolds the petals (0..1), `face` fades the smile in.
void drawEmblem(const assetgen::Canvas& canvas, double cx, double cy, double scale, double open,
                double face) {
    cairo_t* cr = canvas.cr();
    const double r = 90 * scale;
    canvas.softShape(
        [&](cairo_t* c) { cairo_arc(c, cx, cy + r * 0.15, r * (1 + 0.9 * open), 0, 2 * M_PI); },
        14 * scale, kInk.withAlpha(0.18 * open));
    for (int i = 0; i < 8; ++i) {
        const double a = i * M_PI / 4 - M_PI / 2;
        const double reach = r * (0.6 + 0.9 * open);
        cairo_save(cr);
        cairo_translate(cr, cx + reach * std::cos(a), cy + reach * std::sin(a));
        cairo_rotate(cr, a);
        cairo_scale(cr, r * 0.62 * std::max(open, 0.01), r * 0.42 * std::max(open, 0.01));
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(cr);
        setColour(cr, kSegments[i % 4].lighter(0.15));
        cairo_fill_preserve(cr);
        setColour(cr, kWhite);
        cairo_set_line_width(cr, 5 * scale);
        cairo_stroke(cr);
    }
    drawBall(canvas, cx, cy, r, 1, 1, 0);
    cairo_arc(cr, cx, cy, r * 0.78, 0, 2 * M_PI);
    setColour(cr, kYellow.lighter(0.55).withAlpha(face));
    cairo_fill(cr);
    drawSmile(cr, cx, cy, r, face);
}

std::vector<std::uint8_t> png(const assetgen::Canvas& canvas) { return canvas.image().encodePng(); }

struct Armature {
    std::string name;
    std::string animation;
    int width, height, frames;
    std::function<void(const assetgen::Canvas&, int frame)> draw;
};

// The ball drops from above the picture, bounces twice and rests.
void dropFrame(const assetgen::Canvas& canvas, int frame, int frames) {
    const double t = static_cast<double>(frame) / (frames - 1);
    const double ground = 300, r = 90, top = -r;
    double y = ground;
    bool contact = false;
    if (t < 0.4) {
        const double s = t / 0.4;
        y = top + (ground - top) * s * s;
        contact = s > 0.95;
    } else if (t < 0.72) {
        const double s = (t - 0.4) / 0.32;
        y = ground - 130 * 4 * s * (1 - s);
        contact = s < 0.08;
    } else if (t < 0.92) {
        const double s = (t - 0.72) / 0.2;
        y = ground - 40 * 4 * s * (1 - s);
        contact = s < 0.1;
    }
    const double height = clamp01((ground - y) / (ground - top));
    drawShadow(canvas, 256, ground + r + 8, r * (1 - 0.5 * height), 0.25 * (1 - 0.6 * height));
    const double sx = contact ? 1.18 : 1, sy = contact ? 0.84 : 1;
    drawBall(canvas, 256, y + (contact ? r * 0.16 : 0), r, sx, sy, t * M_PI * 1.5);
}

void bloomFrame(const assetgen::Canvas& canvas, int frame, int frames) {
    const double t = static_cast<double>(frame) / (frames - 1);
    const double rise = easeOut(clamp01(t / 0.4));
    const double cy = 300 - 44 * rise;
    drawShadow(canvas, 256, 398, 90 * (1 - 0.3 * rise), 0.25 * (1 - rise));
    drawEmblem(canvas, 256, cy, 1 + 0.12 * rise, easeBack(clamp01((t - 0.2) / 0.6)),
               clamp01((t - 0.55) / 0.3));
    if (t > 0.7) {
        const double s = clamp01((t - 0.7) / 0.3);
        drawSparkle(canvas.cr(), 96, 110, 26 * s, kYellow);
        drawSparkle(canvas.cr(), 420, 150, 20 * s, kBlue.lighter(0.3));
        drawSparkle(canvas.cr(), 410, 420, 16 * s, kRed.lighter(0.2));
    }
}

void wordFrame(const assetgen::Canvas& canvas, assetgen::Fonts& fonts, int frame, int frames) {
    const double t = static_cast<double>(frame) / (frames - 1);
    cairo_t* cr = canvas.cr();
    drawEmblem(canvas, 512, 150, 0.62, 1, 1);
    // The word mark is written in from the left.
    const std::string word = "Tiny Studio";
    const double size = 118;
    const double width = canvas.textWidth(fonts, word, size, true);
    const double reveal = easeOut(clamp01(t / 0.6));
    cairo_save(cr);
    cairo_rectangle(cr, 512 - width / 2 - 20, 0, (width + 40) * reveal, 512);
    cairo_clip(cr);
    canvas.text(fonts, word, 512, 380, size, kBlue.darker(0.15), true, kWhite, 14);
    cairo_restore(cr);
    const double subtitle = clamp01((t - 0.55) / 0.35);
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
        {"mirelqiu", "hd_1", 512, 512, 14,
         [](const assetgen::Canvas& c, int f) { dropFrame(c, f, 14); }},
        {"mireltu", "hd", 512, 512, 12,
         [](const assetgen::Canvas& c, int f) { bloomFrame(c, f, 12); }},
        {"zunoword", "hd", 1024, 512, 18,
         [&fonts](const assetgen::Canvas& c, int f) { wordFrame(c, fonts, f, 18); }},
        {"qiu", "hd", 256, 256, 8,
         [](const assetgen::Canvas& c, int f) { drawBall(c, 128, 128, 100, 1, 1, f * M_PI / 4); }},
    };
    std::vector<WrittenFile> files;
    for (const Armature& a : armatures) {
        nlohmann::ordered_json frames = nlohmann::ordered_json::array();
        for (int f = 0; f < a.frames; ++f) {
            assetgen::Canvas canvas(a.width, a.height);
            a.draw(canvas, f);
            const std::string path =
                "Intro/" + a.name + "/" + a.animation + "_" + std::to_string(f);
            files.push_back({path + ".png", png(canvas)});
            frames.push_back(path);
        }
        nlohmann::ordered_json data = {
            {"fps", kFps},
            {"animations", {{a.animation, {{"frames", frames}, {"fps", kFps}, {"loop", false}}}}}};
        const std::string text = data.dump(2) + "\n";
        files.push_back({"Intro/" + a.name + "/anim.json", {text.begin(), text.end()}});
    }
    return files;
}

}  // namespace scenegen
