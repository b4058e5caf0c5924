#pragma once
// The grass every map cell stands on: the ground picture of an empty cell, the
// near-invisible picture that replaces it under roads and water, and the grass
// base that road and water tiles draw first so that their verges match the
// neighbouring grass cells.

#include "tools/assetgen/canvas.h"

namespace assetgen {

class GroundArt {
  public:
    // Grass over the cell centred at (centreX, centreY), slightly past its edges so that
    // neighbouring tiles overlap instead of leaving a seam, with a soft bevel
    // that shows the cell grid.
    static void drawGrass(const Canvas& canvas, double centreX, double centreY);

    // "Sprite/Game/草地格": a 128 x 128 picture holding the grass rhombus.
    static Image grassCell();
    // "Sprite/Game/透明草地": the rhombus at opacity 16/255, invisible under a
    // road or water tile but still above the 0.05 tap threshold of the cell.
    static Image transparentGrass();
};

}  // namespace assetgen
