/*
 * Fits a sprite into the object's rectangle and uses that same fitted part for painting and for
 * the alpha hit test, so the pointer meets the picture where it is seen. Without a sprite,
 * painting fills the rectangle with the colour, the hit test accepts all of it, and setNativeSize
 * does nothing.
 */
#include "engine/ui/image.h"

#include "engine/core/object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_geometry.h"

namespace engine {

const EnumInfo& EnumNames<ImageType>::info() {
    static const EnumInfo names{{{"simple", 0}}};
    return names;
}

void Image::visitFields(FieldVisitor& v) {
    v.visit("sprite", sprite);
    Graphic::visitFields(v);
    v.visit("imageType", type);
    v.visit("preserveAspect", preserveAspect);
    v.visit("alphaHitTestMinimumThreshold", alphaHitTestMinimumThreshold);
}

void Image::setNativeSize() {
    if (!sprite || sprite->pixelsPerUnit <= 0) return;
    const Canvas* c = canvas();
    const float referencePpu = c ? c->referencePixelsPerUnit() : 100;
    Transform& t = transform();
    t.setAnchorMax(t.layout().anchorMin);
    t.setSizeDelta(sprite->pixelSize() * (referencePpu / sprite->pixelsPerUnit));
}

Rect Image::drawnRect() const {
    const Rect r = transform().localRect();
    // Sizes of zero or less keep the whole rectangle, which also keeps the divisions below from
    // dividing by zero.
    if (!preserveAspect || !sprite || sprite->region.width <= 0 || sprite->region.height <= 0 ||
        r.width <= 0 || r.height <= 0) {
        return r;
    }
    const Vec2 pivot = transform().layout().pivot;
    const float spriteAspect = sprite->region.width / sprite->region.height;
    Rect out = r;
    // A square sprite in a 200 by 100 rectangle takes this branch: the width becomes 100 and, with
    // pivot.x at 0.5, x moves right by 50.
    if (r.width / r.height > spriteAspect) {
        out.width = r.height * spriteAspect;
        out.x += (r.width - out.width) * pivot.x;
    } else {
        out.height = r.width / spriteAspect;
        out.y += (r.height - out.height) * pivot.y;
    }
    return out;
}

// Outside the drawn part of the rectangle (preserveAspect) there are no
// pixels, so an alpha test misses there.
bool Image::hitTest(Vec2 localPoint) const {
    if (!Graphic::hitTest(localPoint)) return false;
    if (alphaHitTestMinimumThreshold <= 0 || !sprite) return true;
    if (alphaHitTestMinimumThreshold > 1) return false;
    const Rect drawn = drawnRect();
    if (drawn.width <= 0 || drawn.height <= 0 || !drawn.contains(localPoint)) return false;
    // Position within the drawn part as a fraction: x = 75 in a part that starts at 50 and is 100
    // wide gives 0.25.
    const Vec2 uv{(localPoint.x - drawn.x) / drawn.width, (localPoint.y - drawn.y) / drawn.height};
    return sprite->alphaAtNormalized(uv) >= alphaHitTestMinimumThreshold;
}

void Image::drawGraphic(Painter& painter, const Affine2& objectToScreen, const Color& c) {
    Vec2 corners[4];
    mappedCorners(objectToScreen, drawnRect(), corners);
    // The flat quad uses the same corners, so a sprite with a valid region but no bitmap keeps its
    // fitted shape.
    if (!sprite || !sprite->bitmap || sprite->bitmap->empty()) {
        painter.fillQuad(corners, c);
        return;
    }
    painter.drawBitmap(*sprite->bitmap, sprite->region, corners, c);
}

}  // namespace engine
