/*
 * Decodes UTF-8 one code point at a time and sorts code points into the classes that line breaking
 * needs. next() takes the sequence length from the lead byte, gathers six bits from each following
 * byte and checks the finished value. A failed check moves on by a single byte, so a caller that
 * loops to the end of the text makes progress on malformed input too. The classifiers keep no
 * state and test one code point against fixed ranges or a small table.
 */
#include "engine/render/utf8.h"

#include <algorithm>
#include <array>

namespace engine::utf8 {

char32_t next(std::string_view text, std::size_t& pos) {
    constexpr char32_t kReplacement = 0xFFFD;
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    // `pos` must be below text.size(): this read comes before any length check.
    const unsigned char lead = byte(pos);
    int length = 0;
    char32_t c = 0;
    if (lead < 0x80) {
        ++pos;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
        c = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        c = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        c = lead & 0x07;
    } else {
        ++pos;
        return kReplacement;
    }
    if (pos + length > text.size()) {
        ++pos;
        return kReplacement;
    }
    for (int i = 1; i < length; ++i) {
        const unsigned char b = byte(pos + i);
        if ((b & 0xC0) != 0x80) {
            ++pos;
            return kReplacement;
        }
        // E4 B8 AD runs 0x4, then 0x138, then 0x4E2D.
        c = (c << 6) | (b & 0x3F);
    }
    // Overlong forms, surrogates and values past Unicode are malformed.
    static constexpr std::array<char32_t, 5> kMinimum{0, 0, 0x80, 0x800, 0x10000};
    // C0 80 decodes to 0, below the two-byte minimum 0x80, so it is refused.
    if (c < kMinimum[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        ++pos;
        return kReplacement;
    }
    pos += length;
    return c;
}

bool breaksAnywhere(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) ||  // CJK radicals, punctuation, kana, ideographs
           (c >= 0xAC00 && c <= 0xD7AF) ||  // Hangul syllables
           (c >= 0xF900 && c <= 0xFAFF) ||  // compatibility ideographs
           (c >= 0xFE30 && c <= 0xFE4F) ||  // CJK compatibility forms
           (c >= 0xFF00 && c <= 0xFFEF) ||  // full-width forms
           (c >= 0x20000 && c <= 0x3FFFF);  // supplementary ideographs
}

bool isClosingPunctuation(char32_t c) {
    static constexpr char32_t kClosing[] = {
        U'，', U'。', U'、', U'；', U'：', U'！', U'？', U'）', U'》', U'」', U'』', U'】', U'〉',
        U'”',  U'’',  U'…',  U'～', U'·',  U',',  U'.',  U'!',  U'?',  U';',  U':',  U')'};
    return std::find(std::begin(kClosing), std::end(kClosing), c) != std::end(kClosing);
}

bool isOpeningPunctuation(char32_t c) {
    static constexpr char32_t kOpening[] = {U'（', U'《', U'「', U'『', U'【',
                                            U'〈', U'“',  U'‘',  U'('};
    return std::find(std::begin(kOpening), std::end(kOpening), c) != std::end(kOpening);
}

}  // namespace engine::utf8
