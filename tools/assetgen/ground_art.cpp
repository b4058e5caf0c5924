/*
 * Draws the grass rhombus in cell coordinates through cellMatrix, so that squares around the
 * origin come out slanted on screen. drawGrass paints onto a canvas it is handed and leaves that
 * canvas's transform as it found it; grassCell calls it on a fresh tile, while transparentGrass
 * fills a plain rhombus itself.
 */
#include "tools/assetgen/ground_art.h"

#include "tools/assetgen/cell_geometry.h"

namespace assetgen {

namespace {

const Colour kGrass{0.56, 0.82, 0.36, 1};
const Colour kGrassLight{0.66, 0.88, 0.45, 1};
const Colour kGrassDark{0.45, 0.71, 0.29, 1};
const Colour kTuft{0.40, 0.66, 0.25, 1};
constexpr double kBleed = 0.012;

// A square in cell coordinates; it needs the cell matrix to be set on cr to come out as the
// slanted shape.
void rhombus(cairo_t* cr, double half) { cairo_rectangle(cr, -half, -half, 2 * half, 2 * half); }

}  // namespace

void GroundArt::drawGrass(const Canvas& canvas, double centreX, double centreY) {
    cairo_t* cr = canvas.cr();
    cairo_save(cr);
    const cairo_matrix_t matrix = cellMatrix(centreX, centreY);
    cairo_transform(cr, &matrix);
    // Half-width 0.512 instead of 0.5 gives the overlap with neighbouring tiles.
    rhombus(cr, 0.5 + kBleed);
    canvas.setColour(kGrass);
    cairo_fill(cr);

    // Bevel: the two back edges catch the light, the two front edges are in
    // shade, so that a field of cells reads as a soft grid.
    const double in = 0.035;
    // Corners in cell coordinates: left (-0.5, -0.5), top (0.5, -0.5),
    // right (0.5, 0.5), bottom (-0.5, 0.5).
    canvas.setColour(kGrassLight);
    cairo_move_to(cr, -0.5, -0.5);
    cairo_line_to(cr, 0.5, -0.5);
    cairo_line_to(cr, 0.5, 0.5);
    cairo_line_to(cr, 0.5 - in, 0.5 - in);
    cairo_line_to(cr, 0.5 - in, -0.5 + in);
    cairo_line_to(cr, -0.5 + in, -0.5 + in);
    cairo_close_path(cr);
    cairo_fill(cr);
    canvas.setColour(kGrassDark);
    cairo_move_to(cr, 0.5, 0.5);
    cairo_line_to(cr, -0.5, 0.5);
    cairo_line_to(cr, -0.5, -0.5);
    cairo_line_to(cr, -0.5 + in, -0.5 + in);
    cairo_line_to(cr, -0.5 + in, 0.5 - in);
    cairo_line_to(cr, 0.5 - in, 0.5 - in);
    cairo_close_path(cr);
    cairo_fill(cr);
    // The transform is dropped before the tufts, so line widths and blade offsets below are in
    // pixels and are not slanted.
    cairo_restore(cr);

    // A few tufts, upright on screen.
    const double tufts[][2] = {{-0.22, -0.18}, {0.25, 0.05}, {-0.05, 0.28}};
    cairo_save(cr);
    canvas.setColour(kTuft);
    cairo_set_line_width(cr, 1.6);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (const auto& tuft : tufts) {
        const PixelPoint at = cellToPixel(centreX, centreY, tuft[0], tuft[1]);
        // Blades start at -1.5, 0 and 1.5 pixels and fan out to -3, 0 and 3; the middle one is 5.5
        // high, the outer two 4.
        for (int blade = -1; blade <= 1; ++blade) {
            cairo_move_to(cr, at.x + blade * 1.5, at.y);
            cairo_line_to(cr, at.x + blade * 3.0, at.y - 4.0 + (blade == 0 ? -1.5 : 0));
        }
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

Image GroundArt::grassCell() {
    Canvas canvas(kTileSize, kTileSize);
    drawGrass(canvas, kTileSize / 2.0, kTileSize / 2.0);
    return canvas.image();
}

Image GroundArt::transparentGrass() {
    Canvas canvas(kTileSize, kTileSize);
    cairo_t* cr = canvas.cr();
    const cairo_matrix_t matrix = cellMatrix(kTileSize / 2.0, kTileSize / 2.0);
    cairo_transform(cr, &matrix);
    // No bleed here: where translucent neighbours overlapped, the opacity would add up to visible
    // lines.
    rhombus(cr, 0.5);
    canvas.setColour(kGrass.withAlpha(16.0 / 255.0));
    cairo_fill(cr);
    return canvas.image();
}

}  // namespace assetgen
