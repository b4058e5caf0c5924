#pragma once
// How a screen-space canvas maps its units to screen pixels. With a constant
// pixel size one canvas unit is `scaleFactor` pixels. Scaling with the screen
// size fits a reference resolution: the factor is a blend, in log space, of
// the width ratio and the height ratio,
//   scale = 2 ^ lerp(log2(screenW / refW), log2(screenH / refH), match),
// so match 0 fits the reference width, 1 the reference height, and 0.5 keeps
// the geometric mean. The canvas root rectangle is the screen size divided by
// the factor.
//
// referencePixelsPerUnit is the number of picture pixels shown per canvas
// unit by a picture of 100 pixels per unit; images use it for native size.

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

enum class UiScaleMode { ConstantPixelSize, ScaleWithScreenSize };

template <>
struct EnumNames<UiScaleMode> {
    static const EnumInfo& info();
};

class CanvasScaler : public Component {
    ENGINE_COMPONENT(CanvasScaler)
  public:
    UiScaleMode uiScaleMode = UiScaleMode::ConstantPixelSize;
    float scaleFactor = 1;
    Vec2 referenceResolution{800, 600};
    float matchWidthOrHeight = 0;
    float referencePixelsPerUnit = 100;

    void visitFields(FieldVisitor& v) override;

    // Canvas units to screen pixels for a screen of `screenSize` pixels.
    float scaleFor(Vec2 screenSize) const;
};

}  // namespace engine
