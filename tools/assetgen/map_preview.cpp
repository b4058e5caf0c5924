#include "tools/assetgen/map_preview.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <vector>

#include "tools/assetgen/canvas.h"
#include "tools/assetgen/cell_geometry.h"
#include "tools/assetgen/life_art.h"
#include "tools/assetgen/review_pages.h"

namespace assetgen {

namespace {

constexpr double kOriginX = 70, kOriginY = 500;
const std::set<std::string> kRoadKinds = {"小马路", "大马路", "行道树"};
const std::set<std::string> kUnitKinds = {"车站", "隧道", "加油站"};

using Cell = std::pair<int, int>;

PixelPoint cellCentre(double x, double y) {
    return {kOriginX + (x * kUx + y * kRx), kOriginY + (x * kUy + y * kRy)};
}

// Side neighbours (up, down, left, right) and diagonals (up-right, up-left,
// down-left, down-right), as in the tables.
const int kSideStep[4][2] = {{1, 0}, {-1, 0}, {0, -1}, {0, 1}};
const int kDiagonalStep[4][2] = {{1, 1}, {1, -1}, {-1, -1}, {-1, 1}};

}  // namespace

std::string MapPreview::roadShapeFor(const std::array<bool, 4>& s) {
    static const std::map<std::array<bool, 4>, std::string> kShapes = {
        {{false, false, false, false}, "上下路"},    {{true, false, false, false}, "上单向路"},
        {{false, true, false, false}, "下单向路"},   {{false, false, true, false}, "左单向路"},
        {{false, false, false, true}, "右单向路"},   {{true, true, false, false}, "上下路"},
        {{false, false, true, true}, "左右路"},      {{true, false, true, false}, "上左拐角"},
        {{true, false, false, true}, "上右拐角"},    {{false, true, true, false}, "下左拐角"},
        {{false, true, false, true}, "下右拐角"},    {{true, false, true, true}, "上左右三岔路"},
        {{false, true, true, true}, "下左右三岔路"}, {{true, true, true, false}, "左上下三岔路"},
        {{true, true, false, true}, "右上下三岔路"}, {{true, true, true, true}, "四岔路"}};
    return kShapes.at(s);
}

const WaterShape* MapPreview::waterShapeFor(const Tables& tables, const std::array<bool, 4>& sides,
                                            const std::array<bool, 4>& diagonals) {
    std::array<bool, 4> dots{};
    const int sidesOf[4][2] = {{kUp, kRight}, {kUp, kLeft}, {kDown, kLeft}, {kDown, kRight}};
    for (int c = 0; c < 4; ++c)
        dots[c] = sides[sidesOf[c][0]] && sides[sidesOf[c][1]] && !diagonals[c];
    for (const WaterShape& shape : tables.waterShapes)
        if (shape.sides == sides && shape.dots == dots) return &shape;
    return nullptr;
}

Image MapPreview::compose() const {
    const PreviewMap& map = tables_.preview;
    std::map<Cell, std::string> kind;
    std::map<Cell, std::string> unitShape;
    for (const PreviewArea& area : map.areas) {
        for (int x = area.fromX; x <= area.toX; ++x) {
            for (int y = area.fromY; y <= area.toY; ++y) {
                kind[{x, y}] = area.kind;
                if (!area.road.empty()) unitShape[{x, y}] = area.road;
            }
        }
    }
    const Cell bigCorner{map.bigX, map.bigY};
    for (int dx = 0; dx < 2; ++dx)
        for (int dy = 0; dy < 2; ++dy)
            kind[{bigCorner.first + dx, bigCorner.second + dy}] = map.bigKind;

    auto kindAt = [&](int x, int y) -> std::string {
        auto it = kind.find({x, y});
        return it == kind.end() ? "" : it->second;
    };
    auto isRoadTile = [&](int x, int y) {
        const std::string k = kindAt(x, y);
        return kRoadKinds.count(k) || kUnitKinds.count(k);
    };

    Canvas canvas(1352, 900);
    cairo_t* cr = canvas.cr();
    canvas.setColour({0.72, 0.88, 0.98, 1});
    cairo_paint(cr);

    // Whole-pixel placement, as 1:1 blits in the game do.
    auto blit = [&](const Image& picture, double left, double top) {
        cairo_matrix_t m;
        cairo_matrix_init_translate(&m, std::round(left), std::round(top));
        canvas.paintImage(picture, m);
    };

    struct Standing {
        double sortY;
        std::function<void()> draw;
    };
    std::vector<Standing> standing;

    for (int x = map.size - 1; x >= 0; --x) {
        for (int y = 0; y < map.size; ++y) {
            const PixelPoint c = cellCentre(x, y);
            const std::string k = kindAt(x, y);
            std::string tile = "Sprite/Game/草地格";
            if (kRoadKinds.count(k) || kUnitKinds.count(k)) {
                std::array<bool, 4> sides{};
                for (int s = 0; s < 4; ++s)
                    sides[s] = isRoadTile(x + kSideStep[s][0], y + kSideStep[s][1]);
                const std::string shape =
                    kUnitKinds.count(k) ? unitShape[{x, y}] : roadShapeFor(sides);
                const std::string path = "Tiles/Road/" + k + "/" + shape;
                tile = path;
                const RoadKind* road = tables_.roadKind(k);
                if (road && road->overlay != "none") {
                    const Image overlay = ReviewPages::readPicture(out_, path + "_overlay");
                    standing.push_back({c.y, [=, &blit] {
                                            blit(overlay, c.x - kSmallFrame.centreX,
                                                 c.y - kSmallFrame.centreY);
                                        }});
                }
            } else if (k == "水") {
                std::array<bool, 4> sides{}, diagonals{};
                for (int s = 0; s < 4; ++s) {
                    sides[s] = kindAt(x + kSideStep[s][0], y + kSideStep[s][1]) == "水";
                    diagonals[s] = kindAt(x + kDiagonalStep[s][0], y + kDiagonalStep[s][1]) == "水";
                }
                if (const WaterShape* shape = waterShapeFor(tables_, sides, diagonals))
                    tile = "Sprite/水/" + shape->name;
            } else if (!k.empty() && k != map.bigKind) {
                const Image picture = ReviewPages::readPicture(out_, "Buildings/1x1/" + k);
                standing.push_back({c.y, [=, &blit] {
                                        blit(picture, c.x - kSmallFrame.centreX,
                                             c.y - kSmallFrame.centreY);
                                    }});
            }
            blit(ReviewPages::readPicture(out_, tile), c.x - kTileSize / 2.0,
                 c.y - kTileSize / 2.0);
        }
    }

    const PixelPoint corner = cellCentre(bigCorner.first + 0.5, bigCorner.second + 0.5);
    const Image big = ReviewPages::readPicture(out_, "Buildings/4x4/" + map.bigKind);
    standing.push_back({corner.y + kRy, [=, &blit] {
                            blit(big, corner.x - kBigFrame.centreX, corner.y - kBigFrame.centreY);
                        }});

    for (const PreviewMover& mover : map.movers) {
        const double pivotX = mover.car ? LifeArt::kCarSize / 2.0 : LifeArt::kAnimalSize / 2.0;
        const double pivotY = mover.car ? LifeArt::kCarSize / 2.0 : LifeArt::kAnimalFeetY;
        const PixelPoint p = cellCentre(mover.x, mover.y);
        const Image picture = ReviewPages::readPicture(out_, mover.picture);
        standing.push_back({p.y + 0.5, [=, &blit] { blit(picture, p.x - pivotX, p.y - pivotY); }});
    }

    std::stable_sort(standing.begin(), standing.end(),
                     [](const Standing& a, const Standing& b) { return a.sortY < b.sortY; });
    for (const Standing& s : standing) s.draw();
    canvas.text(fonts_, "Map preview", 140, 40, 26, {0.2, 0.25, 0.3, 1}, true);
    return canvas.image();
}

}  // namespace assetgen
