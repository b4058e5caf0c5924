#pragma once
// A picture on a canvas: a sprite stretched over the object's rectangle (or
// fitted inside it with preserveAspect), tinted by the colour. Without a
// sprite it is a plain rectangle of its colour.
//
// alphaHitTestMinimumThreshold makes the pointer hit only where the sprite's
// own pixels are at least that opaque (0 = the whole rectangle, as with no
// sprite); the colour's alpha plays no part in that test.
//
// Native size: the rectangle becomes the sprite's pixel size scaled by the
// canvas's reference pixels per unit over the sprite's pixels per unit, so a
// 128-pixel picture of 64 pixels per unit is 200 units wide on a canvas with
// the usual 100, and a picture of 100 pixels per unit keeps its pixel size.
// The anchors collapse onto anchorMin, so the size no longer stretches.

#include "engine/core/assets.h"
#include "engine/ui/graphic.h"

namespace engine {

enum class ImageType { Simple };

template <>
struct EnumNames<ImageType> {
    static const EnumInfo& info();
};

class Image : public Graphic {
    ENGINE_COMPONENT(Image)
  public:
    SpriteRef sprite;
    // "imageType" in templates: a component's "type" names its class.
    ImageType type = ImageType::Simple;
    bool preserveAspect = false;
    float alphaHitTestMinimumThreshold = 0;

    void visitFields(FieldVisitor& v) override;

    void setNativeSize();
    // The part of the rectangle the picture covers (the whole rectangle
    // unless preserveAspect shrinks one side, keeping the pivot's place).
    Rect drawnRect() const;
    bool hitTest(Vec2 localPoint) const override;

  protected:
    void drawGraphic(Painter& painter, const Affine2& objectToScreen, const Color& color) override;
};

}  // namespace engine
