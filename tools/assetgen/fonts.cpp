/*
 * Renders emoji text into tightly cut pictures and keeps them for reuse by the painter threads. A
 * request is first stripped to a plain key, then looked up, and rendered just when the key is new.
 * The mutex guards the cache map alone; glyphs are shared as const, so callers can read them
 * without holding it.
 */
#include "tools/assetgen/fonts.h"

#include <algorithm>

namespace assetgen {

namespace {

// Noto Color Emoji is a bitmap font drawn at 109 pixels per em.
constexpr double kEmojiNativeSize = 109.0;
constexpr int kEmojiCanvas = 192;

}  // namespace

std::string plainEmoji(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size();) {
        // Both sequences are three bytes of UTF-8. A heart written E2 9D A4 EF B8 8F comes out as
        // E2 9D A4, and near the end substr merely returns fewer bytes, which match neither.
        const bool isVs16 = text.substr(i, 3) == "\xEF\xB8\x8F";
        const bool isZwj = text.substr(i, 3) == "\xE2\x80\x8D";
        if (isVs16 || isZwj) {
            i += 3;
            continue;
        }
        out.push_back(text[i++]);
    }
    return out;
}

Fonts::Fonts()
    : emoji_(cairo_toy_font_face_create("Noto Color Emoji", CAIRO_FONT_SLANT_NORMAL,
                                        CAIRO_FONT_WEIGHT_NORMAL)),
      regular_(cairo_toy_font_face_create("Noto Sans CJK SC", CAIRO_FONT_SLANT_NORMAL,
                                          CAIRO_FONT_WEIGHT_NORMAL)),
      bold_(cairo_toy_font_face_create("Noto Sans CJK SC", CAIRO_FONT_SLANT_NORMAL,
                                       CAIRO_FONT_WEIGHT_BOLD)) {}

Fonts::~Fonts() {
    cairo_font_face_destroy(emoji_);
    cairo_font_face_destroy(regular_);
    cairo_font_face_destroy(bold_);
}

std::shared_ptr<const EmojiGlyph> Fonts::emoji(std::string_view text) {
    // Using the stripped text as key lets spellings with and without the selector share one entry.
    const std::string key = plainEmoji(text);
    {
        std::lock_guard lock(mutex_);
        if (auto it = cache_.find(key); it != cache_.end()) return it->second;
    }
    // Rendering happens outside the lock so that other threads can go on using the cache. Two
    // threads may draw the same new emoji at once; emplace then keeps the first and both get that
    // one.
    auto glyph = render(key);
    std::lock_guard lock(mutex_);
    return cache_.emplace(key, glyph).first->second;
}

std::shared_ptr<const EmojiGlyph> Fonts::render(const std::string& text) const {
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kEmojiCanvas, kEmojiCanvas);
    cairo_t* cr = cairo_create(surface);
    cairo_set_font_face(cr, emoji_);
    cairo_set_font_size(cr, kEmojiNativeSize);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text.c_str(), &extents);
    // The bearings are offsets from the pen to the ink, so they are taken off to centre the ink
    // itself. With width 120 and x bearing 10 the pen goes to 36 - 10 = 26 and the ink starts at
    // 36.
    cairo_move_to(cr, (kEmojiCanvas - extents.width) / 2 - extents.x_bearing,
                  (kEmojiCanvas - extents.height) / 2 - extents.y_bearing);
    cairo_show_text(cr, text.c_str());
    cairo_destroy(cr);
    Image full = Image::fromSurface(surface);
    cairo_surface_destroy(surface);

    // Cut to the inked box so that placement follows the drawing, not the
    // glyph's padding.
    int left = full.width(), top = full.height(), right = -1, bottom = -1;
    for (int y = 0; y < full.height(); ++y) {
        for (int x = 0; x < full.width(); ++x) {
            // Nearly clear pixels, alpha below 8 of 255, are ignored so that a faint fringe does
            // not widen the box.
            if (full.pixel(x, y)[3] < 8) continue;
            left = std::min(left, x);
            top = std::min(top, y);
            right = std::max(right, x);
            bottom = std::max(bottom, y);
        }
    }
    auto glyph = std::make_shared<EmojiGlyph>();
    // No pixel counted as ink, so the glyph goes back with its default image, which callers can
    // test for with empty().
    if (right < 0) return glyph;
    // Both edges are inclusive, hence the + 1: columns 30 to 129 make a picture 100 wide.
    glyph->pixels = Image(right - left + 1, bottom - top + 1);
    for (int y = top; y <= bottom; ++y) {
        std::copy_n(full.pixel(left, y), size_t(right - left + 1) * 4,
                    glyph->pixels.pixel(0, y - top));
    }
    return glyph;
}

}  // namespace assetgen
