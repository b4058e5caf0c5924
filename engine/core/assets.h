#pragma once
// Decoded assets shared by every engine module: pictures (Bitmap, Sprite),
// audio clips and object templates. The resource loader creates and caches
// them; components hold them through shared pointers.

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace engine {

// RGBA pixels, 8 bits per channel, straight alpha, rows from the top.
struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // width * height * 4

    bool empty() const { return width <= 0 || height <= 0; }
    // Alpha at pixel (x, y) counted from the bottom-left corner, 0..1.
    float alphaAt(int x, int yFromBottom) const;
    // Bumped whenever the pixels change so that renderers re-upload them.
    std::uint64_t version = 0;
};

// A picture as the scene uses it: a region of a bitmap with a pivot and a
// pixels-per-unit scale (one world unit = ppu pixels at scale 1).
struct Sprite {
    std::string path;  // resource path, for the dump and for debugging
    std::shared_ptr<Bitmap> bitmap;
    Rect region;             // in image pixels, origin bottom-left
    Vec2 pivot{0.5f, 0.5f};  // in 0..1 of the region
    float pixelsPerUnit = 100;

    Vec2 pixelSize() const { return {region.width, region.height}; }
    // Alpha of the sprite's own pixel at normalised coordinates (0..1, bottom-left origin).
    float alphaAtNormalized(Vec2 uv) const;
};

// Decoded PCM audio: 16-bit signed samples, interleaved channels.
struct AudioClip {
    std::string path;
    int sampleRate = 44100;
    int channels = 2;
    std::vector<std::int16_t> samples;

    double lengthSeconds() const {
        return sampleRate > 0 && channels > 0
                   ? static_cast<double>(samples.size()) / channels / sampleRate
                   : 0.0;
    }
};

// An object template (or a scene): the parsed JSON tree, parsed once.
struct Template {
    std::string path;
    nlohmann::json tree;
};

using SpriteRef = std::shared_ptr<const Sprite>;
using ClipRef = std::shared_ptr<const AudioClip>;
using TemplateRef = std::shared_ptr<const Template>;

}  // namespace engine
