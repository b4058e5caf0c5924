/*
 * Alpha lookups from normalised sprite coordinates to one bitmap byte, giving 0 without a bitmap
 * or outside its bounds.
 */
#include "engine/core/assets.h"

#include <algorithm>

namespace engine {

float Bitmap::alphaAt(int x, int yFromBottom) const {
    if (x < 0 || yFromBottom < 0 || x >= width || yFromBottom >= height) return 0.0f;
    // With height 4, yFromBottom 0 reads stored row 3.
    const int row = height - 1 - yFromBottom;
    return pixels[(static_cast<size_t>(row) * width + x) * 4 + 3] / 255.0f;
}

float Sprite::alphaAtNormalized(Vec2 uv) const {
    if (!bitmap) return 0.0f;
    // The clamp keeps uv 1 inside the region: x 10 and width 100 give pixel 109, not 110.
    const int px = static_cast<int>(region.x + std::clamp(uv.x, 0.0f, 0.9999f) * region.width);
    const int py = static_cast<int>(region.y + std::clamp(uv.y, 0.0f, 0.9999f) * region.height);
    return bitmap->alphaAt(px, py);
}

}  // namespace engine
