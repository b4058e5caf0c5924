#pragma once
// A picture as straight-alpha RGBA bytes, row by row from the top: what the
// runtime asset folder stores. Converts from cairo's premultiplied surfaces and
// encodes and decodes PNG with libspng. Encoding writes no time or text chunks,
// so the same pixels always give the same bytes.

#include <cairo.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace assetgen {

class Image {
  public:
    Image() = default;
    Image(int width, int height);

    static Image fromSurface(cairo_surface_t* surface);
    // Decodes PNG bytes; corrupt data gives nothing and fills `error`.
    static std::optional<Image> decodePng(const std::vector<uint8_t>& bytes, std::string* error);

    std::vector<uint8_t> encodePng() const;
    // A premultiplied cairo surface holding these pixels (caller destroys it).
    cairo_surface_t* toSurface() const;

    int width() const { return width_; }
    int height() const { return height_; }
    const uint8_t* pixel(int x, int y) const { return &rgba_[(size_t(y) * width_ + x) * 4]; }
    uint8_t* pixel(int x, int y) { return &rgba_[(size_t(y) * width_ + x) * 4]; }
    const std::vector<uint8_t>& bytes() const { return rgba_; }

  private:
    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> rgba_;
};

}  // namespace assetgen
