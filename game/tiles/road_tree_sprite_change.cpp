/*
 * Extends the road refresh so that the tree overlay takes the picture matching the road's new
 * shape.
 */
#include "game/tiles/road_tree_sprite_change.h"

#include "engine/core/context.h"
#include "engine/core/object.h"
#include "engine/ui/image.h"
#include "game/tiles/shape_picture.h"
#include "game/tiles/tile_cells.h"

namespace town {

void RoadTreeSpriteChange::visitFields(engine::FieldVisitor& v) {
    RoadSpriteChange::visitFields(v);
    v.visit("tree", tree);
}

void RoadTreeSpriteChange::RoadChange(GameUnit&) {}

RoadSpriteChange::Failure RoadTreeSpriteChange::ChangeSprite(int i) {
    // The base refresh comes first because it settles road, which updateTree uses to choose the
    // picture. It also returns none for depth 0, hence the second check below. A tree failure is
    // only logged, so the caller sees the road's result alone.
    const Failure failure = RoadSpriteChange::ChangeSprite(i);
    if (i <= 0 || !placed()) return failure;
    if (const Failure treeFailure = updateTree()) context().log().error("树错了" + *treeFailure);
    return failure;
}

RoadSpriteChange::Failure RoadTreeSpriteChange::updateTree() {
    // Looked up only while the reference is empty; afterwards the same overlay is reused.
    if (!tree) tree = overlayImage();
    engine::Image* overlay = tree.get();
    if (!overlay) return "no tree overlay beside the road at " + CellText(x, y);
    moveToAnchor(overlay->object());
    const auto picture = ShapePicture::Load(context(), jianzhu, road);
    if (!picture) return "no shape picture " + ShapePicture::PathOf(jianzhu, road);
    overlay->sprite = picture->overlaySprite;
    return std::nullopt;
}

}  // namespace town
