/*
 * Composes a picture of the test map from tiles already written to the output folder, so it has to
 * run after them. compose expands the map's areas into a cell lookup, then paints the ground cell
 * by cell while groundTile picks each tile from its neighbours and queues whatever stands on it.
 * The big building and the movers join that same queue, which is finally sorted by screen height
 * and painted over the ground.
 */
#include "tools/assetgen/map_preview.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "tools/assetgen/canvas.h"
#include "tools/assetgen/cell_geometry.h"
#include "tools/assetgen/life_art.h"
#include "tools/assetgen/review_pages.h"

namespace assetgen {

namespace {

// Pixel position of the centre of cell (0, 0).
constexpr double kOriginX = 70, kOriginY = 500;
const std::string kGrass = "Sprite/Game/草地格";
// Kinds in this set derive their shape from their neighbours; those in kUnitKinds take it from the
// map table. Both count as road when a neighbour looks for connections.
const std::set<std::string> kRoadKinds = {"小马路", "大马路", "行道树"};
const std::set<std::string> kUnitKinds = {"车站", "隧道", "加油站"};

using Cell = std::pair<int, int>;

// Takes fractions too, for movers between cells and for the middle of the big building.
PixelPoint cellCentre(double x, double y) {
    return {kOriginX + (x * kUx + y * kRx), kOriginY + (x * kUy + y * kRy)};
}

// Side neighbours (up, down, left, right) and diagonals (up-right, up-left,
// down-left, down-right), as in the tables.
const int kSideStep[4][2] = {{1, 0}, {-1, 0}, {0, -1}, {0, 1}};
// Index i here lies between the two sides listed in row i of sidesOf in waterShapeFor, so the two
// orders must change together.
const int kDiagonalStep[4][2] = {{1, 1}, {1, -1}, {-1, -1}, {-1, 1}};

// The kind of every cell of the test map, and the road shape under each
// road-side piece.
struct PreviewCells {
    std::map<Cell, std::string> kind;
    std::map<Cell, std::string> unitShape;

