#pragma once
// Water tiles for the 47 water shapes. Every side without water gets a sandy
// shore of the same depth; every inner corner marked with a dot keeps a
// quarter-round of shore; corners between two shores are rounded. Because the
// shore depth is the same everywhere, the profile along any cell edge depends
// only on the two cells that share it, so neighbouring tiles always join.

#include "tools/assetgen/canvas.h"
#include "tools/assetgen/tables.h"

namespace assetgen {

class WaterArt {
  public:
    explicit WaterArt(const WaterColours& colours) : colours_(colours) {}

    Image tile(const WaterShape& shape) const;
    // Draws the water of `shape` over a footprint of `cells` x `cells` cells
    // centred at (centreX, centreY); a lone pool when every side is land.
    void draw(const Canvas& canvas, double centreX, double centreY, const WaterShape& shape,
              double cells = 1.0) const;

  private:
    WaterColours colours_;
};

}  // namespace assetgen
