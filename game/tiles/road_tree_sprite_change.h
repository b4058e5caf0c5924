#pragma once
// RoadTreeSpriteChange: the tree tile, a road lined with trees. It joins
// its neighbours like any road tile and keeps a second picture, the tree
// overlay, beside the road in the same anchor; the overlay's picture
// follows the road's shape, its size and place stay as they are. Element
// tools do nothing to a tree-lined road.

#include "engine/core/fields.h"
#include "game/tiles/road_sprite_change.h"

namespace engine {
class Image;
}

namespace town {

class RoadTreeSpriteChange : public RoadSpriteChange {
    ENGINE_COMPONENT(RoadTreeSpriteChange)
  public:
    // The tree overlay, once known.
    engine::ComponentRef<engine::Image> tree;

    void visitFields(engine::FieldVisitor& v) override;

    void RoadChange(GameUnit& unit) override;
    Failure ChangeSprite(int i) override;

  private:
    // The reason the overlay could not follow the shape, or none.
    Failure updateTree();
};

}  // namespace town
