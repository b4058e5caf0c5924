#pragma once
// Names of keys as scripts and logs spell them ("Escape", "Home", "Menu", ...).

#include <optional>
#include <string_view>

#include "engine/input/input.h"

namespace engine {

// The key of a name, ignoring letter case; none for a name no key has.
std::optional<Key> keyFromName(std::string_view name);
const char* keyName(Key key);

}  // namespace engine
