/*
 * Turns hexadecimal text into colour components and blends colours linearly, the step that darker
 * and lighter in the header build on.
 */
#include "tools/assetgen/colour.h"

namespace assetgen {

namespace {

int hexDigit(char digit) {
    if (digit >= '0' && digit <= '9') return digit - '0';
    if (digit >= 'a' && digit <= 'f') return digit - 'a' + 10;
    if (digit >= 'A' && digit <= 'F') return digit - 'A' + 10;
    return -1;
}

}  // namespace

std::optional<Colour> Colour::parse(std::string_view text) {
    if (text.size() != 7 && text.size() != 9) return std::nullopt;
    if (text[0] != '#') return std::nullopt;
    double parts[4] = {0, 0, 0, 1};
    // Both accepted lengths are odd, so the digits after the hash pair up and text[i + 1] stays in
    // range. "#FF8000" gives 1, 128/255 and 0, and alpha keeps its preset 1.
    for (size_t i = 1, part = 0; i < text.size(); i += 2, ++part) {
        int hi = hexDigit(text[i]);
        int lo = hexDigit(text[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        parts[part] = (hi * 16 + lo) / 255.0;
    }
    return Colour{parts[0], parts[1], parts[2], parts[3]};
}

// Amount 0 gives this colour and 1 the other; amounts outside that range are not clamped.
Colour Colour::mixedWith(const Colour& other, double amount) const {
    return {r + (other.r - r) * amount, g + (other.g - g) * amount, b + (other.b - b) * amount,
            a + (other.a - a) * amount};
}

}  // namespace assetgen
