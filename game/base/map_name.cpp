#include "game/base/map_name.h"

#include <algorithm>

namespace town {

namespace {
constexpr std::string_view kPrefix = "map_";
// Far more digits than six map slots will ever need, short enough for any file system.
constexpr std::size_t kMaxDigits = 9;
}  // namespace

bool IsMapName(std::string_view name) {
    if (!name.starts_with(kPrefix)) return false;
    const std::string_view digits = name.substr(kPrefix.size());
    if (digits.empty() || digits.size() > kMaxDigits) return false;
    return std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace town
