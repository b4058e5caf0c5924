#pragma once
// WaterSpriteChange: the water tile, the behaviour on the UI image a water
// cell shows. It picks one of the 47 water shapes from its eight
// neighbours, shows the shape's picture, and makes the water tiles around
// it redraw when water is placed or removed. Only cells holding 水 count as
// water; the lake, water park, fountain and bridges do not.
//
// The refresh of the water neighbours is one guarded block: the first
// failure (a water cell without a water tile) is logged and the remaining
// neighbours are skipped; the tile still draws.

#include <optional>
#include <string>

#include "game/base/catalogue.h"
#include "game/map/water_tile_base.h"
#include "game/tiles/water_shape.h"

namespace town {

class WaterSpriteChange : public WaterTileBase {
    ENGINE_COMPONENT(WaterSpriteChange)
  public:
    int x = 0;
    int y = 0;
    水 water = 水::左右下水;
    建筑 jianzhu = 建筑::空地;

    void visitFields(engine::FieldVisitor& v) override;

    // Recomputes the shape, refreshes the water neighbours with depth i − 1,
    // draws. Nothing happens for i < 1.
    void ChangeSprite(int i);
    // The tile is leaving: the water around redraws without it and the
    // ground picture shows again.
    void Destroy() override;

    void awake() override;
    void start() override;

    // The first water tile in the anchor of (x, y), or nullptr.
    static WaterSpriteChange* TileAt(engine::Context& context, int x, int y);

  private:
    // The reason the refresh stopped, or none.
    std::optional<std::string> refreshNeighbours(const WaterNeighbours& water, int depth);
    void draw();

    bool placed_ = false;
};

}  // namespace town
