#include "tools/assetgen/contact_sheet.h"

#include <algorithm>

#include "tools/assetgen/canvas.h"

namespace assetgen {

Image ContactSheet::compose(Fonts& fonts, const std::string& title,
                            const std::vector<SheetEntry>& entries, int columns, int cellWidth,
                            int cellHeight) {
    const int titleHeight = 56, labelHeight = 22, margin = 12;
    const int rows = std::max(1, int((entries.size() + columns - 1) / columns));
    const int width = margin * 2 + columns * cellWidth;
    const int height = titleHeight + margin + rows * (cellHeight + labelHeight);
    Canvas canvas(width, height);
    cairo_t* cr = canvas.cr();
    canvas.setColour({0.93, 0.95, 0.97, 1});
    cairo_paint(cr);
    canvas.text(fonts, title, width / 2.0, 38, 26, {0.2, 0.25, 0.3, 1}, true);

    for (size_t i = 0; i < entries.size(); ++i) {
        const int col = int(i) % columns, row = int(i) / columns;
        const double x0 = margin + col * cellWidth;
        const double y0 = titleHeight + row * (cellHeight + labelHeight);
        // Checks behind every picture make its transparent parts visible.
        for (int cy = 0; cy < cellHeight - 4; cy += 8) {
            for (int cxx = 0; cxx < cellWidth - 4; cxx += 8) {
                const bool dark = ((cxx / 8) + (cy / 8)) % 2;
                canvas.setColour(dark ? Colour{0.82, 0.85, 0.88, 1} : Colour{0.97, 0.98, 0.99, 1});
                cairo_rectangle(cr, x0 + 2 + cxx, y0 + 2 + cy, std::min(8, cellWidth - 4 - cxx),
                                std::min(8, cellHeight - 4 - cy));
                cairo_fill(cr);
            }
        }
        const Image& p = entries[i].picture;
        if (p.width() > 0) {
            const double scale = std::min(
                {1.0, double(cellWidth - 8) / p.width(), double(cellHeight - 8) / p.height()});
            cairo_matrix_t m;
            cairo_matrix_init(&m, scale, 0, 0, scale, x0 + (cellWidth - p.width() * scale) / 2,
                              y0 + (cellHeight - p.height() * scale) / 2);
            canvas.paintImage(p, m);
        }
        double size = 13;
        while (size > 8 && canvas.textWidth(fonts, entries[i].label, size, false) > cellWidth - 4)
            size -= 1;
        canvas.text(fonts, entries[i].label, x0 + cellWidth / 2.0, y0 + cellHeight + 15, size,
                    {0.15, 0.18, 0.22, 1}, false);
    }
    return canvas.image();
}

}  // namespace assetgen
