/*
 * Converts pictures between cairo's premultiplied words, the straight RGBA bytes an Image holds,
 * and PNG data. fromSurface divides colour by alpha and toSurface multiplies it back, both
 * rounding to nearest, while encodePng and decodePng pass the straight bytes to libspng unchanged.
 * PNG failures are reported by an empty vector or an empty optional, not by an exception.
 */
#include "tools/assetgen/image.h"

#include <spng.h>

#include <memory>

namespace assetgen {

namespace {

// Frees the libspng context on each return path, including the early error returns.
struct SpngDeleter {
    void operator()(spng_ctx* ctx) const { spng_ctx_free(ctx); }
};
using SpngContext = std::unique_ptr<spng_ctx, SpngDeleter>;

}  // namespace

// Starts as transparent black. The cast makes the byte count a size_t product, so large pictures
// do not overflow int.
Image::Image(int width, int height)
    : width_(width), height_(height), rgba_(size_t(width) * height * 4, 0) {}

// Expects a 32-bit ARGB surface, since rows are read as whole words. The flush makes cairo finish
// pending drawing before the memory is read.
Image Image::fromSurface(cairo_surface_t* surface) {
    cairo_surface_flush(surface);
    Image image(cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface));
    const int stride = cairo_image_surface_get_stride(surface);
    const uint8_t* data = cairo_image_surface_get_data(surface);
    // Cairo stores premultiplied ARGB in native-endian 32-bit words.
    for (int y = 0; y < image.height_; ++y) {
        // The stride is in bytes and may exceed width * 4, so rows are located on the byte pointer
        // before the cast.
        const uint32_t* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * stride);
        for (int x = 0; x < image.width_; ++x) {
            const uint32_t word = row[x];
            const uint32_t alpha = word >> 24;
            uint8_t* out = image.pixel(x, y);
            out[3] = uint8_t(alpha);
            // Fully transparent pixels carry no colour, and dividing by their alpha would be a
            // division by zero.
            if (alpha == 0) {
                out[0] = out[1] = out[2] = 0;
                continue;
            }
            // Adding alpha / 2 rounds to nearest: stored red 64 at alpha 128 gives (16320 + 64) /
            // 128 = 128.
            out[0] = uint8_t((((word >> 16) & 0xff) * 255 + alpha / 2) / alpha);
            out[1] = uint8_t((((word >> 8) & 0xff) * 255 + alpha / 2) / alpha);
            out[2] = uint8_t(((word & 0xff) * 255 + alpha / 2) / alpha);
        }
    }
    return image;
}

cairo_surface_t* Image::toSurface() const {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width_, height_);
    const int stride = cairo_image_surface_get_stride(surface);
    uint8_t* data = cairo_image_surface_get_data(surface);
    for (int y = 0; y < height_; ++y) {
        uint32_t* row = reinterpret_cast<uint32_t*>(data + size_t(y) * stride);
        for (int x = 0; x < width_; ++x) {
            const uint8_t* source = pixel(x, y);
            const uint32_t alpha = source[3];
            // Inverse of the division in fromSurface: 128 at alpha 128 gives (16384 + 127) / 255 =
            // 64. Opaque pixels survive exactly, but faint ones lose precision: 200 at alpha 1 is
            // stored as 1 and reads back as 255.
            const uint32_t red = (source[0] * alpha + 127) / 255;
            const uint32_t green = (source[1] * alpha + 127) / 255;
            const uint32_t blue = (source[2] * alpha + 127) / 255;
            row[x] = (alpha << 24) | (red << 16) | (green << 8) | blue;
        }
    }
    // Cairo must be told that its memory was changed directly, or it may use stale cached
    // contents.
    cairo_surface_mark_dirty(surface);
    return surface;
}

std::vector<uint8_t> Image::encodePng() const {
    SpngContext ctx(spng_ctx_new(SPNG_CTX_ENCODER));
    spng_set_option(ctx.get(), SPNG_ENCODE_TO_BUFFER, 1);
    spng_set_option(ctx.get(), SPNG_IMG_COMPRESSION_LEVEL, 6);
    spng_ihdr ihdr{};
    ihdr.width = uint32_t(width_);
    ihdr.height = uint32_t(height_);
    ihdr.bit_depth = 8;
    ihdr.color_type = SPNG_COLOR_TYPE_TRUECOLOR_ALPHA;
    spng_set_ihdr(ctx.get(), &ihdr);
    if (spng_encode_image(ctx.get(), rgba_.data(), rgba_.size(), SPNG_FMT_PNG,
                          SPNG_ENCODE_FINALIZE) != 0) {
        return {};
    }
    size_t size = 0;
    int error = 0;
    void* buffer = spng_get_png_buffer(ctx.get(), &size, &error);
    if (buffer == nullptr || error != 0) return {};
    std::vector<uint8_t> bytes(static_cast<uint8_t*>(buffer), static_cast<uint8_t*>(buffer) + size);
    // libspng hands ownership of the buffer to the caller, and it comes from malloc, so free
    // releases it after the copy.
    free(buffer);
    return bytes;
}

std::optional<Image> Image::decodePng(const std::vector<uint8_t>& bytes, std::string* error) {
    SpngContext ctx(spng_ctx_new(0));
    // Makes a checksum mismatch in critical and ancillary chunks alike a decoding error.
    spng_set_crc_action(ctx.get(), SPNG_CRC_ERROR, SPNG_CRC_ERROR);
    if (spng_set_png_buffer(ctx.get(), bytes.data(), bytes.size()) != 0) {
        if (error) *error = "not a PNG buffer";
        return std::nullopt;
    }
    spng_ihdr ihdr{};
    if (int rc = spng_get_ihdr(ctx.get(), &ihdr); rc != 0) {
        if (error) *error = spng_strerror(rc);
        return std::nullopt;
    }
    size_t size = 0;
    // RGBA8 output is four bytes per pixel whatever the file's own colour type, which matches what
    // the Image constructor allocates.
    if (int rc = spng_decoded_image_size(ctx.get(), SPNG_FMT_RGBA8, &size); rc != 0) {
        if (error) *error = spng_strerror(rc);
        return std::nullopt;
    }
    Image image(int(ihdr.width), int(ihdr.height));
    if (int rc = spng_decode_image(ctx.get(), image.rgba_.data(), size, SPNG_FMT_RGBA8, 0);
        rc != 0) {
        if (error) *error = spng_strerror(rc);
        return std::nullopt;
    }
    return image;
}

}  // namespace assetgen
