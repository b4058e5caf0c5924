#include "engine/render/image_scaler.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {

namespace {

struct Tap {
    int index;
    float weight;
};

// The source cells that make one destination pixel along an axis, with their
// weights (summing to 1): the cells under the pixel's footprint when the axis
// shrinks, the two nearest cell centres when it grows.
using AxisTaps = std::vector<std::vector<Tap>>;

AxisTaps axisTaps(int sourceSize, int destSize) {
    AxisTaps taps(destSize);
    const float scale = static_cast<float>(sourceSize) / destSize;
    for (int d = 0; d < destSize; ++d) {
        auto& list = taps[d];
        if (scale > 1.0f) {
            const float begin = d * scale, end = std::min((d + 1) * scale, float(sourceSize));
            const int first = static_cast<int>(std::floor(begin));
            const int last = std::min(static_cast<int>(std::ceil(end)) - 1, sourceSize - 1);
            for (int i = first; i <= last; ++i) {
                const float w = std::min(end, i + 1.0f) - std::max(begin, float(i));
                if (w > 0) list.push_back({i, w / (end - begin)});
            }
            continue;
        }
        const float centre = std::clamp((d + 0.5f) * scale - 0.5f, 0.0f, float(sourceSize - 1));
        const int index = static_cast<int>(std::floor(centre));
        const float t = centre - index;
        list.push_back({index, 1.0f - t});
        if (t > 0) list.push_back({std::min(index + 1, sourceSize - 1), t});
    }
    return taps;
}

void storeStraight(std::uint8_t* out, const std::array<float, 4>& premultiplied) {
    const float alpha = premultiplied[3];
    if (alpha <= 0.0f) {
        out[0] = out[1] = out[2] = out[3] = 0;
        return;
    }
    for (int c = 0; c < 3; ++c) {
        out[c] =
            static_cast<std::uint8_t>(std::clamp(std::lround(premultiplied[c] / alpha), 0L, 255L));
    }
    out[3] = static_cast<std::uint8_t>(std::clamp(std::lround(alpha), 0L, 255L));
}

}  // namespace

std::vector<std::uint8_t> resampleRegion(const Bitmap& source, const PixelRect& region, int width,
                                         int height, Mirror mirror) {
    if (width <= 0 || height <= 0 || region.width <= 0 || region.height <= 0) return {};
    if (region.x < 0 || region.y < 0 || region.x + region.width > source.width ||
        region.y + region.height > source.height)
        return {};
    const AxisTaps columns = axisTaps(region.width, width);
    const AxisTaps rows = axisTaps(region.height, height);
    std::vector<std::uint8_t> out(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Colour is averaged premultiplied by alpha; alpha itself in 0..255.
            std::array<float, 4> sum{0, 0, 0, 0};
            for (const Tap& ty : rows[y]) {
                const std::size_t rowStart =
                    (static_cast<std::size_t>(region.y + ty.index) * source.width + region.x) * 4;
                for (const Tap& tx : columns[x]) {
                    const std::uint8_t* p = &source.pixels[rowStart + tx.index * 4];
                    const float w = ty.weight * tx.weight;
                    const float a = p[3] * w;
                    sum[0] += p[0] * a;
                    sum[1] += p[1] * a;
                    sum[2] += p[2] * a;
                    sum[3] += a;
                }
            }
            const int outX = mirror.x ? width - 1 - x : x;
            const int outY = mirror.y ? height - 1 - y : y;
            storeStraight(&out[(static_cast<std::size_t>(outY) * width + outX) * 4], sum);
        }
    }
    return out;
}

}  // namespace engine
