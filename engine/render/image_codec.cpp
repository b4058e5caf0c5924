#include "engine/render/image_codec.h"

#include <SDL.h>
#include <SDL_image.h>
#include <spng.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace engine {

namespace {

struct SpngDeleter {
    void operator()(spng_ctx* ctx) const { spng_ctx_free(ctx); }
};

struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};

using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

}  // namespace

std::vector<std::uint8_t> encodePng(const Bitmap& bitmap) {
    const std::size_t expected = static_cast<std::size_t>(bitmap.width) * bitmap.height * 4;
    if (bitmap.empty() || bitmap.pixels.size() != expected) return {};

    std::unique_ptr<spng_ctx, SpngDeleter> ctx(spng_ctx_new(SPNG_CTX_ENCODER));
    if (!ctx) return {};
    spng_set_option(ctx.get(), SPNG_ENCODE_TO_BUFFER, 1);
    spng_set_option(ctx.get(), SPNG_IMG_COMPRESSION_LEVEL, 1);
    spng_set_option(ctx.get(), SPNG_FILTER_CHOICE, SPNG_DISABLE_FILTERING);

    spng_ihdr header{};
    header.width = static_cast<std::uint32_t>(bitmap.width);
    header.height = static_cast<std::uint32_t>(bitmap.height);
    header.bit_depth = 8;
    header.color_type = SPNG_COLOR_TYPE_TRUECOLOR_ALPHA;
    if (spng_set_ihdr(ctx.get(), &header) != 0) return {};
    if (spng_encode_image(ctx.get(), bitmap.pixels.data(), bitmap.pixels.size(), SPNG_FMT_PNG,
                          SPNG_ENCODE_FINALIZE) != 0)
        return {};

    std::size_t size = 0;
    int error = 0;
    void* buffer = spng_get_png_buffer(ctx.get(), &size, &error);
    if (!buffer || error != 0) {
        std::free(buffer);
        return {};
    }
    const auto* bytes = static_cast<const std::uint8_t*>(buffer);
    std::vector<std::uint8_t> out(bytes, bytes + size);
    std::free(buffer);
    return out;
}

std::optional<Bitmap> decodeImage(std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) return std::nullopt;
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!stream) return std::nullopt;
    SurfacePtr decoded(IMG_Load_RW(stream, 1));
    if (!decoded) return std::nullopt;
    if (decoded->w <= 0 || decoded->h <= 0 || decoded->w > kMaxDecodedSide ||
        decoded->h > kMaxDecodedSide)
        return std::nullopt;
    // Palette pictures carry their transparency as a colour key: the
    // conversion turns it into alpha.
    SurfacePtr rgba(SDL_ConvertSurfaceFormat(decoded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba) return std::nullopt;

    Bitmap bitmap;
    bitmap.width = rgba->w;
    bitmap.height = rgba->h;
    const std::size_t rowBytes = static_cast<std::size_t>(bitmap.width) * 4;
    bitmap.pixels.resize(rowBytes * bitmap.height);
    if (SDL_MUSTLOCK(rgba.get())) SDL_LockSurface(rgba.get());
    const auto* source = static_cast<const std::uint8_t*>(rgba->pixels);
    for (int row = 0; row < bitmap.height; ++row) {
        std::memcpy(bitmap.pixels.data() + row * rowBytes, source + row * rgba->pitch, rowBytes);
    }
    if (SDL_MUSTLOCK(rgba.get())) SDL_UnlockSurface(rgba.get());
    return bitmap;
}

}  // namespace engine
