/*
 * Rebuilds part of the open map from stored entries. The side is written to the store first and
 * the kinds are read back from there, which gives the whole map and not just the changed cells.
 * Comparing the big buildings that stand with those the entries call for decides which go, come or
 * stay, and with the changed cells this marks what to rebuild. Separate passes then update the
 * records, empty the anchors and place the new objects, in that order.
 */
#include "game/undo/map_restore.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/context.h"
#include "engine/core/object.h"
#include "engine/resources/object_builder.h"
#include "game/base/map_keys.h"
#include "game/base/prefs.h"
#include "game/core/game_manager.h"
#include "game/map/fused_groups.h"
#include "game/map/fusion_back.h"
#include "game/map/game_pos_unit.h"
#include "game/map/game_unit.h"
#include "game/map/road_tile_base.h"
#include "game/map/set_game_unit.h"
#include "game/map/water_tile_base.h"
#include "game/undo/map_entries.h"

namespace town {

namespace {

bool holds(const std::vector<FusedGroup>& groups, const FusedGroup& group) {
    return std::find(groups.begin(), groups.end(), group) != groups.end();
}

// The groups of `from` that `other` does not hold.
std::vector<FusedGroup> without(const std::vector<FusedGroup>& from,
                                const std::vector<FusedGroup>& other) {
    // The order of `from` is kept. Groups are compared as whole values, so the same corner with
    // another kind is a different group.
    std::vector<FusedGroup> out;
    for (const FusedGroup& group : from) {
        if (!holds(other, group)) out.push_back(group);
    }
    return out;
}

// A group covers 2 x 2 cells starting at its own x and y: one at (3, 5) marks (3, 5), (3, 6), (4,
// 5) and (4, 6). Cells past the edge of the map are skipped.
void mark(CellArray<char>& cells, const FusedGroup& group) {
    for (int dx : {0, 1}) {
        for (int dy : {0, 1}) {
            if (cells.contains(group.x + dx, group.y + dy)) cells(group.x + dx, group.y + dy) = 1;
        }
    }
}

// The kinds of the whole map as the store holds them now; a kind name the
// catalogue does not know reads as an empty cell, as loading reads it.
CellArray<建筑> storedKinds(engine::Context& context, const std::string& mapname, int size) {
    CellArray<建筑> kinds(size);
    for (int x = 0; x < size; ++x) {
        for (int y = 0; y < size; ++y) {
            const std::string key = CellKey(mapname, x, y);
            const std::string stored = prefs::getString(context, key);
            // Empty text is an ordinary empty cell and is passed over without an error line.
            if (stored.empty()) continue;
            if (const auto kind = fromText<建筑>(stored)) {
                kinds(x, y) = *kind;
            } else {
                context.log().error("Restored cell " + key + " holds \"" + stored +
                                    "\", which names no building kind: the cell stays empty");
            }
        }
    }
    return kinds;
}

// The big building standing in `child`'s tree, if its group is one of `kept`.
bool holdsKeptBigBuilding(engine::Object& child, const std::vector<FusedGroup>& kept) {
    // A child already due for destruction does not count as staying, even if its group matches.
    if (child.isDestroyPending()) return false;
    const auto* big = child.getComponentInChildren<town::FusionBack>(true);
    return big && holds(kept, FusedGroup{big->x, big->y, big->jianzhu});
}

// Takes every object out of the cell's anchor but the big buildings that
// stay; a leaving road or water tile first redraws its neighbours.
void emptyAnchor(engine::Object& anchor, GameUnit& unit, const std::vector<FusedGroup>& kept) {
    if (auto* road = anchor.getComponentInChildren<RoadTileBase>()) road->Destroy();
    if (auto* water = anchor.getComponentInChildren<WaterTileBase>()) water->Destroy();
    for (const auto& child : anchor.children()) {
        if (!holdsKeptBigBuilding(*child, kept)) child->destroy();
    }
    // The handle would otherwise still name an object that was just destroyed; the placing pass
    // sets it again where the cell gets a building of its own.
    unit.setUnit = nullptr;
}

// The result points into `groups`, so it is valid only while that vector lives unchanged. It is
// null when no group covers the cell.
const FusedGroup* groupOver(const std::vector<FusedGroup>& groups, int x, int y) {
    for (const FusedGroup& group : groups) {
        if (group.covers(x, y)) return &group;
    }
    return nullptr;
}

}  // namespace

bool RestoreMap(engine::Context& context, const MapSide& side) {
    GameManager& game = GameManager::Of(context);
    GamePosUnit* grid = game.posunit.get();
    SetGameUnit* records = game.gameunit.get();
    // Checked before anything is written, so a restore without an open map leaves the store as it
    // was.
    if (!grid || !records) {
        context.log().error("Map " + game.mapname + " cannot be restored: no map is open");
        return false;
    }
    const int size = game.MapSize;
    WriteEntries(context, game.mapname, side);

    // The groups as loading would accept them from the restored entries.
    const CellArray<建筑> kinds = storedKinds(context, game.mapname, size);
    const std::vector<FusedGroup> target =
        AcceptFusedGroups(ParseFusedGroups(side.groups, size, context.log()), kinds);
    const std::vector<FusedGroup> standing = grid->standingGroups();
    // With A and B standing and B and C in the target, A goes, C comes and B is kept. Kept
    // buildings are neither destroyed nor placed again.
    const std::vector<FusedGroup> going = without(standing, target);
    const std::vector<FusedGroup> coming = without(target, standing);
    const std::vector<FusedGroup> kept = without(standing, going);

    CellArray<char> rebuild(size);
    // Cells outside the open map are still written to the store above, but they have nothing on
    // screen to rebuild.
    for (const CellEntries& cell : side.cells) {
        if (rebuild.contains(cell.x, cell.y)) rebuild(cell.x, cell.y) = 1;
    }
    for (const FusedGroup& group : going) mark(rebuild, group);
    for (const FusedGroup& group : coming) mark(rebuild, group);

    for (const FusedGroup& group : going) {
        town::FusionBack* big = grid->bigBuildingOver(group.x, group.y, group.kind);
        // The lookup goes by a covered cell, so it can find a building whose corner is elsewhere;
        // the corner must match before it is destroyed.
        if (big && big->x == group.x && big->y == group.y) big->object().destroy();
    }
    for (int x = 0; x < size; ++x) {
        for (int y = 0; y < size; ++y) {
            if (!rebuild(x, y)) continue;
            // This needs a pass of its own. Done together with the emptying below, a road leaving
            // (0, 0) would redraw its neighbours while (0, 1) still had its old kind.
            if (GameUnit* unit = records->unitAt(x, y)) unit->jianzhu = kinds(x, y);
        }
    }
    for (int x = 0; x < size; ++x) {
        for (int y = 0; y < size; ++y) {
            GameUnit* unit = records->unitAt(x, y);
            engine::Object* anchor = grid->anchorAt(x, y);
            if (rebuild(x, y) && unit && anchor) emptyAnchor(*anchor, *unit, kept);
        }
    }

    // Placed in loading's order: x then y, a big building at its corner's turn.
    for (int x = 0; x < size; ++x) {
        for (int y = 0; y < size; ++y) {
            if (!rebuild(x, y)) continue;
            GameUnit* unit = records->unitAt(x, y);
            engine::Object* anchor = grid->anchorAt(x, y);
            if (!unit || !anchor) {
                context.log().error("Restored cell " + CellKey(game.mapname, x, y) +
                                    " has no cell record or anchor: it is not shown");
                continue;
            }
            const FusedGroup* group = groupOver(target, x, y);
            // Only the corner cell places the building, and only for a coming group. At the other
            // three cells, and for a kept group, nothing is placed here.
            if (group && group->x == x && group->y == y && holds(coming, *group))
                grid->placeBigBuilding(*group);
            const 建筑 kind = kinds(x, y);
            // A cell whose kind matches the group over it is already shown by the big building, so
            // it gets no 1x1 object.
            if (kind == 建筑::空地 || (group && group->kind == kind)) continue;
            engine::Object* building =
                engine::instantiateTemplate(context, "Prefab/Game/1x1/" + toText(kind), anchor);
            // If the template gives no object, the handle stays null and the cell keeps its kind
            // without a building.
            unit->setUnit = building ? building->handle() : nullptr;
        }
    }
    prefs::flush(context);
    return true;
}

}  // namespace town
