#pragma once
// A camera's view drawn into a picture too big to draw within one frame: a
// band of rows at a time, one band per call (one per frame), so that no
// frame pays for more than a band. Each band is drawn by a camera of its own
// that looks at just that strip of the view, at the same scale, into a
// render target of the band's size; the bands are read back and joined top
// to bottom into the whole picture.
//
// On a still scene the joined picture is the one a single capture of the
// whole view would give. What moves between two frames (a car, an animal's
// step) is drawn where it was when its band was drawn, so a picture crossing
// the line between two bands may be shifted there by the frame's movement.

#include <memory>

#include "engine/core/assets.h"
#include "engine/core/math.h"
#include "engine/render/camera.h"

namespace engine {
class Context;
}

namespace town {

// What the picture shows: a camera at `center` with this orthographic size
// (half the view's height in world units), cleared as the camera says.
struct CaptureView {
    engine::Vec3 center;
    float orthographicSize = 5;
    engine::Color backgroundColor{0, 0, 0, 1};
    engine::CameraClearFlags clearFlags = engine::CameraClearFlags::SolidColor;
};

class BandedCapture {
  public:
    // A width x height picture of `view`, in bands of `bandRows` rows (the
    // last band may be shorter).
    BandedCapture(const CaptureView& view, int width, int height, int bandRows);

    // Draws the next band; true once the picture is whole. Nothing is drawn
    // after that. A band that cannot be drawn (no render step) stays empty
    // and the picture comes out empty.
    bool drawNextBand(engine::Context& context);
    bool done() const { return nextRow_ >= height_; }
    int bandsDrawn() const { return bandsDrawn_; }
    int bandCount() const { return (height_ + bandRows_ - 1) / bandRows_; }
    int width() const { return width_; }
    int height() const { return height_; }

    // The whole picture once done (rows from the top); empty when a band
    // could not be drawn or it is not done.
    std::shared_ptr<engine::Bitmap> take();

  private:
    CaptureView view_;
    int width_;
    int height_;
    int bandRows_;
    int nextRow_ = 0;
    int bandsDrawn_ = 0;
    bool failed_ = false;
    std::shared_ptr<engine::Bitmap> picture_;
};

}  // namespace town
