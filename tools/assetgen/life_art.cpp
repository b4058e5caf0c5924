/*
 * Draws animal frames and cars by placing an emoji glyph through a matrix and adding shadow, water
 * or sparkles around it. For animals, poseFor first turns the animation name and frame number into
 * a Pose, and animalFrame then paints from back to front using those numbers. Cars have no pose,
 * just a shear that follows the road. animationJson describes the same frames as data, so its
 * frame names and pivot must agree with the pictures written.
 */
#include "tools/assetgen/life_art.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

namespace assetgen {

namespace {

const Colour kShadow{0.1, 0.2, 0.05, 0.3};

// Adds an ellipse to the path without painting it. The scale is undone before the caller strokes,
// so outlines keep an even width, and the new sub-path prevents a line from an earlier point.
void ellipsePath(cairo_t* cr, double x, double y, double radiusX, double radiusY) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, radiusX, radiusY);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
}

// How one frame moves the animal: lift off the ground, tilt, squash.
struct Pose {
    double lift = 0, tilt = 0, squashX = 1, squashY = 1;
    bool swimming = false;
    int sparkles = 0;
};

// The phase runs through one full turn over the animation, so the frame after the last would equal
// frame 0 and loops close without a jump. anim.frames must not be zero.
Pose poseFor(const AnimalInfo& animal, const AnimationInfo& anim, int frame) {
    const double phase = 2 * M_PI * frame / anim.frames;
    Pose pose;
    if (anim.name == "zou") {
        // The absolute value gives two hops per cycle while the tilt swings once each way: with 8
        // frames, frames 2 and 6 both lift by 4 but tilt by 0.09 and -0.09.
        pose.lift = 4 * std::fabs(std::sin(phase));
        pose.tilt = 0.09 * std::sin(phase);
    } else if (anim.name == "youyong") {
        pose.swimming = true;
        pose.lift = 1.5 * std::sin(phase);
        pose.tilt = 0.05 * std::sin(phase);
    } else if (anim.name == "huanhu") {
        // Half a sine wave makes a single jump: with 8 frames, frame 0 is on the ground and
        // squashed, and frame 4 is at the full height of 18.
        const double progress = double(frame) / anim.frames;
        pose.lift = 18 * std::sin(M_PI * progress);
        if (frame == 0) {
            pose.squashX = 1.08;
            pose.squashY = 0.9;
        }
        pose.sparkles = 3;
    } else {
        // Any other animation name gets the breathing pose, taller while narrower.
        pose.squashY = 1 + 0.035 * std::sin(phase);
        pose.squashX = 1 - 0.02 * std::sin(phase);
    }
    // Flying animals hover 14 pixels higher and pulse in width twice per cycle, on top of the pose
    // chosen above.
    if (animal.flies && !pose.swimming) {
        pose.lift += 14;
        pose.squashX *= 1 + 0.12 * std::sin(phase * 2);
    }
    return pose;
}

}  // namespace

Image LifeArt::animalFrame(const AnimalInfo& animal, const AnimationInfo& anim, int frame) const {
    Canvas canvas(kAnimalSize, kAnimalSize);
    cairo_t* cr = canvas.cr();
    const Pose pose = poseFor(animal, anim, frame);
    const double size = 58 * animal.size;
    const double centreX = kAnimalSize / 2.0, feet = kAnimalFeetY;
    auto glyph = fonts_.emoji(animal.emoji);
    // A missing glyph yields a blank picture and avoids dividing by a zero size below.
    if (glyph->empty()) return canvas.image();
    const Image& glyphPixels = glyph->pixels;
    const double scale = size / std::max(glyphPixels.width(), glyphPixels.height());
    const bool mirror = animal.faces == "left";

    if (!pose.swimming) {
        // The shadow shrinks as the animal rises; at a lift of 20 it is half as wide.
        const double shrink = 1.0 / (1.0 + pose.lift / 20.0);
        canvas.softShape(
            [&](cairo_t* shape) {
                ellipsePath(shape, centreX, feet, size * 0.38 * shrink, size * 0.1 * shrink);
            },
            3, kShadow);
    }
    const double waterline = feet - size * 0.22;
    if (pose.swimming) {
        ellipsePath(cr, centreX, waterline + 2, size * 0.55, size * 0.16);
        canvas.setColour({0.45, 0.78, 1.0, 0.55});
        cairo_fill(cr);
    }

    cairo_save(cr);
    if (pose.swimming) {
        // Clips away what lies below the waterline, so the body seems to sink into the water
        // painted before it.
        cairo_rectangle(cr, 0, 0, kAnimalSize, waterline + 2);
        cairo_clip(cr);
    }
    cairo_matrix_t matrix;
    // Cairo applies the last step first: the glyph's bottom centre moves to the origin, is scaled
    // and mirrored, tilted, then placed at the feet. Tilt and squash therefore pivot on the feet.
    cairo_matrix_init_translate(&matrix, centreX,
                                feet - pose.lift + (pose.swimming ? size * 0.1 : 0));
    cairo_matrix_rotate(&matrix, pose.tilt);
    cairo_matrix_scale(&matrix, (mirror ? -1 : 1) * scale * pose.squashX, scale * pose.squashY);
    cairo_matrix_translate(&matrix, -glyphPixels.width() / 2.0, -glyphPixels.height());
    canvas.paintImage(glyphPixels, matrix);
    cairo_restore(cr);

    if (pose.swimming) {
        // Ripples grow and fade with the frame.
        const double progress = double(frame) / anim.frames;
        // Two rings half a cycle apart: at progress 0.25 they have opacity 0.6 and 0.2. A ring has
        // faded out when it wraps back to the small size.
        for (double ring : {progress, std::fmod(progress + 0.5, 1.0)}) {
            ellipsePath(cr, centreX, waterline + 2, size * (0.45 + 0.25 * ring),
                        size * (0.13 + 0.07 * ring));
            canvas.setColour({1, 1, 1, 0.8 * (1 - ring)});
            cairo_set_line_width(cr, 1.6);
            cairo_stroke(cr);
        }
    }
    for (int i = 0; i < pose.sparkles; ++i) {
        // Three sparkles a third of a turn apart, which together move half a turn over the
        // animation.
        const double angle = 2 * M_PI * (i / 3.0 + frame / double(anim.frames) * 0.5);
        const double reach = size * 0.55;
        canvas.emoji(fonts_, i == 1 ? "💖" : "✨", centreX + reach * std::cos(angle),
                     feet - size * 0.6 - pose.lift + reach * 0.5 * std::sin(angle) + 6, 13);
    }
    return canvas.image();
}

