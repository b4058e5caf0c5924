/*
 * Draws the chosen part of a bitmap, or a plain quad in the colour when there is no bitmap to
 * show.
 */
#include "engine/ui/raw_image.h"

#include "engine/core/object.h"
#include "engine/ui/ui_geometry.h"

namespace engine {

void RawImage::setNativeSize() {
    if (!texture || texture->empty()) return;
    Transform& t = transform();
    t.setAnchorMax(t.layout().anchorMin);
    t.setSizeDelta({texture->width * uvRect.width, texture->height * uvRect.height});
}

void RawImage::drawGraphic(Painter& painter, const Affine2& objectToScreen, const Color& c) {
    Vec2 corners[4];
    mappedCorners(objectToScreen, transform().localRect(), corners);
    if (!texture || texture->empty()) {
        painter.fillQuad(corners, c);
        return;
    }
    // Scales uvRect to pixels: {0.5, 0, 0.5, 1} of a 200 x 100 texture is {100, 0, 100, 100}, the
    // right half.
    const Rect source{uvRect.x * texture->width, uvRect.y * texture->height,
                      uvRect.width * texture->width, uvRect.height * texture->height};
    painter.drawBitmap(*texture, source, corners, c);
}

}  // namespace engine
