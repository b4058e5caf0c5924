#pragma once
// Objects placed in an anchor find their cell from the anchor's name, the
// decimal x, "_" and the decimal y ("0_17").

#include <optional>
#include <string>
#include <string_view>

namespace engine {
class Object;
}

namespace town {

struct CellAddress {
    int x = 0;
    int y = 0;
};

// The name of the anchor (and of the cell) at (x, y).
std::string AnchorName(int x, int y);
// The address in an anchor name; none for a name of another form.
std::optional<CellAddress> ParseAnchorName(std::string_view name);
// The address of the anchor that `object` stands in (its parent), logging
// an error naming the object when the parent's name is not an address.
std::optional<CellAddress> AnchorAddressOf(const engine::Object& object);

}  // namespace town