Image LifeArt::car(const CarInfo& car, bool up) const {
    Canvas canvas(kCarSize, kCarSize);
    auto glyph = fonts_.emoji(car.emoji);
    if (glyph->empty()) return canvas.image();
    const Image& glyphPixels = glyph->pixels;
    // The car's middle is the picture's centre, which stands on its lane;
    // seen from the side it is about as tall as its lane's half of a small
    // road is thick on screen.
    const double scale =
        std::min(kCarLength / glyphPixels.width(), kCarHeight / glyphPixels.height());
    const double length = glyphPixels.width() * scale, height = glyphPixels.height() * scale;
    // Slope of 30 degrees, about 0.577. Screen y grows downwards, so the negative value makes the
    // right end rise for the "up" view.
    const double lean = (up ? -1 : 1) * std::tan(M_PI / 6);
    const double centreX = kCarSize / 2.0, centreY = kCarSize / 2.0;
    const double wheels = centreY + height / 2;

    canvas.softShape(
        [&](cairo_t* shape) {
            cairo_save(shape);
            cairo_matrix_t shear;
            cairo_matrix_init(&shear, 1, lean, 0, 1, centreX, wheels - 1);
            cairo_transform(shape, &shear);
            cairo_scale(shape, length * 0.5, 3);
            cairo_arc(shape, 0, 0, 1, 0, 2 * M_PI);
            cairo_restore(shape);
        },
        2, kShadow);
    cairo_matrix_t matrix;
    // The shear moves points vertically in proportion to x, so upright edges stay upright. The
    // shadow uses the same slope to stay parallel to the wheels.
    cairo_matrix_init(&matrix, 1, lean, 0, 1, centreX, wheels);
    // Mirroring happens before the shear, so a left-facing emoji is turned round without reversing
    // the lean.
    cairo_matrix_scale(&matrix, (car.faces == "left" ? -1 : 1) * scale, scale);
    cairo_matrix_translate(&matrix, -glyphPixels.width() / 2.0, -double(glyphPixels.height()));
    canvas.paintImage(glyphPixels, matrix);
    return canvas.image();
}

std::string LifeArt::animationJson(const AnimalInfo& animal,
                                   const std::vector<AnimationInfo>& anims) {
    // The ordered type keeps keys in insertion order, so animations are listed in table order.
    nlohmann::ordered_json doc;
    doc["animal"] = animal.name;
    // Measured from the bottom: 1 - 84 / 96 = 0.125, the same pivot as animalSprite.
    doc["pivot"] = {0.5, 1.0 - kAnimalFeetY / kAnimalSize};
    doc["ppu"] = 64;
    nlohmann::ordered_json list = nlohmann::ordered_json::object();
    for (const AnimationInfo& anim : anims) {
        nlohmann::ordered_json frames = nlohmann::ordered_json::array();
        for (int frame = 0; frame < anim.frames; ++frame)
            frames.push_back("Animals/" + animal.name + "/" + anim.name + "_" +
                             std::to_string(frame));
        list[anim.name] = {{"frames", frames}, {"fps", anim.fps}, {"loop", anim.loop}};
    }
    doc["animations"] = list;
    return doc.dump(2) + "\n";
}

}  // namespace assetgen
