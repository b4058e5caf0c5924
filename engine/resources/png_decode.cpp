/*
 * Decodes PNG bytes in memory to RGBA pixels through a libspng context that lives for one call,
 * giving up with nullopt at the first failed step instead of returning a partial bitmap.
 */
#include "engine/resources/png_decode.h"

#include <spng.h>

#include <memory>

namespace engine {

std::optional<Bitmap> decodePng(const std::vector<std::uint8_t>& bytes) {
    if (bytes.empty()) return std::nullopt;
    std::unique_ptr<spng_ctx, decltype(&spng_ctx_free)> ctx(spng_ctx_new(0), spng_ctx_free);
    if (!ctx) return std::nullopt;
    // Pictures larger than this are not ours: refuse instead of allocating.
    spng_set_image_limits(ctx.get(), 8192, 8192);
    if (spng_set_png_buffer(ctx.get(), bytes.data(), bytes.size()) != 0) return std::nullopt;
    spng_ihdr header{};
    if (spng_get_ihdr(ctx.get(), &header) != 0) return std::nullopt;
    std::size_t size = 0;
    if (spng_decoded_image_size(ctx.get(), SPNG_FMT_RGBA8, &size) != 0) return std::nullopt;
    Bitmap bitmap;
    bitmap.width = static_cast<int>(header.width);
    bitmap.height = static_cast<int>(header.height);
    // Four bytes per pixel, so a 64 × 32 picture needs 8192 bytes; the decoder is given this same
    // size.
    bitmap.pixels.resize(size);
    if (spng_decode_image(ctx.get(), bitmap.pixels.data(), size, SPNG_FMT_RGBA8,
                          SPNG_DECODE_TRNS) != 0)
        return std::nullopt;
    return bitmap;
}

}  // namespace engine
