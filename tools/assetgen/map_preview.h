#pragma once
// A test map drawn from the generated pictures (read back from the output
// folder, overrides included): the map of assets/preview_map.json — a road
// loop with junctions, bends, a big road, a tree-lined stretch and road-side
// pieces, a 3 x 3 and a 2 x 3 lake, single and paired water, buildings, a big
// building, cars and animals — placed on the map's slanted grid exactly as the
// game places them, at whole-pixel positions. Used to check by eye that tiles
// join without seams.

#include <map>
#include <string>
#include <utility>

#include "tools/assetgen/fonts.h"
#include "tools/assetgen/output_folder.h"
#include "tools/assetgen/tables.h"

namespace assetgen {

class MapPreview {
  public:
    MapPreview(const Tables& tables, Fonts& fonts, const OutputFolder& out)
        : tables_(tables), fonts_(fonts), out_(out) {}

    Image compose() const;

    // The road shape a road cell takes from its neighbours, and the water
    // shape a water cell takes (nullptr if the table has none).
    static std::string roadShapeFor(const std::array<bool, 4>& sides);
    static const WaterShape* waterShapeFor(const Tables& tables, const std::array<bool, 4>& sides,
                                           const std::array<bool, 4>& diagonals);

  private:
    const Tables& tables_;
    Fonts& fonts_;
    const OutputFolder& out_;
};

}  // namespace assetgen
