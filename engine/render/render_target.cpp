/*
 * Keeps one shared bitmap per target and moves each render's pixels into it.
 */
#include "engine/render/render_target.h"

#include <algorithm>

namespace engine {

RenderTarget::RenderTarget(int width, int height)
    : width_(std::max(1, width)),
      height_(std::max(1, height)),
      bitmap_(std::make_shared<Bitmap>()) {}

void RenderTarget::store(Bitmap pixels) {
    // Read before the assignment overwrites it: version 4 becomes 5.
    const std::uint64_t nextVersion = bitmap_->version + 1;
    *bitmap_ = std::move(pixels);
    bitmap_->version = nextVersion;
}

}  // namespace engine
