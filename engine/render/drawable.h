#pragma once
// What the render step needs from anything that draws. The render step walks
// the scene depth first (children in order, so later siblings draw on top)
// once per camera and once for the screen-space overlay roots, and calls
// draw() on every active, enabled Drawable it meets.
//
// Coordinates given to the Painter are screen pixels with the origin at the
// bottom-left of the frame (the convention of the automation commands).

#include "engine/core/assets.h"
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class Camera;

class Painter {
  public:
    virtual ~Painter() = default;
    // The bitmap region `source` (bitmap pixels, origin bottom-left) mapped
    // onto the quad `corners` (bottom-left, top-left, top-right, bottom-right),
    // tinted by `tint` (alpha multiplies).
    virtual void drawBitmap(const Bitmap& bitmap, const Rect& source, const Vec2 corners[4],
                            const Color& tint) = 0;
    virtual void fillQuad(const Vec2 corners[4], const Color& color) = 0;
    // Clipping to screen rectangles nests; drawing is limited to their intersection.
    virtual void pushClip(const Rect& screenRect) = 0;
    virtual void popClip() = 0;
    virtual Vec2 frameSize() const = 0;
};

// Where the subtree under a Drawable is drawn.
enum class RenderSpace {
    World,         // through every camera that sees it
    ScreenOverlay  // in screen pixels, on top of all cameras
};

// A root of a screen-space subtree (an overlay canvas). The render step draws
// these after all cameras, ordered by sortOrder(), then scene order.
class ScreenSpaceRoot : public Component {
  public:
    virtual int sortOrder() const { return 0; }
    // Object space of the root to screen pixels.
    virtual Affine2 toScreen() const = 0;
    // A root that belongs to a camera (a canvas in front of it) is drawn
    // right after that camera's world, into whatever the camera draws into;
    // without one, or while that camera is disabled, it is an overlay.
    virtual Camera* camera() const { return nullptr; }
};

class Drawable : public Component {
  public:
    // `objectToScreen` maps this object's local space to screen pixels.
    virtual void draw(Painter& painter, const Affine2& objectToScreen) = 0;
    // Around the object's children (after draw, before the first child, and
    // after the last): a mask pushes a clip here and pops it again.
    virtual void beginChildren(Painter&, const Affine2& /*objectToScreen*/) {}
    virtual void endChildren(Painter&) {}
};

}  // namespace engine
