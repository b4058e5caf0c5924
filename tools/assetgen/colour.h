#pragma once
// An RGBA colour with components in 0..1, read from the "#RRGGBB" or
// "#RRGGBBAA" text the asset tables use, with the few blends the painters need.

#include <optional>
#include <string_view>

namespace assetgen {

struct Colour {
    double r = 0, g = 0, b = 0, a = 1;

    // Parses "#RRGGBB" or "#RRGGBBAA"; anything else gives nothing.
    static std::optional<Colour> parse(std::string_view text);

    Colour mixedWith(const Colour& other, double amount) const;
    Colour darker(double amount) const { return mixedWith({0, 0, 0, a}, amount); }
    Colour lighter(double amount) const { return mixedWith({1, 1, 1, a}, amount); }
    Colour withAlpha(double alpha) const { return {r, g, b, alpha}; }
};

}  // namespace assetgen
