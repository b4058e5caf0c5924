/*
 * Turns text into cached white bitmaps and splits it into lines that fit a width, using SDL_ttf.
 * Fonts come from font(), which opens a face once per size and weight; a null font yields empty
 * bitmaps and zero widths. wrap() cuts the text into pieces with piecesOf() and fills lines
 * greedily, measuring each candidate line as a whole. render() looks in its cache first, and
 * trimCache() keeps that cache bounded by dropping the entries used longest ago.
 */
#include "engine/render/text_rasterizer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstring>

#include "engine/core/context.h"
#include "engine/core/log.h"
#include "engine/render/utf8.h"

namespace engine {

namespace {

constexpr int kMaxPixelSize = 512;

// The NUL keeps text and size apart: without it "A1" at size 2 and "A" at size 12 would both give
// "A12r".
std::string cacheKey(std::string_view text, int pixelSize, bool bold) {
    std::string key(text);
    key += '\0';
    key += std::to_string(pixelSize);
    key += bold ? 'b' : 'r';
    return key;
}

bool isSpace(char32_t c) { return c == U' ' || c == U'\t'; }

std::string trimmedRight(std::string text) {
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.pop_back();
    return text;
}

// A piece of text that stays on one line: a word, one character of a script
// without spaces, a run of spaces, or a line break. Closing punctuation
// sticks to the piece before it, opening punctuation to the piece after it.
struct Piece {
    enum class Kind { Word, Wide, Space, LineBreak } kind;
    std::string text;
};

// Scans one code point at a time and lets the last piece grow while open is set. Joined together,
// the pieces give back the text except for its line breaks, which become empty LineBreak pieces.
// "ab cd" gives Word "ab", Space " ", Word "cd".
std::vector<Piece> piecesOf(std::string_view text) {
    std::vector<Piece> pieces;
    std::string opening;  // opening punctuation waiting for the next piece
    bool open = false;    // the last piece may still grow
    const auto start = [&](Piece::Kind kind) {
        // The exchange moves waiting opening punctuation to the front of the new piece and empties
        // the holder, so it is used once.
        pieces.push_back({kind, std::exchange(opening, {})});
        open = true;
    };
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t begin = pos;
        const char32_t c = utf8::next(text, pos);
        const std::string_view bytes = text.substr(begin, pos - begin);
        const Piece::Kind last = pieces.empty() ? Piece::Kind::LineBreak : pieces.back().kind;
        if (c == U'\n') {
            if (!opening.empty()) start(Piece::Kind::Word);
            pieces.push_back({Piece::Kind::LineBreak, {}});
            open = false;
            continue;
        }
        if (isSpace(c)) {
            if (!opening.empty()) start(Piece::Kind::Word);
            if (!(open && last == Piece::Kind::Space)) start(Piece::Kind::Space);
        } else if (utf8::isOpeningPunctuation(c)) {
            opening += bytes;
            // Closing the last piece permits a break before the opening punctuation, but not after
            // it.
            open = false;
            continue;
        } else if (utf8::isClosingPunctuation(c) && open && opening.empty() &&
                   last != Piece::Kind::Space) {
            // Appended to the word or character before it.
        } else if (utf8::breaksAnywhere(c)) {
            start(Piece::Kind::Wide);
        } else if (!(open && opening.empty() && last == Piece::Kind::Word)) {
            start(Piece::Kind::Word);
        }
        pieces.back().text += bytes;
    }
    if (!opening.empty()) pieces.push_back({Piece::Kind::Word, opening});
    return pieces;
}

}  // namespace

TextRasterizer::TextRasterizer()
    : TextRasterizer(FontFiles{}, Context::hasCurrent() ? &Context::current().log() : nullptr) {}

// SDL_ttf counts its TTF_Init calls, so a successful one here is matched by one TTF_Quit in the
// destructor. The log pointer is kept for later font errors and must stay valid until then.
TextRasterizer::TextRasterizer(FontFiles files, Log* log) : files_(std::move(files)), log_(log) {
    ttfReady_ = TTF_Init() == 0;
    if (!ttfReady_ && log_) {
        log_->error(std::string("Text: the font library did not start (") + TTF_GetError() +
                    "); text renders empty");
    }
}

TextRasterizer::~TextRasterizer() {
    cache_.clear();
    // Fonts have to be closed before TTF_Quit shuts the library down; null entries are fonts that
    // failed to open.
    for (auto& [key, font] : fonts_) {
        if (font) TTF_CloseFont(font);
    }
    if (ttfReady_) TTF_Quit();
}

TextRasterizer::Font* TextRasterizer::font(int pixelSize, bool bold) {
    if (!ttfReady_ || pixelSize <= 0) return nullptr;
    pixelSize = std::min(pixelSize, kMaxPixelSize);
    const auto key = std::make_pair(pixelSize, bold);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    const std::string& path = bold ? files_.bold : files_.regular;
    Font* opened = TTF_OpenFontIndex(path.c_str(), pixelSize, files_.faceIndex);
    // reported_ is keyed by path, so a missing file is logged once however many sizes are tried.
    if (!opened && log_ && !reported_[path]) {
        reported_[path] = true;
        log_->error("Text: font " + path + " could not be opened (" + TTF_GetError() +
                    "); text in it renders empty");
    }
    // A failed open is stored as null too, so the file is not tried again for this size and weight
    // on every call.
    fonts_[key] = opened;
    return opened;
}

