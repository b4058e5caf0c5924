#pragma once
// Resampling of a bitmap region to a new pixel size, for the pre-scaled
// textures of the software renderer (whose own scaled blits are many times
// slower than 1:1 copies, and blocky). Shrinking averages every source pixel
// under the destination pixel; enlarging interpolates bilinearly. Both work
// on premultiplied colour so that transparent pixels do not darken edges.
// Mirroring is done here too, because the software renderer's flipped
// copies go through its slow rotation path.

#include <cstdint>
#include <vector>

#include "engine/core/assets.h"

namespace engine {

// A region in bitmap pixel rows from the top (the layout of Bitmap::pixels).
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const PixelRect&) const = default;
};

// Which axes of the result are mirrored (a picture drawn flipped).
struct Mirror {
    bool x = false, y = false;
    bool any() const { return x || y; }
    bool operator==(const Mirror&) const = default;
};

// Straight-alpha RGBA pixels of `region` of `source` resized to
// width x height (rows from the top), mirrored as asked. Empty when a size
// is not positive or the region is not inside the bitmap.
std::vector<std::uint8_t> resampleRegion(const Bitmap& source, const PixelRect& region, int width,
                                         int height, Mirror mirror = {});

}  // namespace engine
