#include "tools/assetgen/canvas.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace assetgen {

namespace {

// One box-blur pass of radius r along rows (horizontal) or columns of an A8 surface.
void boxBlurPass(std::vector<float>& a, int w, int h, int r, bool horizontal) {
    std::vector<float> out(a.size());
    const int length = horizontal ? w : h;
    const int lines = horizontal ? h : w;
    for (int line = 0; line < lines; ++line) {
        auto at = [&](int i) -> float& {
            return horizontal ? a[size_t(line) * w + i] : a[size_t(i) * w + line];
        };
        auto outAt = [&](int i) -> float& {
            return horizontal ? out[size_t(line) * w + i] : out[size_t(i) * w + line];
        };
        double sum = 0;
        for (int i = -r; i <= r; ++i) sum += (i >= 0 && i < length) ? at(i) : 0.0f;
        for (int i = 0; i < length; ++i) {
            outAt(i) = float(sum / (2 * r + 1));
            const int add = i + r + 1, drop = i - r;
            if (add < length) sum += at(add);
            if (drop >= 0) sum -= at(drop);
        }
    }
    a.swap(out);
}

// Blurs the A8 surface inside the box (x0, y0)-(x1, y1); the rest is empty.
void blurAlpha(cairo_surface_t* surface, double blur, int x0, int y0, int x1, int y1) {
    cairo_surface_flush(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    uint8_t* data = cairo_image_surface_get_data(surface);
    const int w = x1 - x0, h = y1 - y0;
    if (w <= 0 || h <= 0) return;
    std::vector<float> a(size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) a[size_t(y) * w + x] = data[size_t(y + y0) * stride + x + x0];
    // Three box passes approximate a Gaussian of the given radius.
    const int r = std::max(1, int(std::lround(blur / 1.7)));
    for (int pass = 0; pass < 3; ++pass) {
        boxBlurPass(a, w, h, r, true);
        boxBlurPass(a, w, h, r, false);
    }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            data[size_t(y + y0) * stride + x + x0] =
                uint8_t(std::clamp(a[size_t(y) * w + x], 0.0f, 255.0f));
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

void Canvas::setColour(const Colour& c) const { cairo_set_source_rgba(cr_, c.r, c.g, c.b, c.a); }

void Canvas::emoji(Fonts& fonts, std::string_view text, double x, double bottom, double size,
                   bool mirror, double alpha) const {
    auto glyph = fonts.emoji(text);
    if (glyph->empty()) return;
    const Image& p = glyph->pixels;
    const double scale = size / std::max(p.width(), p.height());
    cairo_matrix_t m;
    cairo_matrix_init(&m, mirror ? -scale : scale, 0, 0, scale,
                      mirror ? x + p.width() * scale / 2 : x - p.width() * scale / 2,
                      bottom - p.height() * scale);
    paintImage(p, m, alpha);
}

void Canvas::paintImage(const Image& picture, const cairo_matrix_t& toCanvas, double alpha) const {
    cairo_surface_t* source = picture.toSurface();
    cairo_save(cr_);
    cairo_transform(cr_, &toCanvas);
    cairo_set_source_surface(cr_, source, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr_), CAIRO_FILTER_BEST);
    cairo_pattern_set_extend(cairo_get_source(cr_), CAIRO_EXTEND_PAD);
    cairo_rectangle(cr_, 0, 0, picture.width(), picture.height());
    cairo_clip(cr_);
    cairo_paint_with_alpha(cr_, alpha);
    cairo_restore(cr_);
    cairo_surface_destroy(source);
}

double Canvas::textWidth(Fonts& fonts, std::string_view text, double size, bool bold) const {
    const std::string s(text);
    cairo_save(cr_);
    cairo_set_font_face(cr_, fonts.textFace(bold));
    cairo_set_font_size(cr_, size);
    cairo_text_extents_t ext;
    cairo_text_extents(cr_, s.c_str(), &ext);
    cairo_restore(cr_);
    return ext.x_advance;
}

void Canvas::text(Fonts& fonts, std::string_view text, double x, double baseline, double size,
                  const Colour& fill, bool bold, const Colour& outline, double outlineWidth) const {
    const std::string s(text);
    cairo_save(cr_);
    cairo_set_font_face(cr_, fonts.textFace(bold));
    cairo_set_font_size(cr_, size);
    cairo_text_extents_t ext;
    cairo_text_extents(cr_, s.c_str(), &ext);
    cairo_move_to(cr_, x - ext.x_advance / 2, baseline);
    cairo_text_path(cr_, s.c_str());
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
    cairo_t* mcr = cairo_create(mask);
    cairo_set_source_rgba(mcr, 0, 0, 0, 1);
    path(mcr);
    double ex0, ey0, ex1, ey1;
    cairo_fill_extents(mcr, &ex0, &ey0, &ex1, &ey1);
    cairo_fill(mcr);
    cairo_destroy(mcr);
    // Only the shape's box, grown by the blur's reach, can change.
    const double reach = 3 * std::max(1.0, std::round(blur / 1.7)) + 2;
    blurAlpha(mask, blur, std::max(0, int(ex0 - reach)), std::max(0, int(ey0 - reach)),
              std::min(width_, int(std::ceil(ex1 + reach))),
              std::min(height_, int(std::ceil(ey1 + reach))));
    cairo_save(cr_);
    setColour(colour);
    cairo_mask_surface(cr_, mask, 0, 0);
    cairo_restore(cr_);
    cairo_surface_destroy(mask);
}

void Canvas::roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    r = std::min({r, w / 2, h / 2});
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

}  // namespace assetgen
