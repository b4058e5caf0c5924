/*
 * Maps enumeration values to names and back by linear search; the first matching entry wins, and a
 * failed valueOf() leaves the caller's value untouched.
 */
#include "engine/core/fields.h"

#include "engine/core/ascii_case.h"

namespace engine {

const std::string* EnumInfo::nameOf(int value) const {
    for (const auto& [name, v] : values) {
        if (v == value) return &name;
    }
    return nullptr;
}

bool EnumInfo::valueOf(std::string_view name, int& value, bool ignoreCase) const {
    for (const auto& [n, v] : values) {
        if (n == name) {
            value = v;
            return true;
        }
    }
    if (!ignoreCase) return false;
    // A separate pass, so with "Up" listed before "up", a search for "up" still finds the second.
    for (const auto& [n, v] : values) {
        if (equalsIgnoringAsciiCase(n, name)) {
            value = v;
            return true;
        }
    }
    return false;
}

}  // namespace engine
