#pragma once
// What cell editing needs of a water tile (the behaviour on the building
// object of a water cell). The water tile behaviour derives from this
// class; cell editing finds it in an anchor's tree as WaterTileBase.
//
//   Destroy()  the tile is leaving its cell (the cell record already holds
//              the new kind): redraw the neighbours and show the cell's
//              ground picture again.

#include "engine/core/component.h"

namespace town {

class WaterTileBase : public engine::Behaviour {
  public:
    virtual void Destroy() = 0;
};

}  // namespace town
