#include "tools/assetgen/life_art.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

namespace assetgen {

namespace {

const Colour kShadow{0.1, 0.2, 0.05, 0.3};

void ellipsePath(cairo_t* cr, double x, double y, double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
}

// How one frame moves the animal: lift off the ground, tilt, squash.
struct Pose {
    double lift = 0, tilt = 0, sx = 1, sy = 1;
    bool swimming = false;
    int sparkles = 0;
};

Pose poseFor(const AnimalInfo& animal, const AnimationInfo& anim, int frame) {
    const double phase = 2 * M_PI * frame / anim.frames;
    Pose p;
    if (anim.name == "zou") {
        p.lift = 4 * std::fabs(std::sin(phase));
        p.tilt = 0.09 * std::sin(phase);
    } else if (anim.name == "youyong") {
        p.swimming = true;
        p.lift = 1.5 * std::sin(phase);
        p.tilt = 0.05 * std::sin(phase);
    } else if (anim.name == "huanhu") {
        const double t = double(frame) / anim.frames;
        p.lift = 18 * std::sin(M_PI * t);
        if (frame == 0) {
            p.sx = 1.08;
            p.sy = 0.9;
        }
        p.sparkles = 3;
    } else {
        p.sy = 1 + 0.035 * std::sin(phase);
        p.sx = 1 - 0.02 * std::sin(phase);
    }
    if (animal.flies && !p.swimming) {
        p.lift += 14;
        p.sx *= 1 + 0.12 * std::sin(phase * 2);
    }
    return p;
}

}  // namespace

Image LifeArt::animalFrame(const AnimalInfo& animal, const AnimationInfo& anim, int frame) const {
    Canvas canvas(kAnimalSize, kAnimalSize);
    cairo_t* cr = canvas.cr();
    const Pose pose = poseFor(animal, anim, frame);
    const double size = 58 * animal.size;
    const double cx = kAnimalSize / 2.0, feet = kAnimalFeetY;
    auto glyph = fonts_.emoji(animal.emoji);
    if (glyph->empty()) return canvas.image();
    const Image& g = glyph->pixels;
    const double s = size / std::max(g.width(), g.height());
    const bool mirror = animal.faces == "left";

    if (!pose.swimming) {
        const double shrink = 1.0 / (1.0 + pose.lift / 20.0);
        canvas.softShape(
            [&](cairo_t* m) {
                ellipsePath(m, cx, feet, size * 0.38 * shrink, size * 0.1 * shrink);
            },
            3, kShadow);
    }
    const double waterline = feet - size * 0.22;
    if (pose.swimming) {
        ellipsePath(cr, cx, waterline + 2, size * 0.55, size * 0.16);
        canvas.setColour({0.45, 0.78, 1.0, 0.55});
        cairo_fill(cr);
    }

    cairo_save(cr);
    if (pose.swimming) {
        cairo_rectangle(cr, 0, 0, kAnimalSize, waterline + 2);
        cairo_clip(cr);
    }
    cairo_matrix_t m;
    cairo_matrix_init_translate(&m, cx, feet - pose.lift + (pose.swimming ? size * 0.1 : 0));
    cairo_matrix_rotate(&m, pose.tilt);
    cairo_matrix_scale(&m, (mirror ? -1 : 1) * s * pose.sx, s * pose.sy);
    cairo_matrix_translate(&m, -g.width() / 2.0, -g.height());
    canvas.paintImage(g, m);
    cairo_restore(cr);

    if (pose.swimming) {
        // Ripples grow and fade with the frame.
        const double t = double(frame) / anim.frames;
        for (double ring : {t, std::fmod(t + 0.5, 1.0)}) {
            ellipsePath(cr, cx, waterline + 2, size * (0.45 + 0.25 * ring),
                        size * (0.13 + 0.07 * ring));
            canvas.setColour({1, 1, 1, 0.8 * (1 - ring)});
            cairo_set_line_width(cr, 1.6);
            cairo_stroke(cr);
        }
    }
    for (int i = 0; i < pose.sparkles; ++i) {
        const double a = 2 * M_PI * (i / 3.0 + frame / double(anim.frames) * 0.5);
        const double r = size * 0.55;
        canvas.emoji(fonts_, i == 1 ? "💖" : "✨", cx + r * std::cos(a),
                     feet - size * 0.6 - pose.lift + r * 0.5 * std::sin(a) + 6, 13);
    }
    return canvas.image();
}

Image LifeArt::car(const CarInfo& car, bool up) const {
    Canvas canvas(kCarSize, kCarSize);
    auto glyph = fonts_.emoji(car.emoji);
    if (glyph->empty()) return canvas.image();
    const Image& g = glyph->pixels;
    // The car's middle is the picture's centre, which stands on its lane;
    // seen from the side it is about as tall as its lane's half of a small
    // road is thick on screen.
    const double s = std::min(kCarLength / g.width(), kCarHeight / g.height());
    const double length = g.width() * s, height = g.height() * s;
    const double lean = (up ? -1 : 1) * std::tan(M_PI / 6);
    const double cx = kCarSize / 2.0, cy = kCarSize / 2.0;
    const double wheels = cy + height / 2;

    canvas.softShape(
        [&](cairo_t* m) {
            cairo_save(m);
            cairo_matrix_t shear;
            cairo_matrix_init(&shear, 1, lean, 0, 1, cx, wheels - 1);
            cairo_transform(m, &shear);
            cairo_scale(m, length * 0.5, 3);
            cairo_arc(m, 0, 0, 1, 0, 2 * M_PI);
            cairo_restore(m);
        },
        2, kShadow);
    cairo_matrix_t m;
    cairo_matrix_init(&m, 1, lean, 0, 1, cx, wheels);
    cairo_matrix_scale(&m, (car.faces == "left" ? -1 : 1) * s, s);
    cairo_matrix_translate(&m, -g.width() / 2.0, -double(g.height()));
    canvas.paintImage(g, m);
    return canvas.image();
}

std::string LifeArt::animationJson(const AnimalInfo& animal,
                                   const std::vector<AnimationInfo>& anims) {
    nlohmann::ordered_json doc;
    doc["animal"] = animal.name;
    doc["pivot"] = {0.5, 1.0 - kAnimalFeetY / kAnimalSize};
    doc["ppu"] = 64;
    nlohmann::ordered_json list = nlohmann::ordered_json::object();
    for (const AnimationInfo& anim : anims) {
        nlohmann::ordered_json frames = nlohmann::ordered_json::array();
        for (int f = 0; f < anim.frames; ++f)
            frames.push_back("Animals/" + animal.name + "/" + anim.name + "_" + std::to_string(f));
        list[anim.name] = {{"frames", frames}, {"fps", anim.fps}, {"loop", anim.loop}};
    }
    doc["animations"] = list;
    return doc.dump(2) + "\n";
}

}  // namespace assetgen
