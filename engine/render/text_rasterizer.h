#pragma once
// Text to pictures for the UI: one line of UTF-8 text rendered as white
// glyphs with alpha coverage (the caller tints it), at a pixel size, regular
// or bold, with Noto Sans CJK in its Simplified Chinese face, which also
// covers Latin. Rendered lines are cached by (text, size, weight).
//
// wrap() breaks a text into lines that fit a width: Chinese (and other
// scripts without spaces) may break between any two characters, except
// before closing punctuation or after opening punctuation; Latin breaks at
// spaces, and a word wider than the line breaks between letters. "\n"
// always breaks.
//
// A font that cannot be opened is logged once; text then renders as empty
// bitmaps and measures zero, and nothing else changes.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/math.h"

struct _TTF_Font;

namespace engine {

class Log;

struct FontFiles {
    std::string regular = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
    std::string bold = "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc";
    int faceIndex = 2;  // Simplified Chinese glyph shapes in the collection
};

class TextRasterizer {
  public:
    static constexpr std::size_t kCacheLimit = 1024;

    // The default fonts, logging to the current context's log (if any).
    TextRasterizer();
    TextRasterizer(FontFiles files, Log* log);
    ~TextRasterizer();
    TextRasterizer(const TextRasterizer&) = delete;
    TextRasterizer& operator=(const TextRasterizer&) = delete;

    // One line of text; empty for empty text or without a font.
    std::shared_ptr<Bitmap> render(std::string_view utf8, int pixelSize, bool bold);
    // Width and height in pixels of the rendered line.
    Vec2 measure(std::string_view utf8, int pixelSize, bool bold);
    // Distance between the baselines of consecutive lines.
    int lineHeight(int pixelSize, bool bold);
    std::vector<std::string> wrap(std::string_view utf8, int pixelSize, bool bold, float maxWidth);

  private:
    using Font = _TTF_Font;
    struct Cached {
        std::shared_ptr<Bitmap> bitmap;
        std::uint64_t lastUse = 0;
    };

    Font* font(int pixelSize, bool bold);
    float widthOf(Font* font, const std::string& text);
    void trimCache();

    FontFiles files_;
    Log* log_;
    bool ttfReady_ = false;
    std::map<std::pair<int, bool>, Font*> fonts_;
    std::map<std::string, bool> reported_;
    std::unordered_map<std::string, Cached> cache_;
    std::uint64_t uses_ = 0;
};

}  // namespace engine
