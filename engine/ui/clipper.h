#pragma once
// The common part of Mask and RectMask2D: the children of the object are
// drawn only inside the screen bounds of its rectangle, and the pointer hits
// nothing below it outside that rectangle. A rotated rectangle clips to its
// axis-aligned screen bounds when drawing; hit tests use the exact shape.

#include "engine/render/drawable.h"

namespace engine {

class Clipper : public Drawable {
  public:
    void draw(Painter&, const Affine2&) override {}
    void beginChildren(Painter& painter, const Affine2& objectToScreen) override;
    void endChildren(Painter& painter) override;

    // Whether a point in the object's own space is inside the clipping area.
    bool allows(Vec2 localPoint) const;

  private:
    bool pushed_ = false;
};

}  // namespace engine