    // Cells outside the map or without an entry give an empty string, so roads and water end at
    // the map's edge.
    std::string kindAt(int x, int y) const {
        auto found = kind.find({x, y});
        return found == kind.end() ? "" : found->second;
    }
    std::string unitShapeAt(int x, int y) const {
        auto found = unitShape.find({x, y});
        return found == unitShape.end() ? "" : found->second;
    }
    bool isRoad(const std::string& cellKind) const {
        return kRoadKinds.count(cellKind) || kUnitKinds.count(cellKind);
    }
};

// Area bounds are inclusive, and a later area replaces the kind set by an earlier one. The big
// building's 2 x 2 block is written last and wins over both.
PreviewCells cellsOf(const PreviewMap& map) {
    PreviewCells cells;
    for (const PreviewArea& area : map.areas) {
        for (int x = area.fromX; x <= area.toX; ++x) {
            for (int y = area.fromY; y <= area.toY; ++y) {
                cells.kind[{x, y}] = area.kind;
                if (!area.road.empty()) cells.unitShape[{x, y}] = area.road;
            }
        }
    }
    for (int dx = 0; dx < 2; ++dx)
        for (int dy = 0; dy < 2; ++dy) cells.kind[{map.bigX + dx, map.bigY + dy}] = map.bigKind;
    return cells;
}

// A picture standing on the map, drawn over the ground in order of `sortY`,
// lowest on the screen last.
struct Standing {
    double sortY;
    Image picture;
    double left, top;
};

// Whole-pixel placement, as 1:1 blits in the game do.
void blit(const Canvas& canvas, const Image& picture, double left, double top) {
    // Rounding after the frame offset is subtracted keeps pixels unfiltered; fractional positions
    // would blur edges and could show false seams.
    cairo_matrix_t matrix;
    cairo_matrix_init_translate(&matrix, std::round(left), std::round(top));
    canvas.paintImage(picture, matrix);
}

}  // namespace

// Sides are in the order of kSideStep: up, down, left, right. The table holds all 16 combinations,
// so at() cannot throw. A road cell without neighbours looks like a straight up-down road.
std::string MapPreview::roadShapeFor(const std::array<bool, 4>& sides) {
    static const std::map<std::array<bool, 4>, std::string> kShapes = {
        {{false, false, false, false}, "上下路"},    {{true, false, false, false}, "上单向路"},
        {{false, true, false, false}, "下单向路"},   {{false, false, true, false}, "左单向路"},
        {{false, false, false, true}, "右单向路"},   {{true, true, false, false}, "上下路"},
        {{false, false, true, true}, "左右路"},      {{true, false, true, false}, "上左拐角"},
        {{true, false, false, true}, "上右拐角"},    {{false, true, true, false}, "下左拐角"},
        {{false, true, false, true}, "下右拐角"},    {{true, false, true, true}, "上左右三岔路"},
        {{false, true, true, true}, "下左右三岔路"}, {{true, true, true, false}, "左上下三岔路"},
        {{true, true, false, true}, "右上下三岔路"}, {{true, true, true, true}, "四岔路"}};
    return kShapes.at(sides);
}

const WaterShape* MapPreview::waterShapeFor(const Tables& tables, const std::array<bool, 4>& sides,
                                            const std::array<bool, 4>& diagonals) {
    // A dot marks an inner corner: water on both sides but not on the diagonal between them. With
    // water up and right but not up-right, dots[0] is set; in the centre of a 3 x 3 lake no dot
    // is.
    std::array<bool, 4> dots{};
    const int sidesOf[4][2] = {{kUp, kRight}, {kUp, kLeft}, {kDown, kLeft}, {kDown, kRight}};
    for (int corner = 0; corner < 4; ++corner)
        dots[corner] = sides[sidesOf[corner][0]] && sides[sidesOf[corner][1]] && !diagonals[corner];
    // Sides and dots must both match exactly.
    for (const WaterShape& shape : tables.waterShapes)
        if (shape.sides == sides && shape.dots == dots) return &shape;
    return nullptr;
}

namespace {

// The ground picture of cell (x, y). A road's overlay or a small building
// standing on the cell joins `standing`.
std::string groundTile(const Tables& tables, const OutputFolder& out, const PreviewCells& cells,
                       int x, int y, std::vector<Standing>& standing) {
    const PixelPoint centre = cellCentre(x, y);
    const std::string kind = cells.kindAt(x, y);
    if (cells.isRoad(kind)) {
        std::array<bool, 4> sides{};
        for (int side = 0; side < 4; ++side)
            sides[side] =
                cells.isRoad(cells.kindAt(x + kSideStep[side][0], y + kSideStep[side][1]));
        const std::string shape =
            kUnitKinds.count(kind) ? cells.unitShapeAt(x, y) : MapPreview::roadShapeFor(sides);
        const std::string path = "Tiles/Road/" + kind + "/" + shape;
        const RoadKind* road = tables.roadKind(kind);
        // The overlay is queued instead of painted with the tile, so that it can cover movers
        // behind it and be covered by those in front.
        if (road && road->overlay != "none") {
            standing.push_back({centre.y, ReviewPages::readPicture(out, path + "_overlay"),
                                centre.x - kSmallFrame.centreX, centre.y - kSmallFrame.centreY});
        }
        return path;
    }
    if (kind == "水") {
        std::array<bool, 4> sides{}, diagonals{};
        for (int side = 0; side < 4; ++side) {
            sides[side] = cells.kindAt(x + kSideStep[side][0], y + kSideStep[side][1]) == "水";
            diagonals[side] =
                cells.kindAt(x + kDiagonalStep[side][0], y + kDiagonalStep[side][1]) == "水";
        }
        const WaterShape* shape = MapPreview::waterShapeFor(tables, sides, diagonals);
        // A combination missing from the table shows as plain grass.
        return shape ? "Sprite/水/" + shape->name : kGrass;
    }
    // Cells of the big building get grass alone here, because compose queues its picture once for
    // the whole block.
    if (!kind.empty() && kind != tables.preview.bigKind) {
        standing.push_back({centre.y, ReviewPages::readPicture(out, "Buildings/1x1/" + kind),
                            centre.x - kSmallFrame.centreX, centre.y - kSmallFrame.centreY});
    }
    return kGrass;
}

}  // namespace

Image MapPreview::compose() const {
    const PreviewMap& map = tables_.preview;
    const PreviewCells cells = cellsOf(map);
    Canvas canvas(1352, 900);
    canvas.setColour({0.72, 0.88, 0.98, 1});
    cairo_paint(canvas.cr());

    // The ground, back to front; what stands on it is drawn afterwards.
    std::vector<Standing> standing;
    for (int x = map.size - 1; x >= 0; --x) {
        for (int y = 0; y < map.size; ++y) {
            const PixelPoint centre = cellCentre(x, y);
            const std::string tile = groundTile(tables_, out_, cells, x, y, standing);
            blit(canvas, ReviewPages::readPicture(out_, tile), centre.x - kTileSize / 2.0,
                 centre.y - kTileSize / 2.0);
        }
    }
    // Half a cell further in both directions is the middle of the 2 x 2 block: for bigX 3 it
    // covers cells 3 and 4, centred on 3.5.
    const PixelPoint corner = cellCentre(map.bigX + 0.5, map.bigY + 0.5);
    // Sorted by a point one y step's vertical offset from the block's middle, not by the middle
    // itself.
    standing.push_back({corner.y + kRy,
                        ReviewPages::readPicture(out_, "Buildings/4x4/" + map.bigKind),
                        corner.x - kBigFrame.centreX, corner.y - kBigFrame.centreY});
    for (const PreviewMover& mover : map.movers) {
        // The same pivots as carSprite and animalSprite, in pixels from the top left: a car stands
        // on its centre, an animal on its feet.
        const double pivotX = mover.car ? LifeArt::kCarSize / 2.0 : LifeArt::kAnimalSize / 2.0;
        const double pivotY = mover.car ? LifeArt::kCarSize / 2.0 : LifeArt::kAnimalFeetY;
        const PixelPoint at = cellCentre(mover.x, mover.y);
        // The extra half pixel puts a mover in front of a building or overlay at the same height.
        standing.push_back({at.y + 0.5, ReviewPages::readPicture(out_, mover.picture),
                            at.x - pivotX, at.y - pivotY});
    }

    // Stable, so pieces at equal height keep the order they were queued in and the picture comes
    // out the same on each run.
    std::stable_sort(
        standing.begin(), standing.end(),
        [](const Standing& one, const Standing& other) { return one.sortY < other.sortY; });
    for (const Standing& thing : standing) blit(canvas, thing.picture, thing.left, thing.top);
    canvas.text(fonts_, "Map preview", 140, 40, 26, {0.2, 0.25, 0.3, 1}, true);
    return canvas.image();
}

}  // namespace assetgen
