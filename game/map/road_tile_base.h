#pragma once
// What cell editing needs of a road tile (the behaviour on the building
// object of a road cell, which joins the road to its neighbours). The road
// tile behaviours derive from this class; cell editing finds them in an
// anchor's tree as RoadTileBase.
//
//   RoadChange(unit)  decides alone what the selected element does to the
//                     road cell `unit`, storing the result itself;
//   Destroy()         the tile is leaving its cell (the cell record already
//                     holds the new kind): redraw the neighbours and show
//                     the cell's ground picture again.

#include "engine/core/component.h"

namespace town {

class GameUnit;

class RoadTileBase : public engine::Behaviour {
  public:
    virtual void RoadChange(GameUnit& unit) = 0;
    virtual void Destroy() = 0;
};

}  // namespace town
