#include "engine/ui/canvas_scaler.h"

#include <algorithm>
#include <cmath>

namespace engine {

const EnumInfo& EnumNames<UiScaleMode>::info() {
    static const EnumInfo names{{{"constantPixelSize", 0}, {"scaleWithScreenSize", 1}}};
    return names;
}

void CanvasScaler::visitFields(FieldVisitor& v) {
    v.visit("uiScaleMode", uiScaleMode);
    v.visit("scaleFactor", scaleFactor);
    v.visit("referenceResolution", referenceResolution);
    v.visit("matchWidthOrHeight", matchWidthOrHeight);
    v.visit("referencePixelsPerUnit", referencePixelsPerUnit);
}

// A degenerate screen or reference (zero or negative sizes) falls back to a
// factor of 1 rather than producing infinities that would empty the canvas.
float CanvasScaler::scaleFor(Vec2 screenSize) const {
    if (uiScaleMode == UiScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1;
    if (screenSize.x <= 0 || screenSize.y <= 0) return 1;
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
    const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    const float logWidth = std::log2(screenSize.x / referenceResolution.x);
    const float logHeight = std::log2(screenSize.y / referenceResolution.y);
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

}  // namespace engine
