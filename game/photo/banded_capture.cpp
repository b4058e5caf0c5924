#include "game/photo/banded_capture.h"

#include <algorithm>

#include "engine/core/object.h"
#include "engine/render/render_system.h"
#include "engine/render/render_target.h"

namespace town {

BandedCapture::BandedCapture(const CaptureView& view, int width, int height, int bandRows)
    : view_(view),
      width_(std::max(1, width)),
      height_(std::max(1, height)),
      bandRows_(std::clamp(bandRows, 1, height_)),
      picture_(std::make_shared<engine::Bitmap>()) {
    picture_->pixels.reserve(static_cast<std::size_t>(width_) * height_ * 4);
}

bool BandedCapture::drawNextBand(engine::Context& context) {
    if (done()) return true;
    const int top = nextRow_;
    const int rows = std::min(bandRows_, height_ - top);
    nextRow_ += rows;
    ++bandsDrawn_;
    if (failed_) return done();

    // The band's camera: the same scale (pixels per world unit) as the whole
    // view's, centred on the band's middle row. Worked in double so that the
    // bands' edges fall on the same whole pixels as the whole view's would.
    const double pixelsPerUnit = height_ / (2.0 * std::max(view_.orthographicSize, 1e-4f));
    const double rowsAboveCentre = height_ / 2.0 - (top + rows / 2.0);
    engine::Object& lensObject = engine::Object::createRoot(context, "Photo Camera");
    engine::Camera& lens = lensObject.addComponent<engine::Camera>();
    lens.backgroundColor = view_.backgroundColor;
    lens.clearFlags = view_.clearFlags;
    lens.orthographicSize = static_cast<float>(rows / (2.0 * pixelsPerUnit));
    lensObject.transform().setPosition(
        {view_.center.x, static_cast<float>(view_.center.y + rowsAboveCentre / pixelsPerUnit),
         view_.center.z});
    engine::RenderTarget band(width_, rows);
    engine::renderCameraInto(lens, band);
    // Not a camera of the screen: gone before the frame is drawn.
    lens.setEnabled(false);
    lensObject.destroy();

    const engine::Bitmap& pixels = *band.bitmap();
    if (pixels.width != width_ || pixels.height != rows) {
        failed_ = true;
        picture_->pixels.clear();
        return done();
    }
    picture_->pixels.insert(picture_->pixels.end(), pixels.pixels.begin(), pixels.pixels.end());
    return done();
}

std::shared_ptr<engine::Bitmap> BandedCapture::take() {
    auto picture = std::make_shared<engine::Bitmap>();
    if (!done() || failed_) return picture;
    picture_->width = width_;
    picture_->height = height_;
    return std::exchange(picture_, picture);
}

}  // namespace town
