// Picture bytes as the game meets them: thumbnails and downloaded icons
// (through SDL_image) and the asset folder's PNGs (through libspng). Either
// decoder gives a bitmap of the size it claims, or nothing.

#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "engine/render/image_codec.h"
#include "engine/resources/png_decode.h"

namespace {

void check(const std::optional<engine::Bitmap>& bitmap) {
    if (!bitmap) return;
    const auto expected = static_cast<std::size_t>(bitmap->width) * bitmap->height * 4;
    if (bitmap->width <= 0 || bitmap->height <= 0 || bitmap->pixels.size() != expected)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::uint8_t> bytes(data, data + size);
    check(engine::decodeImage(std::span<const std::uint8_t>(bytes)));
    check(engine::decodePng(bytes));
    return 0;
}
