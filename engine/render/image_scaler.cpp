/*
 * Resizes in two passes, so that the cost per pixel grows with the taps of the two axes added, not
 * multiplied. axisTaps works out once per axis which cells feed each destination pixel;
 * resampleRegion then applies the column taps to the region's rows, giving a float picture of the
 * new width and old height, and the row taps to that picture. Alpha is divided out and mirroring
 * applied only as the bytes are written.
 */
#include "engine/render/image_scaler.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// The source cells that make each destination pixel along one axis, with
// weights summing to 1: the cells under the pixel's footprint when the axis
// shrinks, the two nearest cell centres when it grows. Flat arrays: taps of
// destination d are [first[d], first[d + 1]).
struct AxisTaps {
    // One entry longer than the destination size: the last entry closes the last pixel's range.
    // Indices count from the region's edge, not the bitmap's.
    std::vector<int> first;
    std::vector<int> index;
    std::vector<float> weight;
};

AxisTaps axisTaps(int sourceSize, int destSize) {
    AxisTaps taps;
    taps.first.reserve(destSize + 1);
    const float scale = static_cast<float>(sourceSize) / destSize;
    const auto add = [&](int i, float w) {
        taps.index.push_back(i);
        taps.weight.push_back(w);
    };
    for (int d = 0; d < destSize; ++d) {
        taps.first.push_back(static_cast<int>(taps.index.size()));
        if (scale > 1.0f) {
            // Each cell weighs as much as the footprint covers of it. Shrinking 3 cells to 2 gives
            // a scale of 1.5: pixel 0 covers 0 to 1.5, so cell 0 weighs 1 / 1.5 = 0.667 and cell 1
            // weighs 0.5 / 1.5 = 0.333.
            const float begin = d * scale, end = std::min((d + 1) * scale, float(sourceSize));
            const int firstCell = static_cast<int>(std::floor(begin));
            const int lastCell = std::min(static_cast<int>(std::ceil(end)) - 1, sourceSize - 1);
            for (int i = firstCell; i <= lastCell; ++i) {
                const float w = std::min(end, i + 1.0f) - std::max(begin, float(i));
                if (w > 0) add(i, w / (end - begin));
            }
            continue;
        }
        // Pixel centres are mapped onto cell centres and clamped at the borders. Growing 2 cells
        // to 4, pixel 1 lands on 1.5 * 0.5 - 0.5 = 0.25 and mixes cells 0 and 1 as 0.75 and 0.25;
        // pixel 0 would land on -0.25 and takes cell 0 alone. At equal sizes each pixel has a
        // single tap of weight 1.
        const float centre = std::clamp((d + 0.5f) * scale - 0.5f, 0.0f, float(sourceSize - 1));
        const int i = static_cast<int>(std::floor(centre));
        const float t = centre - i;
        add(i, 1.0f - t);
        if (t > 0) add(std::min(i + 1, sourceSize - 1), t);
    }
    taps.first.push_back(static_cast<int>(taps.index.size()));
    return taps;
}

// Weights are non-negative and sum to 1, so values lie in 0..255 up to
// rounding error.
std::uint8_t toByte(float v) { return static_cast<std::uint8_t>(std::min(v + 0.5f, 255.0f)); }

}  // namespace

std::vector<std::uint8_t> resampleRegion(const Bitmap& source, const PixelRect& region, int width,
                                         int height, Mirror mirror) {
    if (width <= 0 || height <= 0 || region.width <= 0 || region.height <= 0) return {};
    if (region.x < 0 || region.y < 0 || region.x + region.width > source.width ||
        region.y + region.height > source.height)
        return {};
    const AxisTaps columns = axisTaps(region.width, width);
    const AxisTaps rows = axisTaps(region.height, height);

    // Colour is averaged premultiplied by alpha (alpha in 0..255, colour
    // times alpha / 255), first along rows, then along columns.
    std::vector<float> across(static_cast<std::size_t>(width) * region.height * 4);
    for (int y = 0; y < region.height; ++y) {
        // Rows are addressed from source.width alone, so source.pixels must hold width * height *
        // 4 bytes.
        const std::uint8_t* row =
            &source.pixels[(static_cast<std::size_t>(region.y + y) * source.width + region.x) * 4];
        float* out = &across[static_cast<std::size_t>(y) * width * 4];
        for (int x = 0; x < width; ++x, out += 4) {
            float r = 0, g = 0, b = 0, a = 0;
            for (int t = columns.first[x]; t < columns.first[x + 1]; ++t) {
                const std::uint8_t* p = row + columns.index[t] * 4;
                // The sums hold colour times alpha with no division by 255, which cancels out
                // later. Red 200 at alpha 255 averaged evenly with a transparent pixel gives r =
                // 25500 and a = 127.5: red is 200 again, alpha rounds to 128.
                const float wa = columns.weight[t] * p[3];
                r += p[0] * wa;
                g += p[1] * wa;
                b += p[2] * wa;
                a += wa;
            }
            out[0] = r;
            out[1] = g;
            out[2] = b;
            out[3] = a;
        }
    }

    std::vector<std::uint8_t> result(static_cast<std::size_t>(width) * height * 4);
    std::vector<float> line(static_cast<std::size_t>(width) * 4);
    for (int y = 0; y < height; ++y) {
        // The buffer is shared by all result rows and must start each one at zero.
        std::fill(line.begin(), line.end(), 0.0f);
        for (int t = rows.first[y]; t < rows.first[y + 1]; ++t) {
            const float w = rows.weight[t];
            const float* in = &across[static_cast<std::size_t>(rows.index[t]) * width * 4];
            for (std::size_t i = 0; i < line.size(); ++i) line[i] += in[i] * w;
        }
        const int outY = mirror.y ? height - 1 - y : y;
        for (int x = 0; x < width; ++x) {
            const float* p = &line[static_cast<std::size_t>(x) * 4];
            const int outX = mirror.x ? width - 1 - x : x;
            std::uint8_t* out = &result[(static_cast<std::size_t>(outY) * width + outX) * 4];
            // With no alpha there is no colour to recover, and the division below would be by
            // zero.
            if (p[3] <= 0.0f) {
                out[0] = out[1] = out[2] = out[3] = 0;
                continue;
            }
            const float unpremultiply = 1.0f / p[3];
            out[0] = toByte(p[0] * unpremultiply);
            out[1] = toByte(p[1] * unpremultiply);
            out[2] = toByte(p[2] * unpremultiply);
            out[3] = toByte(p[3]);
        }
    }
    return result;
}

}  // namespace engine
