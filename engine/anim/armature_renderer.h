#pragma once
// Draws the current frame of the Armature on the same object. On a UI
// rectangle the picture fills the rectangle; elsewhere it has the size of
// its pixels over its pixels per unit, placed by its pivot, like a sprite.
// Mirroring (flipX) reflects it about the object's vertical axis.

#include "engine/core/assets.h"
#include "engine/render/drawable.h"

namespace engine {

class Transform;

class ArmatureRenderer final : public Drawable {
    ENGINE_COMPONENT(ArmatureRenderer)
  public:
    void draw(Painter& painter, const Affine2& objectToScreen) override;

    // The picture's corners in object space: bottom-left, top-left,
    // top-right, bottom-right.
    static void frameQuad(const Sprite& sprite, const Transform& transform, bool flipX,
                          Vec2 corners[4]);
};

}  // namespace engine
