/*
 * Draws one page of labelled pictures as a grid, on a canvas whose size is worked out beforehand
 * from the entry count. Within a cell the checks go down first, then the scaled picture over them,
 * then the label in the strip below, so the order of drawing matters.
 */
#include "tools/assetgen/contact_sheet.h"

#include <algorithm>

#include "tools/assetgen/canvas.h"

namespace assetgen {

Image ContactSheet::compose(Fonts& fonts, const std::string& title,
                            const std::vector<SheetEntry>& entries, int columns, int cellWidth,
                            int cellHeight) {
    const int titleHeight = 56, labelHeight = 22, margin = 12;
    // Rounds up: 7 entries in 3 columns take (7 + 2) / 3 = 3 rows, and an empty list still gets
    // one. columns is a divisor here and below, so it must be at least 1.
    const int rows = std::max(1, int((entries.size() + columns - 1) / columns));
    const int width = margin * 2 + columns * cellWidth;
    const int height = titleHeight + margin + rows * (cellHeight + labelHeight);
    Canvas canvas(width, height);
    cairo_t* cr = canvas.cr();
    canvas.setColour({0.93, 0.95, 0.97, 1});
    cairo_paint(cr);
    canvas.text(fonts, title, width / 2.0, 38, 26, {0.2, 0.25, 0.3, 1}, true);

    for (size_t i = 0; i < entries.size(); ++i) {
        const int column = int(i) % columns, row = int(i) / columns;
        const double cellX = margin + column * cellWidth;
        const double cellY = titleHeight + row * (cellHeight + labelHeight);
        // Checks behind every picture make its transparent parts visible.
        for (int checkY = 0; checkY < cellHeight - 4; checkY += 8) {
            for (int checkX = 0; checkX < cellWidth - 4; checkX += 8) {
                const bool dark = ((checkX / 8) + (checkY / 8)) % 2;
                canvas.setColour(dark ? Colour{0.82, 0.85, 0.88, 1} : Colour{0.97, 0.98, 0.99, 1});
                cairo_rectangle(cr, cellX + 2 + checkX, cellY + 2 + checkY,
                                std::min(8, cellWidth - 4 - checkX),
                                std::min(8, cellHeight - 4 - checkY));
                cairo_fill(cr);
            }
        }
        const Image& picture = entries[i].picture;
        // An empty picture would divide by zero in the scale; its cell keeps the checks and the
        // label.
        if (picture.width() > 0) {
            // The 1.0 keeps small pictures from being enlarged. A 184 x 92 picture in a 100 x 100
            // cell gets min(1, 0.5, 1) = 0.5 and sits 4 pixels in and 27 down.
            const double scale = std::min({1.0, double(cellWidth - 8) / picture.width(),
                                           double(cellHeight - 8) / picture.height()});
            cairo_matrix_t matrix;
            cairo_matrix_init(&matrix, scale, 0, 0, scale,
                              cellX + (cellWidth - picture.width() * scale) / 2,
                              cellY + (cellHeight - picture.height() * scale) / 2);
            canvas.paintImage(picture, matrix);
        }
        double size = 13;
        // Long labels shrink a point at a time, with 8 as the floor whatever the width.
        while (size > 8 && canvas.textWidth(fonts, entries[i].label, size, false) > cellWidth - 4)
            size -= 1;
        canvas.text(fonts, entries[i].label, cellX + cellWidth / 2.0, cellY + cellHeight + 15, size,
                    {0.15, 0.18, 0.22, 1}, false);
    }
    return canvas.image();
}

}  // namespace assetgen
