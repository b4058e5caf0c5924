/*
 * Turns a string into one bitmap per line and draws them stacked inside the rectangle.
 * drawGraphic() takes the pixel scale from the matrix and has updateLayout() refresh layout_ when
 * an input has changed; linesFor() goes through the same cache. There is a single cache entry, so
 * asking for a different scale replaces it.
 */
#include "engine/ui/text.h"

#include <algorithm>
#include <cmath>

#include "engine/core/context.h"
#include "engine/core/object.h"
#include "engine/render/text_rasterizer.h"
#include "engine/ui/ui_geometry.h"

namespace engine {

namespace {
constexpr float kNoWrapWidth = 1e9f;
}  // namespace

const EnumInfo& EnumNames<FontStyle>::info() {
    static const EnumInfo names{{{"normal", 0}, {"bold", 1}}};
    return names;
}

const EnumInfo& EnumNames<HorizontalWrapMode>::info() {
    static const EnumInfo names{{{"wrap", 0}, {"overflow", 1}}};
    return names;
}

void Text::visitFields(FieldVisitor& v) {
    v.visit("text", text);
    v.visit("fontSize", fontSize);
    v.visit("fontStyle", fontStyle);
    v.visit("alignment", alignment);
    v.visit("horizontalOverflow", horizontalOverflow);
    v.visit("lineSpacing", lineSpacing);
    Graphic::visitFields(v);
}

int Text::pixelSizeFor(float pixelsPerUnit) const {
    // A font size of 14 at scale 1.5 gives 21 pixels. The lower bound keeps tiny scales from
    // rounding to 0.
    const int size = static_cast<int>(std::lround(fontSize * pixelsPerUnit));
    return std::clamp(size, 1, kMaxPixelSize);
}

const std::vector<std::string>& Text::linesFor(float pixelsPerUnit) {
    updateLayout(pixelsPerUnit);
    return layout_.lines;
}

void Text::updateLayout(float pixelsPerUnit) {
    const int pixelSize = pixelSizeFor(pixelsPerUnit);
    const bool bold = fontStyle == FontStyle::Bold;
    // Whole pixels keep the cache valid through changes below one pixel. Overflow uses a constant
    // -1, so resizing the rectangle then causes no new layout.
    const float wrapWidth = horizontalOverflow == HorizontalWrapMode::Wrap
                                ? std::floor(transform().rectSize().x * pixelsPerUnit)
                                : -1.0f;
    // Line spacing and colour are left out of the comparison because they are applied only when
    // drawing.
    if (layout_.valid && layout_.text == text && layout_.pixelSize == pixelSize &&
        layout_.bold == bold && layout_.wrapWidth == wrapWidth) {
        return;
    }
    TextRasterizer& rasterizer = context().single<TextRasterizer>();
    // The values follow the member order of Layout; lines and bitmaps start empty and are filled
    // below.
    layout_ = {true, text, pixelSize, bold, wrapWidth, rasterizer.lineHeight(pixelSize, bold),
               {},   {}};
    // Without wrapping only line breaks split the text.
    const float width = wrapWidth >= 0 ? std::max(wrapWidth, 1.0f) : kNoWrapWidth;
    layout_.lines = rasterizer.wrap(text, pixelSize, bold, width);
    for (const std::string& line : layout_.lines)
        layout_.bitmaps.push_back(rasterizer.render(line, pixelSize, bold));
}

// Laid out in screen pixels from the rectangle's top-left, then mapped back
// into the object's space, so each glyph bitmap lands 1:1 on an unrotated,
// unscaled screen canvas.
void Text::drawGraphic(Painter& painter, const Affine2& objectToScreen, const Color& c) {
    if (text.empty()) return;
    const float pixelsPerUnit = objectToScreen.axisScale().y;
    if (pixelsPerUnit <= 0) return;
    updateLayout(pixelsPerUnit);
    const Rect r = transform().localRect();
    const Vec2 fraction = anchorFraction(alignment);
    // Divides by the scale to get canvas units: a line height of 30 pixels at spacing 1 and scale
    // 1.5 steps by 20.
    const float step = layout_.lineHeight * lineSpacing / pixelsPerUnit;
    const float blockHeight = step * static_cast<float>(layout_.lines.size());
    // In a rectangle 100 high, a block of 40 aligned to the middle starts 30 below the top. A
    // block taller than the rectangle makes the difference negative, so middle and lower
    // alignments overhang the top.
    float top = r.yMax() - (r.height - blockHeight) * (1 - fraction.y);
    for (const auto& bitmap : layout_.bitmaps) {
        if (bitmap && !bitmap->empty()) {
            const float w = bitmap->width / pixelsPerUnit;
            const float h = bitmap->height / pixelsPerUnit;
            const float left = r.x + (r.width - w) * fraction.x;
            Vec2 corners[4];
            mappedCorners(objectToScreen, {left, top - h, w, h}, corners);
            painter.drawBitmap(*bitmap, {0, 0, float(bitmap->width), float(bitmap->height)},
                               corners, c);
        }
        // Outside the check, so a line with nothing to draw still takes up its height.
        top -= step;
    }
}

}  // namespace engine
