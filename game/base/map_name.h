#pragma once
// Map names are "map_" followed by a decimal number ("map_3"). A map name
// taken from the preference store ends up in file paths (thumbnails), so
// anything else is refused before it reaches the file system.

#include <string_view>

namespace town {

bool IsMapName(std::string_view name);

}  // namespace town
