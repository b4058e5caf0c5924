#pragma once
// RoadUnitSpriteChange: the unit tile of a station, tunnel or petrol
// station standing at the end of a road. Its shape is the dead end it was
// made from, stored with the map, and never changes. Whenever it redraws
// it makes the road in its open direction recount by live tiles, which is
// what joins that road to it (a road's own kind test does not count these
// kinds). Its overlay (the building, the tunnel mouth, the pumps) stands
// beside it in the anchor.

#include "game/tiles/road_sprite_change.h"

namespace town {

class RoadUnitSpriteChange : public RoadSpriteChange {
    ENGINE_COMPONENT(RoadUnitSpriteChange)
  public:
    // Set when the tile's removal has begun.
    bool ret = false;

    void visitFields(engine::FieldVisitor& v) override;

    // Redraws from the stored shape, whatever the depth, and notifies the
    // road in the open direction; fails when that cell holds no road tile.
    Failure ChangeSprite(int i) override;
    void Destroy() override;

  private:
    Failure draw();
    Failure notifyOpenRoad();
};

}  // namespace town
