#pragma once
// A cairo drawing surface with the helpers every painter shares: colours,
// rounded shapes, emoji placed by their inked box, outlined text, and soft
// blurred shadows.

#include <cairo.h>

#include <functional>
#include <string_view>

#include "tools/assetgen/colour.h"
#include "tools/assetgen/fonts.h"
#include "tools/assetgen/image.h"

namespace assetgen {

class Canvas {
  public:
    Canvas(int width, int height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    cairo_t* cr() const { return cr_; }
    int width() const { return width_; }
    int height() const { return height_; }
    Image image() const { return Image::fromSurface(surface_); }

    void setColour(const Colour& colour) const;

    // Draws the emoji with its inked box fitted into a size x size square whose
    // bottom centre is at (x, bottom). Mirrored emoji are flipped left-right.
    void emoji(Fonts& fonts, std::string_view text, double x, double bottom, double size,
               bool mirror = false, double alpha = 1.0) const;
    // Paints `picture` through `toCanvas`, which maps picture pixels to canvas pixels.
    void paintImage(const Image& picture, const cairo_matrix_t& toCanvas, double alpha = 1.0) const;

    // Text centred on x with its baseline at y; an outline is drawn first when
    // outlineWidth > 0.
    void text(Fonts& fonts, std::string_view text, double x, double baseline, double size,
              const Colour& fill, bool bold, const Colour& outline = {},
              double outlineWidth = 0) const;
    double textWidth(Fonts& fonts, std::string_view text, double size, bool bold) const;

    // Fills the shape made by `path` (called with a fresh path) blurred by
    // `blur` pixels, in `colour`: a soft shadow or glow.
    void softShape(const std::function<void(cairo_t*)>& path, double blur,
                   const Colour& colour) const;

    static void roundedRect(cairo_t* cr, double x, double y, double width, double height,
                            double radius);

  private:
    int width_, height_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

}  // namespace assetgen
