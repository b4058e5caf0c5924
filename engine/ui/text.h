#pragma once
// Text on a canvas: UTF-8 (Chinese and Latin alike) at fontSize canvas
// units, regular or bold, in the colour, aligned nine ways inside the
// rectangle. With horizontalOverflow wrap (the default) lines break to fit
// the rectangle's width; with overflow they run on. Lines stack from the
// alignment's side at lineSpacing times the font's line height and are
// not cut off at the rectangle's bottom.
//
// Glyphs are rasterised by the render module's TextRasterizer at the size
// they take on the screen (fontSize times the canvas-to-screen scale), so
// text stays sharp on scaled canvases. The lines and their bitmaps are kept
// until the text, the size, the style or the wrapping width changes.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/assets.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text_anchor.h"

namespace engine {

enum class FontStyle { Normal, Bold };
enum class HorizontalWrapMode { Wrap, Overflow };

template <>
struct EnumNames<FontStyle> {
    static const EnumInfo& info();
};
template <>
struct EnumNames<HorizontalWrapMode> {
    static const EnumInfo& info();
};

class Text : public Graphic {
    ENGINE_COMPONENT(Text)
  public:
    static constexpr int kMaxPixelSize = 512;

    std::string text;
    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    float lineSpacing = 1;

    void visitFields(FieldVisitor& v) override;

    // The laid-out lines for a screen scale (pixels per canvas unit), as drawn.
    const std::vector<std::string>& linesFor(float pixelsPerUnit);

  protected:
    void drawGraphic(Painter& painter, const Affine2& objectToScreen, const Color& color) override;

  private:
    struct Layout {
        bool valid = false;
        std::string text;
        int pixelSize = 0;
        bool bold = false;
        float wrapWidth = -1;  // pixels; negative: no wrapping
        int lineHeight = 0;
        std::vector<std::string> lines;
        std::vector<std::shared_ptr<Bitmap>> bitmaps;
    };

    int pixelSizeFor(float pixelsPerUnit) const;
    void updateLayout(float pixelsPerUnit);

    Layout layout_;
};

}  // namespace engine
