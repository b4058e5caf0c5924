/*
 * Converts between cell coordinates and anchor names, and finds an object's cell through its
 * parent's name. Parsing is strict: both halves must be whole non-negative decimal numbers, or
 * there is no address.
 */
#include "game/map/anchor_name.h"

#include <charconv>
#include <string>

#include "engine/core/context.h"
#include "engine/core/object.h"

namespace town {

namespace {

std::optional<int> parseNumber(std::string_view text) {
    int value = 0;
    const char* end = text.data() + text.size();
    auto [rest, error] = std::from_chars(text.data(), end, value);
    // from_chars stops quietly at the first foreign character, so "12a" is caught by rest != end;
    // it also accepts a minus sign, hence the range check. Too large a number arrives as an error.
    if (text.empty() || error != std::errc() || rest != end || value < 0) return std::nullopt;
    return value;
}

}  // namespace

std::string AnchorName(int x, int y) { return std::to_string(x) + "_" + std::to_string(y); }

std::optional<CellAddress> ParseAnchorName(std::string_view name) {
    // Splits at the first underscore, so "3_4_5" leaves "4_5" as y and is refused.
    const auto split = name.find('_');
    if (split == std::string_view::npos) return std::nullopt;
    const auto x = parseNumber(name.substr(0, split));
    const auto y = parseNumber(name.substr(split + 1));
    if (!x || !y) return std::nullopt;
    return CellAddress{*x, *y};
}

std::optional<CellAddress> AnchorAddressOf(const engine::Object& object) {
    const engine::Object* anchor = object.parent();
    // An object without a parent takes the same error path as one under a misnamed parent.
    auto address = anchor ? ParseAnchorName(anchor->name()) : std::nullopt;
    if (!address) {
        object.context().log().error(
            "Building object " + object.name() +
            " does not stand in a cell anchor: it takes no part in the map");
    }
    return address;
}

}  // namespace town
