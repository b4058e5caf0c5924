/*
 * Draws the sprite that the sibling Armature shows, as one bitmap quad: frameQuad lays out the
 * corners in object space, and draw maps them to the screen and paints.
 */
#include "engine/anim/armature_renderer.h"

#include "engine/anim/armature.h"
#include "engine/core/object.h"

namespace engine {

void ArmatureRenderer::frameQuad(const Sprite& sprite, const Transform& transform, bool flipX,
                                 Vec2 corners[4]) {
    Rect r;
    if (transform.isRect()) {
        r = transform.localRect();
    } else {
        // A size of zero or less falls back to 100, which also prevents a division by zero: 200 by
        // 100 pixels become 2 by 1 units.
        const float ppu = sprite.pixelsPerUnit > 0 ? sprite.pixelsPerUnit : 100;
        const Vec2 size = sprite.pixelSize() / ppu;
        r = {-sprite.pivot.x * size.x, -sprite.pivot.y * size.y, size.x, size.y};
    }
    // Negating x while keeping the corner order is what mirrors the picture: an x range of 0 to 2
    // becomes 0 to -2.
    const float sign = flipX ? -1.0f : 1.0f;
    corners[0] = {r.x * sign, r.y};
    corners[1] = {r.x * sign, r.yMax()};
    corners[2] = {r.xMax() * sign, r.yMax()};
    corners[3] = {r.xMax() * sign, r.y};
}

void ArmatureRenderer::draw(Painter& painter, const Affine2& objectToScreen) {
    Armature* armature = object().getComponent<Armature>();
    if (!armature) return;
    const SpriteRef sprite = armature->currentSprite();
    if (!sprite || !sprite->bitmap) return;
    Vec2 corners[4];
    frameQuad(*sprite, transform(), armature->flipX(), corners);
    for (Vec2& c : corners) c = objectToScreen.apply(c);
    painter.drawBitmap(*sprite->bitmap, sprite->region, corners, Color{});
}

}  // namespace engine
