#pragma once
// The two typefaces every painter uses: Noto Color Emoji for buildings,
// animals, cars and icons, Noto Sans CJK for Chinese and Latin text. Emoji are
// rendered once at the font's native bitmap size and cut to their inked box,
// so painters can place and scale them by what is actually drawn. One Fonts
// object is shared by all painter threads; the glyph cache is guarded.

#include <cairo.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "tools/assetgen/image.h"

namespace assetgen {

struct EmojiGlyph {
    Image pixels;  // the inked box only, straight alpha
    bool empty() const { return pixels.width() == 0; }
};

class Fonts {
  public:
    Fonts();
    ~Fonts();
    Fonts(const Fonts&) = delete;
    Fonts& operator=(const Fonts&) = delete;

    // The rendered emoji; variation selectors and joiners are dropped, since
    // cairo's plain text path draws one glyph per code point.
    std::shared_ptr<const EmojiGlyph> emoji(std::string_view text);

    cairo_font_face_t* textFace(bool bold) const { return bold ? bold_ : regular_; }

  private:
    std::shared_ptr<const EmojiGlyph> render(const std::string& text) const;

    cairo_font_face_t* emoji_;
    cairo_font_face_t* regular_;
    cairo_font_face_t* bold_;
    std::mutex mutex_;
    std::map<std::string, std::shared_ptr<const EmojiGlyph>> cache_;
};

// Drops U+FE0F (emoji presentation selector) and U+200D (joiner) from `text`.
std::string plainEmoji(std::string_view text);

}  // namespace assetgen
