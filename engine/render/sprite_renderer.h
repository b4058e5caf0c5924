#pragma once
// Draws a sprite at its object's transform: the sprite's pivot sits at the
// object's origin and one world unit spans pixelsPerUnit of the sprite's
// pixels. flipX / flipY mirror the picture about the pivot; color tints it
// (alpha multiplies).

#include "engine/render/drawable.h"

namespace engine {

class SpriteRenderer : public Drawable {
    ENGINE_COMPONENT(SpriteRenderer)
  public:
    SpriteRef sprite;
    Color color{1, 1, 1, 1};
    bool flipX = false;
    bool flipY = false;

    void visitFields(FieldVisitor& v) override;
    void draw(Painter& painter, const Affine2& objectToScreen) override;

    // The sprite's rectangle in the object's own space (world units).
    Rect localBounds() const;
};

}  // namespace engine
