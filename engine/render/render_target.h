#pragma once
// An offscreen image a camera renders into instead of the screen (a capture
// or a live picture shown by the UI). After each render the pixels are read
// back into bitmap(), which stays the same object and gets a new version,
// so that anything showing it uploads the new pixels.

#include <memory>

#include "engine/core/assets.h"

namespace engine {

class RenderTarget {
  public:
    RenderTarget(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    // The pixels of the last render into this target; empty before the first.
    const std::shared_ptr<Bitmap>& bitmap() const { return bitmap_; }
    // Takes the read-back pixels of a render.
    void store(Bitmap pixels);

  private:
    int width_;
    int height_;
    std::shared_ptr<Bitmap> bitmap_;
};

}  // namespace engine
