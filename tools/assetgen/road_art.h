#pragma once
// Road tiles and road-side overlays. A tile is drawn in cell coordinates, so
// the road leaves the cell through the middle of each connected side with the
// same width, kerb and markings everywhere: any two connected tiles join
// without a seam. Overlays (trees, a bus stop, a tunnel mouth, petrol pumps)
// are standing pictures with the cell's centre as pivot.

#include "tools/assetgen/canvas.h"
#include "tools/assetgen/fonts.h"
#include "tools/assetgen/tables.h"

namespace assetgen {

class RoadArt {
  public:
    RoadArt(const Tables& tables, Fonts& fonts) : tables_(tables), fonts_(fonts) {}

    Image tile(const RoadKind& kind, const RoadShape& shape) const;
    Image overlay(const RoadKind& kind, const RoadShape& shape) const;

    // Draws onto any canvas, the cell centred at (centreX, centreY).
    void drawTile(const Canvas& canvas, double centreX, double centreY, const RoadKind& kind,
                  const RoadShape& shape) const;
    void drawOverlay(const Canvas& canvas, double centreX, double centreY, const RoadKind& kind,
                     const RoadShape& shape) const;

  private:
    const Tables& tables_;
    Fonts& fonts_;
};

}  // namespace assetgen
