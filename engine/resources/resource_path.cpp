/*
 * Checks the text of a resource path, first its ends and bytes, then the parts between slashes,
 * without touching the disk.
 */
#include "engine/resources/resource_path.h"

namespace engine {

bool isSafeResourcePath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.back() == '/') return false;
    // Unsigned, because UTF-8 bytes from 0x80 up would be negative as a signed char and count as
    // control characters.
    for (unsigned char c : path) {
        if (c < 0x20 || c == 0x7f || c == '\\') return false;
    }
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t slash = path.find('/', start);
        const std::string_view part = path.substr(
            start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        // Whole parts are compared: "a/../b" and "a//b" are refused, "a..b" passes.
        if (part.empty() || part == "." || part == "..") return false;
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return true;
}

}  // namespace engine
