#include "engine/core/fields.h"

#include <cctype>

namespace engine {

const std::string* EnumInfo::nameOf(int value) const {
    for (const auto& [name, v] : values) {
        if (v == value) return &name;
    }
    return nullptr;
}

namespace {
bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}
}  // namespace

bool EnumInfo::valueOf(std::string_view name, int& value, bool ignoreCase) const {
    for (const auto& [n, v] : values) {
        if (n == name) {
            value = v;
            return true;
        }
    }
    if (!ignoreCase) return false;
    for (const auto& [n, v] : values) {
        if (equalsIgnoringCase(n, name)) {
            value = v;
            return true;
        }
    }
    return false;
}

}  // namespace engine
