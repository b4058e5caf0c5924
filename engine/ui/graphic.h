#pragma once
// The base of everything a canvas draws (images, raw images, text): a colour
// with alpha, whether the pointer can hit it, and the rectangle of its object.
//
// A graphic is drawn, and can be hit, only inside an enabled canvas. The
// colour drawn is color times the transition tint that a button sets while
// it is pressed or not interactable, with alpha further multiplied by every
// canvas group above; a mask that hides its graphic hides the graphic on its
// own object. A graphic whose colour is fully transparent is still
// hit by the pointer: only raycastTarget, canvas groups, masks and a
// picture's own alpha (see Image) decide that.

#include "engine/core/math.h"
#include "engine/render/drawable.h"

namespace engine {

class Canvas;

class Graphic : public Drawable {
  public:
    Color color{1, 1, 1, 1};
    bool raycastTarget = true;

    void visitFields(FieldVisitor& v) override;

    // The colour multiplier of a button transition (white when none).
    Color transitionTint() const { return tint_; }
    void setTransitionTint(Color tint) { tint_ = tint; }

    // The root canvas this graphic belongs to, or none.
    Canvas* canvas() const;
    // Whether the canvas above is enabled; a graphic outside a canvas is not drawn.
    bool insideEnabledCanvas() const;
    // color x tint, alpha x canvas groups above.
    Color drawColor() const;

    // Whether a point in this object's own space hits the graphic. The base
    // test is the rectangle; pictures add their own alpha test.
    virtual bool hitTest(Vec2 localPoint) const;

    void draw(Painter& painter, const Affine2& objectToScreen) final;

  protected:
    virtual void drawGraphic(Painter& painter, const Affine2& objectToScreen,
                             const Color& color) = 0;

  private:
    Color tint_{1, 1, 1, 1};
};

// Component-wise product of two colours.
Color multiply(const Color& a, const Color& b);

}  // namespace engine
