#include "engine/render/image_codec.h"

#include <SDL.h>
#include <SDL_image.h>
#include <spng.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "engine/resources/png_decode.h"

namespace engine {

namespace {

struct SpngDeleter {
    void operator()(spng_ctx* ctx) const { spng_ctx_free(ctx); }
};

struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};

using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

enum class PictureFormat { Png, Jpeg, Other };

PictureFormat formatOf(std::span<const std::uint8_t> bytes) {
    static constexpr std::uint8_t kPng[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (bytes.size() >= sizeof kPng && std::memcmp(bytes.data(), kPng, sizeof kPng) == 0)
        return PictureFormat::Png;
    if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF)
        return PictureFormat::Jpeg;
    return PictureFormat::Other;
}

std::uint32_t bigEndian(std::span<const std::uint8_t> bytes, std::size_t at, int count) {
    std::uint32_t value = 0;
    for (int i = 0; i < count; ++i) value = value << 8 | bytes[at + i];
    return value;
}

bool sideFits(std::uint32_t side) { return side > 0 && side <= kMaxDecodedSide; }

// The size the header claims, checked before the decoder allocates for it: a
// few bytes can claim a picture of gigabytes.
bool claimedSizeFits(std::span<const std::uint8_t> bytes, PictureFormat format) {
    if (format == PictureFormat::Png) {
        // Signature, then the IHDR chunk: length, "IHDR", width, height.
        if (bytes.size() < 24) return false;
        return sideFits(bigEndian(bytes, 16, 4)) && sideFits(bigEndian(bytes, 20, 4));
    }
    // JPEG: walk the markers to the first start of frame (SOF0..SOF15 but
    // DHT, JPG and DAC), which holds the height and the width.
    std::size_t at = 2;
    while (at + 4 <= bytes.size()) {
        if (bytes[at] != 0xFF) return false;
        const std::uint8_t marker = bytes[at + 1];
        if (marker == 0xFF) {
            ++at;
            continue;
        }
        const std::uint32_t length = bigEndian(bytes, at + 2, 2);
        const bool startOfFrame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (startOfFrame) {
            if (at + 9 > bytes.size()) return false;
            return sideFits(bigEndian(bytes, at + 5, 2)) && sideFits(bigEndian(bytes, at + 7, 2));
        }
        if (length < 2) return false;
        at += 2 + length;
    }
    return false;
}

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
    // PNG and JPEG only: SDL_image would otherwise guess among a dozen more
    // formats (SVG, XCF, PCX, ...) for whatever bytes a file or a download holds.
    const PictureFormat format = formatOf(bytes);
    if (format == PictureFormat::Other || bytes.size() > static_cast<std::size_t>(INT_MAX) ||
        !claimedSizeFits(bytes, format))
        return std::nullopt;
    // PNG through libspng: SDL_image's libpng path spent minutes in inflate on
    // a 1 KB file whose IDAT length ran past its end (found by fuzzing).
    if (format == PictureFormat::Png) {
        return decodePng(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    }
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!stream) return std::nullopt;
    SurfacePtr decoded(IMG_LoadJPG_RW(stream));
    SDL_RWclose(stream);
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
