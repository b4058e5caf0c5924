/*
 * Wraps one cairo image surface and its context, and draws shapes, pictures, text and blurred
 * shadows onto it. Emoji go through paintImage(), while softShape() draws into a separate mask,
 * blurs it with blurAlpha() and paints colour through it. The methods are const although they
 * draw, because they change only what the cairo pointers refer to. They share one context, so a
 * path left open by a caller can leak into the next call.
 */
#include "tools/assetgen/canvas.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace assetgen {

namespace {

// One box-blur pass of radius r along rows (horizontal) or columns of an A8 surface.
void boxBlurPass(std::vector<float>& values, int width, int height, int radius, bool horizontal) {
    // Results go to a second buffer because the sliding window still needs the original values it
    // drops. Pixels outside count as zero while the divisor stays 2 * radius + 1, so shapes fade
    // at the border. With radius 1, the row 0, 0, 255, 0, 0 becomes 0, 85, 85, 85, 0.
    std::vector<float> out(values.size());
    const int length = horizontal ? width : height;
    const int lines = horizontal ? height : width;
    for (int line = 0; line < lines; ++line) {
        auto at = [&](int i) -> float& {
            return horizontal ? values[size_t(line) * width + i] : values[size_t(i) * width + line];
        };
        auto outAt = [&](int i) -> float& {
            return horizontal ? out[size_t(line) * width + i] : out[size_t(i) * width + line];
        };
        double sum = 0;
        for (int i = -radius; i <= radius; ++i) sum += (i >= 0 && i < length) ? at(i) : 0.0f;
        for (int i = 0; i < length; ++i) {
            outAt(i) = float(sum / (2 * radius + 1));
            // Moving the window adds one value and drops one, so the cost per pixel doesn't grow
            // with the radius.
            const int add = i + radius + 1, drop = i - radius;
            if (add < length) sum += at(add);
            if (drop >= 0) sum -= at(drop);
        }
    }
    values.swap(out);
}

// Blurs the A8 surface inside the box (x0, y0)-(x1, y1); the rest is empty.
void blurAlpha(cairo_surface_t* surface, double blur, int x0, int y0, int x1, int y1) {
    // Cairo must finish pending drawing before the bytes are read, and be told through mark_dirty
    // after they are changed. The surface needs one byte per pixel, and the box must lie within
    // it.
    cairo_surface_flush(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    uint8_t* data = cairo_image_surface_get_data(surface);
    const int width = x1 - x0, height = y1 - y0;
    if (width <= 0 || height <= 0) return;
    std::vector<float> values(size_t(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            values[size_t(y) * width + x] = data[size_t(y + y0) * stride + x + x0];
    // Three box passes approximate a Gaussian of the given radius.
    const int radius = std::max(1, int(std::lround(blur / 1.7)));
    // A blur of 5 gives radius 3, so three passes spread the shape by up to 9 pixels. The radius
    // is at least 1, so even a blur of 0 softens a little.
    for (int pass = 0; pass < 3; ++pass) {
        boxBlurPass(values, width, height, radius, true);
        boxBlurPass(values, width, height, radius, false);
    }
    // The clamp catches rounding drift in the running sums before the cast to a byte.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            data[size_t(y + y0) * stride + x + x0] =
                uint8_t(std::clamp(values[size_t(y) * width + x], 0.0f, 255.0f));
    cairo_surface_mark_dirty(surface);
}

}  // namespace

Canvas::Canvas(int width, int height)
    : width_(width),
      height_(height),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      cr_(cairo_create(surface_)) {}

Canvas::~Canvas() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

void Canvas::setColour(const Colour& colour) const {
    cairo_set_source_rgba(cr_, colour.r, colour.g, colour.b, colour.a);
}

void Canvas::emoji(Fonts& fonts, std::string_view text, double x, double bottom, double size,
                   bool mirror, double alpha) const {
    auto glyph = fonts.emoji(text);
    if (glyph->empty()) return;
    const Image& pixels = glyph->pixels;
    // The longer side is fitted to size: a 100 x 50 glyph at size 40 is drawn 40 x 20, standing on
    // bottom.
    const double scale = size / std::max(pixels.width(), pixels.height());
    cairo_matrix_t matrix;
    // Mirroring negates the x scale, so the origin moves to the right edge to keep the glyph
    // centred on x.
    cairo_matrix_init(&matrix, mirror ? -scale : scale, 0, 0, scale,
                      mirror ? x + pixels.width() * scale / 2 : x - pixels.width() * scale / 2,
                      bottom - pixels.height() * scale);
    paintImage(pixels, matrix, alpha);
}

void Canvas::paintImage(const Image& picture, const cairo_matrix_t& toCanvas, double alpha) const {
    cairo_surface_t* source = picture.toSurface();
    cairo_save(cr_);
    cairo_transform(cr_, &toCanvas);
    cairo_set_source_surface(cr_, source, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr_), CAIRO_FILTER_BEST);
    // Padding repeats the border pixels so that filtering doesn't fade the edges. It would also
    // smear them over the whole canvas, hence the clip to the picture's rectangle.
    cairo_pattern_set_extend(cairo_get_source(cr_), CAIRO_EXTEND_PAD);
    cairo_rectangle(cr_, 0, 0, picture.width(), picture.height());
    cairo_clip(cr_);
    cairo_paint_with_alpha(cr_, alpha);
    cairo_restore(cr_);
    cairo_surface_destroy(source);
}

double Canvas::textWidth(Fonts& fonts, std::string_view text, double size, bool bold) const {
    // Cairo needs a terminated string, which a string_view doesn't promise.
    const std::string textCopy(text);
    cairo_save(cr_);
    cairo_set_font_face(cr_, fonts.textFace(bold));
    cairo_set_font_size(cr_, size);
    cairo_text_extents_t extents;
    cairo_text_extents(cr_, textCopy.c_str(), &extents);
    cairo_restore(cr_);
    // The advance, not the inked width, so trailing spaces count; text() centres by the same
    // measure.
    return extents.x_advance;
}

void Canvas::text(Fonts& fonts, std::string_view text, double x, double baseline, double size,
                  const Colour& fill, bool bold, const Colour& outline, double outlineWidth) const {
    const std::string textCopy(text);
    cairo_save(cr_);
    cairo_set_font_face(cr_, fonts.textFace(bold));
    cairo_set_font_size(cr_, size);
    cairo_text_extents_t extents;
    cairo_text_extents(cr_, textCopy.c_str(), &extents);
    cairo_move_to(cr_, x - extents.x_advance / 2, baseline);
    cairo_text_path(cr_, textCopy.c_str());
    // The fill then covers the inner half of the stroke, so an outline of 6 shows 3 pixels outside
    // the letters.
    if (outlineWidth > 0) {
        setColour(outline);
        cairo_set_line_width(cr_, outlineWidth);
        cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr_);
    }
    setColour(fill);
    cairo_fill(cr_);
    cairo_restore(cr_);
}

void Canvas::softShape(const std::function<void(cairo_t*)>& path, double blur,
                       const Colour& colour) const {
    cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, width_, height_);
    cairo_t* maskCr = cairo_create(mask);
    cairo_set_source_rgba(maskCr, 0, 0, 0, 1);
    path(maskCr);
    double left, top, right, bottom;
    // The extents must be read before the fill, which clears the path.
    cairo_fill_extents(maskCr, &left, &top, &right, &bottom);
    cairo_fill(maskCr);
    cairo_destroy(maskCr);
    // Only the shape's box, grown by the blur's reach, can change.
    const double reach = 3 * std::max(1.0, std::round(blur / 1.7)) + 2;
    blurAlpha(mask, blur, std::max(0, int(left - reach)), std::max(0, int(top - reach)),
              std::min(width_, int(std::ceil(right + reach))),
              std::min(height_, int(std::ceil(bottom + reach))));
    cairo_save(cr_);
    setColour(colour);
    // The mask is in canvas pixels, so the context should have no transform of its own here.
    cairo_mask_surface(cr_, mask, 0, 0);
    cairo_restore(cr_);
    cairo_surface_destroy(mask);
}

void Canvas::roundedRect(cairo_t* cr, double x, double y, double width, double height,
                         double radius) {
    // Capping the radius at half the shorter side keeps the corners from overlapping; at the cap
    // the short ends become half circles. Cairo joins the four arcs with the straight sides.
    radius = std::min({radius, width / 2, height / 2});
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + width - radius, y + radius, radius, -M_PI / 2, 0);
    cairo_arc(cr, x + width - radius, y + height - radius, radius, 0, M_PI / 2);
    cairo_arc(cr, x + radius, y + height - radius, radius, M_PI / 2, M_PI);
    cairo_arc(cr, x + radius, y + radius, radius, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

}  // namespace assetgen
