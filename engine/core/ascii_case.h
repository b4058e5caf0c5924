#pragma once
// ASCII letter case for names that the engine matches loosely (enumeration
// value names, device and key names, URL schemes, locale tags). Bytes
// outside ASCII, such as UTF-8 Chinese, compare exactly.

#include <string>
#include <string_view>

namespace engine {

bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b);
std::string toAsciiLower(std::string_view text);

}  // namespace engine
