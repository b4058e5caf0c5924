#pragma once
// PNG bytes to an RGBA bitmap (libspng). Returns nullopt for anything that
// is not a decodable PNG.

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/assets.h"

namespace engine {

std::optional<Bitmap> decodePng(const std::vector<std::uint8_t>& bytes);

}  // namespace engine
