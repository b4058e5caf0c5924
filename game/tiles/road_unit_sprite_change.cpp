/*
 * Redraws a unit tile from its stored shape and then makes the road in front of it recount. The
 * shape is read from the prefs on each refresh instead of being derived from neighbours, so the
 * conversion must have stored it beforehand. Removal sets ret and runs the plain road refresh in
 * place of this one.
 */
#include "game/tiles/road_unit_sprite_change.h"

#include "engine/core/context.h"
#include "engine/core/object.h"
#include "engine/ui/image.h"
#include "game/base/map_keys.h"
#include "game/base/prefs.h"
#include "game/core/game_manager.h"
#include "game/map/game_unit.h"
#include "game/tiles/shape_picture.h"
#include "game/tiles/tile_cells.h"

namespace town {

void RoadUnitSpriteChange::visitFields(engine::FieldVisitor& v) {
    RoadSpriteChange::visitFields(v);
    v.visit("ret", ret);
}

RoadSpriteChange::Failure RoadUnitSpriteChange::ChangeSprite(int) {
    // The depth is ignored, so even a neighbour refreshing at depth 1, which passes on 0, gets its
    // join to this tile restored. The chain still ends, because ChangeFromUnit refreshes nobody.
    if (ret || !placed()) return std::nullopt;
    const std::string stored =
        prefs::getString(context(), RoadPosKey(GameManager::Of(context()).mapname, x, y));
    const auto shape = fromTextIgnoringCase<岔路>(stored);
    if (!shape)
        return "the stored shape \"" + stored + "\" of " + CellText(x, y) + " is no road shape";
    road = *shape;

    // A tile that cannot be drawn is neither marked as discovered nor announced to the road in
    // front.
    if (const Failure failure = draw()) return failure;

    MarkDiscovered(context(), jianzhu);
    return notifyOpenRoad();
}

// Stations and petrol stations show their overlay as the template sizes
// it; the tunnel's overlay takes its picture's own size.
RoadSpriteChange::Failure RoadUnitSpriteChange::draw() {
    if (jianzhu != 建筑::车站 && jianzhu != 建筑::加油站 && jianzhu != 建筑::隧道) {
        return std::nullopt;
    }
    const auto picture = ShapePicture::Load(context(), jianzhu, road);
    if (!picture) return "no shape picture " + ShapePicture::PathOf(jianzhu, road);
    engine::Image* tileImage = image();
    if (!tileImage) return "the tile at " + CellText(x, y) + " has no image";
    picture->ApplyTo(*tileImage);
    // From here a missing overlay ends the redraw with the tile's picture changed and no carway
    // laid.
    dropCarway(/*deactivateFirst=*/false);

    engine::Image* overlay = overlayImage();
    if (!overlay) return "no overlay beside the tile at " + CellText(x, y);
    moveToAnchor(overlay->object());
    overlay->sprite = picture->overlaySprite;
    if (jianzhu == 建筑::隧道) overlay->setNativeSize();
    attachCarway();
    return std::nullopt;
}

RoadSpriteChange::Failure RoadUnitSpriteChange::notifyOpenRoad() {
    const auto opening = DeadEndOpening(road);
    if (!opening) return std::nullopt;
    // A 下单向路 at (4, 4) has the offset (−1, 0), so the road tile in (3, 4) recounts and gains its
    // upper side.
    const int ox = x + opening->dx, oy = y + opening->dy;
    RoadSpriteChange* open = TileAt(context(), ox, oy);
    if (!open) return "no road tile in " + CellText(ox, oy) + " in front of " + CellText(x, y);
    return open->ChangeFromUnit();
}

void RoadUnitSpriteChange::Destroy() {
    // Must precede the refresh: the neighbours reach back to this tile at depth 0, which its own
    // ChangeSprite does not filter out. With ret set it returns at once instead of redrawing the
    // stored shape and notifying the road again.
    ret = true;
    // Names the base version explicitly, since the override would stop at ret and leave the
    // neighbours without a refresh.
    if (const Failure failure = RoadSpriteChange::ChangeSprite(2)) {
        context().log().error(toText(jianzhu) + " at " + CellText(x, y) +
                              " could not redraw on leaving: " + *failure);
    }
    removeCarsAround();
    if (GameUnit* record = CellRecord(context(), x, y)) record->OpenMage();
}

}  // namespace town