float TextRasterizer::widthOf(Font* font, const std::string& text) {
    if (!font || text.empty()) return 0;
    int width = 0, height = 0;
    if (TTF_SizeUTF8(font, text.c_str(), &width, &height) != 0) return 0;
    return static_cast<float>(width);
}

Vec2 TextRasterizer::measure(std::string_view utf8, int pixelSize, bool bold) {
    Font* f = font(pixelSize, bold);
    if (!f || utf8.empty()) return {0, 0};
    int width = 0, height = 0;
    if (TTF_SizeUTF8(f, std::string(utf8).c_str(), &width, &height) != 0) return {0, 0};
    return {float(width), float(height)};
}

int TextRasterizer::lineHeight(int pixelSize, bool bold) {
    Font* f = font(pixelSize, bold);
    return f ? TTF_FontLineSkip(f) : 0;
}

// The returned bitmap is the cached one, shared by callers asking for the same text, size and
// weight, so changing its pixels changes it for them too. An empty result, from empty text, a null
// font or a failed rendering, is cached as well.
std::shared_ptr<Bitmap> TextRasterizer::render(std::string_view utf8, int pixelSize, bool bold) {
    const std::string key = cacheKey(utf8, pixelSize, bold);
    if (auto it = cache_.find(key); it != cache_.end()) {
        it->second.lastUse = ++uses_;
        return it->second.bitmap;
    }
    auto bitmap = std::make_shared<Bitmap>();
    Font* f = font(pixelSize, bold);
    SDL_Surface* glyphs = f && !utf8.empty() ? TTF_RenderUTF8_Blended(f, std::string(utf8).c_str(),
                                                                      SDL_Color{255, 255, 255, 255})
                                             : nullptr;
    SDL_Surface* rgba =
        glyphs ? SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    if (rgba) {
        bitmap->width = rgba->w;
        bitmap->height = rgba->h;
        const std::size_t rowBytes = static_cast<std::size_t>(rgba->w) * 4;
        bitmap->pixels.resize(rowBytes * rgba->h);
        const auto* source = static_cast<const std::uint8_t*>(rgba->pixels);
        // Surface rows may be padded, with a pitch above w * 4, while the bitmap holds them
        // tightly, hence the copy row by row.
        for (int row = 0; row < rgba->h; ++row) {
            std::memcpy(bitmap->pixels.data() + row * rowBytes, source + row * rgba->pitch,
                        rowBytes);
        }
    }
    if (rgba) SDL_FreeSurface(rgba);
    if (glyphs) SDL_FreeSurface(glyphs);
    cache_[key] = {bitmap, ++uses_};
    trimCache();
    return bitmap;
}

void TextRasterizer::trimCache() {
    if (cache_.size() <= kCacheLimit) return;
    // Drop the least recently used quarter; holders keep their bitmaps.
    std::vector<std::uint64_t> uses;
    uses.reserve(cache_.size());
    for (const auto& [key, entry] : cache_) uses.push_back(entry.lastUse);
    // Use numbers are distinct, so with 1025 entries cut is index 256, exactly 256 entries lie
    // below the threshold and 769 stay.
    const auto cut = uses.begin() + uses.size() / 4;
    std::nth_element(uses.begin(), cut, uses.end());
    const std::uint64_t threshold = *cut;
    std::erase_if(cache_, [&](const auto& item) { return item.second.lastUse < threshold; });
}

// Empty text gives no lines, while "a\n" gives "a" and an empty line, because the last line is
// finished unconditionally. Without a font the widths are all 0, so only line breaks split the
// text.
std::vector<std::string> TextRasterizer::wrap(std::string_view utf8, int pixelSize, bool bold,
                                              float maxWidth) {
    std::vector<std::string> lines;
    if (utf8.empty()) return lines;
    Font* f = font(pixelSize, bold);
    const auto fits = [&](const std::string& text) {
        // A maxWidth of 0 or less means no limit. Trailing spaces are left out of the width
        // because finish() removes them anyway.
        return maxWidth <= 0 || widthOf(f, trimmedRight(text)) <= maxWidth;
    };
    std::string line;
    bool wrapped = false;  // the line began at an automatic break
    const auto finish = [&] { lines.push_back(trimmedRight(std::exchange(line, {}))); };
    for (const Piece& piece : piecesOf(utf8)) {
        if (piece.kind == Piece::Kind::LineBreak) {
            finish();
            wrapped = false;
            continue;
        }
        if (piece.kind == Piece::Kind::Space) {
            // Spaces never break a line; a wrapped line does not start with them.
            if (!(wrapped && line.empty())) line += piece.text;
            continue;
        }
        if (fits(line + piece.text)) {
            line += piece.text;
            continue;
        }
        // A line holding only spaces is not emitted; clear() below drops them and the piece starts
        // at the left edge.
        if (!trimmedRight(line).empty()) {
            finish();
            wrapped = true;
        }
        line.clear();
        if (fits(piece.text)) {
            line = piece.text;
            continue;
        }
        // Wider than a whole line: break between its characters.
        std::size_t pos = 0;
        while (pos < piece.text.size()) {
            const std::size_t begin = pos;
            utf8::next(piece.text, pos);
            const std::string character = piece.text.substr(begin, pos - begin);
            // An empty line takes its character even if that is too wide, so no empty lines are
            // emitted here and the loop moves on.
            if (!line.empty() && !fits(line + character)) {
                finish();
                wrapped = true;
            }
            line += character;
        }
    }
    finish();
    return lines;
}

}  // namespace engine
