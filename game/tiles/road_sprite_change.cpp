/*
 * Works out a road tile's shape from its neighbours, draws the matching picture, lays the carway
 * and passes the refresh on to the tiles around. awake has to find the cell first, because the
 * refreshes return early without it; start then runs a refresh of depth 2. Two neighbour tests
 * feed the shape: one reads the kinds in the cell records, the other looks for road tiles standing
 * in the anchors and so also sees unit tiles. An element tool writes the new kind to the record
 * and the prefs, then puts a subclass in this component's place on the same object.
 */
#include "game/tiles/road_sprite_change.h"

#include <vector>

#include "engine/core/context.h"
#include "engine/core/object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/resources/object_builder.h"
#include "engine/resources/resources.h"
#include "engine/ui/image.h"
#include "game/base/map_keys.h"
#include "game/base/prefs.h"
#include "game/core/game_manager.h"
#include "game/life/i_car.h"
#include "game/map/game_unit.h"
#include "game/tiles/road_tree_sprite_change.h"
#include "game/tiles/road_unit_sprite_change.h"
#include "game/tiles/shape_picture.h"
#include "game/tiles/tile_cells.h"

namespace town {

namespace {

constexpr const char* kLeftMessage = "左侧道路展开错误，错误原因为：";
constexpr const char* kRightMessage = "右侧道路展开错误，错误原因为：";
constexpr const char* kUpMessage = "上方道路展开错误，错误原因为：";
constexpr const char* kDownMessage = "下侧道路展开错误，错误原因为：";

// Small roads, big roads and tree-lined roads count as road for their
// neighbours; stations, tunnels and petrol stations join only through
// their own tile.
bool holdsRoadKind(engine::Context& context, int x, int y) {
    // The kind comes from the map record, not from the tile, so a changed kind has to reach the
    // record before the neighbours refresh. A cell without a record, such as one past the map's
    // edge, counts as no road.
    const GameUnit* record = CellRecord(context, x, y);
    if (!record) return false;
    return record->jianzhu == 建筑::小马路 || record->jianzhu == 建筑::大马路 ||
           record->jianzhu == 建筑::行道树;
}

// Accepts a tile of any class, so stations, tunnels and petrol stations count here although
// holdsRoadKind leaves them out. A tile with isDestroy set stops counting even while it still
// stands in its anchor.
bool holdsLiveTile(engine::Context& context, int x, int y) {
    const RoadSpriteChange* tile = RoadSpriteChange::TileAt(context, x, y);
    return tile && !tile->isDestroy;
}

}  // namespace

// placed_ is not visited, since awake derives it from the anchor above the tile.
void RoadSpriteChange::visitFields(engine::FieldVisitor& v) {
    v.visit("isDestroy", isDestroy);
    v.visit("x", x);
    v.visit("y", y);
    v.visit("road", road);
    v.visit("jianzhu", jianzhu);
    v.visit("changeway", changeway);
}

RoadSpriteChange* RoadSpriteChange::TileAt(engine::Context& context, int x, int y) {
    engine::Object* anchor = CellAnchor(context, x, y);
    return anchor ? anchor->getComponentInChildren<RoadSpriteChange>() : nullptr;
}

void RoadSpriteChange::awake() {
    const auto cell = TileCell(object());
    // TileCell has already logged the problem. placed_ stays false, which turns start, RoadChange
    // and both refreshes into no-ops for this tile.
    if (!cell) return;
    x = cell->x;
    y = cell->y;
    placed_ = true;
    // Without a record the kind keeps its default, 空地. convertToUnit and convertToTree update the
    // record before adding the new component, so that its awake picks up the new kind here.
    if (const GameUnit* record = CellRecord(context(), x, y)) jianzhu = record->jianzhu;
}

void RoadSpriteChange::start() {
    if (!placed_) return;
    // The call is virtual, so tree and unit tiles run their own refresh. Depth 2 redraws this tile
    // and its four neighbours: they run at depth 1 and pass on 0, where a plain road or tree tile
    // returns at once.
    if (const Failure failure = ChangeSprite(2)) {
        context().log().error(toText(jianzhu) + " at " + CellText(x, y) +
                              " could not be drawn: " + *failure);
    }
    if (GameUnit* record = CellRecord(context(), x, y)) record->CloseMage();
}

RoadSpriteChange::Failure RoadSpriteChange::ChangeSprite(int i) {
    if (i <= 0 || !placed_) return std::nullopt;
    engine::Context& c = context();
    // The count by kinds must come before the neighbours refresh, because a unit tile among them
    // may replace it with a fuller one. Say a road at (3, 4) has a road at (3, 3) and, at (4, 4),
    // a station opening down: the kinds give 左单向路, then the station's refresh calls ChangeFromUnit
    // here and road becomes 上左拐角. Counting afterwards would lose the station.
    road = RoadShapeFromSides(holdsRoadKind(c, x + 1, y), holdsRoadKind(c, x - 1, y),
                              holdsRoadKind(c, x, y - 1), holdsRoadKind(c, x, y + 1));
    refreshNeighbour(x, y - 1, i - 1, kLeftMessage);
    refreshNeighbour(x, y + 1, i - 1, kRightMessage);
    refreshNeighbour(x + 1, y, i - 1, kUpMessage);
    refreshNeighbour(x - 1, y, i - 1, kDownMessage);
    // `road` is read again: a unit tile refreshed above may have made this
    // tile recount through ChangeFromUnit. A missing picture leaves the old one.
    drawShape();
    // A recount during the neighbours' refresh may have laid a carway moments ago; it is replaced
    // here along with any older one.
    dropCarway(/*deactivateFirst=*/true);
    attachCarway();
    // This version returns none on every path. Failures of neighbours are logged in
    // refreshNeighbour and do not stop the tile from drawing itself.
    return std::nullopt;
}

void RoadSpriteChange::refreshNeighbour(int nx, int ny, int depth, const char* sideMessage) {
    const int size = GameManager::Of(context()).MapSize;
    // Valid cells run from 0 to MapSize − 1. With a MapSize of 20, a tile at x = 19 asks for x =
    // 20 above it, which is logged and skipped while the other sides still refresh.
    if (nx < 0 || ny < 0 || nx >= size || ny >= size) {
        context().log().error(std::string(sideMessage) + "cell " + CellText(nx, ny) +
                              " is outside the map");
        return;
    }
    RoadSpriteChange* neighbour = TileAt(context(), nx, ny);
    // A cell with no road tile is the ordinary case and is not logged.
    if (!neighbour) return;
    if (const Failure failure = neighbour->ChangeSprite(depth)) {
        context().log().error(std::string(sideMessage) + *failure);
    }
}

RoadSpriteChange::Failure RoadSpriteChange::ChangeFromUnit() {
    if (!placed_) return std::nullopt;
    engine::Context& c = context();
    // Counting live tiles is what joins a road to a unit tile. Nothing is passed on to the
    // neighbours, so a unit tile can call this from inside its own refresh without starting an
    // endless round.
    road = RoadShapeFromSides(holdsLiveTile(c, x + 1, y), holdsLiveTile(c, x - 1, y),
                              holdsLiveTile(c, x, y - 1), holdsLiveTile(c, x, y + 1));
    // On failure the old picture and carway stay, though road already holds the new shape.
    if (!drawShape()) {
        return "no shape picture " + ShapePicture::PathOf(jianzhu, road) + " for the road at " +
               CellText(x, y);
    }
    dropCarway(/*deactivateFirst=*/false);
    attachCarway();
    return std::nullopt;
}

void RoadSpriteChange::Destroy() {
    // Set before the refresh, because a neighbouring road may be recounted by a unit tile through
    // ChangeFromUnit, and holdsLiveTile would otherwise still find this tile. The object itself is
    // not destroyed here.
    isDestroy = true;
    if (const Failure failure = ChangeSprite(2)) {
        context().log().error(toText(jianzhu) + " at " + CellText(x, y) +
                              " could not redraw on leaving: " + *failure);
    }
    removeCarsAround();
    // Counterpart of the CloseMage call in start.
    if (GameUnit* record = CellRecord(context(), x, y)) record->OpenMage();
}

void RoadSpriteChange::RoadChange(GameUnit& unit) {
    if (!placed_) return;
    const 元素 tool = GameManager::Of(context()).selectnow;
    switch (tool) {
        case 元素::建筑元素:
            // Units can only be made from a dead end, as the unit tile has a single open side to
            // notify. The plant tool below works on a road of any shape.
            if (IsDeadEnd(road)) convertToUnit(unit, 建筑::车站, tool);
            return;
        case 元素::水元素:
            if (IsDeadEnd(road)) convertToUnit(unit, 建筑::隧道, tool);
            return;
        case 元素::电元素:
            if (IsDeadEnd(road)) convertToUnit(unit, 建筑::加油站, tool);
            return;
        case 元素::植物元素:
            convertToTree(tool);
            return;
        default:
            return;
    }
}

void RoadSpriteChange::convertToUnit(GameUnit& unit, 建筑 kind, 元素 tool) {
    jianzhu = kind;
    // Written to the record as well as the field: neighbours test the record, and the unit tile
    // added below reads its kind from it in awake.
    if (GameUnit* record = CellRecord(context(), x, y)) record->jianzhu = kind;

    // The tile's first child keeps its place on screen while the tile's
    // rectangle takes the new picture's anchors, pivot and size.
    engine::Object* first = object().childCount() > 0 ? object().child(0) : nullptr;
    if (first) moveToAnchor(*first);
    const auto picture = ShapePicture::Load(context(), kind, road);
    if (picture && image()) picture->ApplyTo(*image());
    if (first) first->setParentKeepWorld(&object());

    showEffect(tool);
    const std::string& map = GameManager::Of(context()).mapname;
    prefs::setString(context(), CellKey(map, unit.x, unit.y), toText(kind));
    // RoadUnitSpriteChange reads its shape back from this key on each refresh, so it has to be
    // stored before that component is added.
    prefs::setString(context(), RoadPosKey(map, unit.x, unit.y), toText(road));
    prefs::flush(context());

    // The overlay (station building, tunnel mouth, pumps) becomes the tile's sibling.
    if (engine::Object* overlay =
            picture ? picture->InstantiateOverlay(context(), object()) : nullptr)
        moveToAnchor(*overlay);

    dropCarway(/*deactivateFirst=*/false);
    // Only this component goes; the object stays, with its image and children, and carries the
    // unit tile from here on.
    destroy();
    object().addComponent<RoadUnitSpriteChange>();
}

void RoadSpriteChange::convertToTree(元素 tool) {
    jianzhu = 建筑::行道树;
    if (GameUnit* record = CellRecord(context(), x, y)) record->jianzhu = 建筑::行道树;
    showEffect(tool);

    const auto picture = ShapePicture::Load(context(), 建筑::行道树, road);
    engine::Object* overlay = picture ? picture->InstantiateOverlay(context(), object()) : nullptr;
    if (overlay) moveToAnchor(*overlay);

    prefs::setString(context(), CellKey(GameManager::Of(context()).mapname, x, y),
                     toText(建筑::行道树));
    MarkDiscovered(context(), 建筑::行道树);
    prefs::flush(context());

    dropCarway(/*deactivateFirst=*/false);
    destroy();
    auto& trees = object().addComponent<RoadTreeSpriteChange>();
    // Handing over the overlay spares the tree tile the search by position in overlayImage. With
    // no overlay the reference is empty and updateTree falls back to that search.
    trees.tree = overlay ? overlay->getComponent<engine::Image>() : nullptr;
    if (const Failure failure = trees.ChangeSprite(2)) {
        context().log().error("行道树 at " + CellText(x, y) + " could not be drawn: " + *failure);
    }
}

engine::Image* RoadSpriteChange::image() const { return object().getComponent<engine::Image>(); }

engine::Object* RoadSpriteChange::anchor() const { return TileAnchor(object()); }

bool RoadSpriteChange::drawShape() {
    engine::Image* tileImage = image();
    if (!tileImage) return false;
    // Loads by the current kind and shape, so callers set jianzhu and road first. A missing
    // template leaves the image untouched.
    const auto picture = ShapePicture::Load(context(), jianzhu, road);
    if (!picture) return false;
    picture->ApplyTo(*tileImage);
    return true;
}

void RoadSpriteChange::dropCarway(bool deactivateFirst) {
    // The handle may be empty, either because no carway was laid or because its template was
    // missing; then there is nothing to remove.
    if (engine::Object* way = changeway.get()) {
        // Deactivated at once, its spawn points never start.
        if (deactivateFirst) way->setActive(false);
        way->destroy();
    }
    changeway.reset();
}

void RoadSpriteChange::attachCarway() {
    // Callers run dropCarway first. Otherwise the handle would be overwritten and the previous
    // carway would stay under the tile with nothing left to remove it by.
    const std::string path = "Prefab/Game/Carway/" + toText(road);
    auto* resources = context().findSingle<engine::Resources>();
    if (!resources || !resources->hasTemplate(path)) return;
    engine::Object* way = engine::instantiateTemplate(context(), path, object().parent());
    if (!way) return;
    // Created under the tile's parent so that the template's placement is taken relative to it,
    // then hung under the tile without moving on screen.
    way->setParentKeepWorld(&object());
    changeway = way->handle();
}

void RoadSpriteChange::removeCarsAround() {
    auto* world = context().findSingle<engine::PhysicsWorld>();
    if (!world) return;
    for (engine::Collider* collider :
         world->overlapCircleAll(transform().position().xy(), kCarClearRadius)) {
        // ICar is looked up on the collider's own object, so a collider on a child object without
        // that component is passed over.
        if (collider->object().getComponent<ICar>()) collider->object().destroy();
    }
}

engine::Image* RoadSpriteChange::overlayImage() const {
    engine::Object* holder = anchor();
    if (!holder) return nullptr;
    const auto images = holder->getComponentsInChildren<engine::Image>();
    // The order in the anchor decides: the tile's own image is expected at index 0 and the overlay
    // at 1. An image inserted ahead of the overlay would be taken for it. With fewer than two
    // images there is no overlay.
    return images.size() >= 2 ? images[1] : nullptr;
}

void RoadSpriteChange::moveToAnchor(engine::Object& moved) const {
    if (engine::Object* holder = anchor()) moved.setParentKeepWorld(holder);
}

void RoadSpriteChange::showEffect(元素 tool) const {
    const std::string path = "VFX/" + toText(tool);
    auto* resources = context().findSingle<engine::Resources>();
    engine::Object* holder = anchor();
    // The effect is optional; a tool without a template under VFX/ simply shows none.
    if (!resources || !holder || !resources->hasTemplate(path)) return;
    engine::instantiateTemplate(context(), path, holder);
}

}  // namespace town
