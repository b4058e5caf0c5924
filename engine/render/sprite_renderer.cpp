/*
 * Places a sprite's picture around its pivot in world units and hands its four transformed corners
 * to the painter, so that size, mirroring and the object's transform all end up in one quad.
 */
#include "engine/render/sprite_renderer.h"

#include <algorithm>

namespace engine {

void SpriteRenderer::visitFields(FieldVisitor& v) {
    v.visit("sprite", sprite);
    v.visit("color", color);
    v.visit("flipX", flipX);
    v.visit("flipY", flipY);
}

Rect SpriteRenderer::localBounds() const {
    if (!sprite) return {};
    // The floor keeps a zero or negative pixelsPerUnit from dividing by zero or turning the size
    // negative; at 32, a 64-pixel region spans 2 units.
    const float ppu = std::max(sprite->pixelsPerUnit, 1e-4f);
    const float width = sprite->region.width / ppu, height = sprite->region.height / ppu;
    return {-sprite->pivot.x * width, -sprite->pivot.y * height, width, height};
}

void SpriteRenderer::draw(Painter& painter, const Affine2& objectToScreen) {
    if (!sprite || !sprite->bitmap || color.a <= 0) return;
    const Rect r = localBounds();
    // Mirroring about the pivot is a mirror of the object's own axes.
    const float sx = flipX ? -1.0f : 1.0f, sy = flipY ? -1.0f : 1.0f;
    // The corner order is the same when flipped, so a mirror shows only in the corner positions.
    const Vec2 corners[4] = {
        objectToScreen.apply({r.x * sx, r.y * sy}),
        objectToScreen.apply({r.x * sx, r.yMax() * sy}),
        objectToScreen.apply({r.xMax() * sx, r.yMax() * sy}),
        objectToScreen.apply({r.xMax() * sx, r.y * sy}),
    };
    painter.drawBitmap(*sprite->bitmap, sprite->region, corners, color);
}

}  // namespace engine
