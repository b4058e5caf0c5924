#include "game/map/game_pos_unit.h"

#include "engine/core/context.h"
#include "engine/core/object.h"
#include "engine/resources/object_builder.h"
#include "engine/resources/resources.h"
#include "game/base/map_keys.h"
#include "game/base/prefs.h"
#include "game/core/game_manager.h"
#include "game/core/get_player_out.h"
#include "game/map/anchor_name.h"
#include "game/map/fusion_back.h"
#include "game/map/game_unit.h"
#include "game/map/set_game_unit.h"

namespace town {

namespace {

// Destroyed at the end of this frame, itself or with a parent.
bool goingAway(const engine::Object& object) {
    for (const engine::Object* o = &object; o; o = o->parent()) {
        if (o->isDestroyPending()) return true;
    }
    return false;
}

}  // namespace

engine::Object* GamePosUnit::anchorAt(int x, int y) const {
    return poslist.contains(x, y) ? poslist(x, y).get() : nullptr;
}

void GamePosUnit::awake() {
    GameManager& game = GameManager::Of(context());
    game.posunit = engine::Handle<GamePosUnit>(this);
    poslist = CellArray<engine::Handle<engine::Object>>(game.MapSize);
}

// --- loading ---------------------------------------------------------------

void GamePosUnit::start() {
    GameManager& game = GameManager::Of(context());
    engine::Object* parent = object().parent();
    engine::Object* animals = parent ? parent->find("Animal") : nullptr;
    if (!animals) {
        context().log().error("Anchor grid has no sibling named Animal: animals cannot be placed");
    }
    Animal = animals ? animals->handle() : nullptr;

    // A new map's first thumbnail shows it empty, before anything is placed.
    if (game.newmap) {
        if (GetPlayerOut* taker = GetPlayerOut::Main()) {
            taker->PrintCamera();
        } else {
            context().log().error("New map " + game.mapname +
                                  ": the scene has no thumbnail taker, so no first thumbnail");
        }
    }
    buildAnchors();
    isready = true;
    if (game.mapready) game.mapready();
}

void GamePosUnit::buildAnchors() {
    const GameManager& game = GameManager::Of(context());
    CellArray<建筑> kinds(poslist.size());
    for (int x = 0; x < poslist.size(); ++x) {
        for (int y = 0; y < poslist.size(); ++y) {
            engine::Object* anchor = object().find(AnchorName(x, y));
            if (!anchor) {
                context().log().error("Anchor grid has no anchor " + AnchorName(x, y) +
                                      ": the cell cannot hold a building");
                continue;
            }
            poslist(x, y) = anchor->handle();
            if (!game.newmap) kinds(x, y) = storedKind(x, y).value_or(建筑::空地);
        }
    }
    if (game.newmap) {
        // A new map may reuse the name of one deleted by a build that kept
        // its groups entry: it starts with none.
        prefs::setString(context(), FusedGroupsKey(game.mapname), "");
        return;
    }
    loadMap(kinds);
}

std::optional<建筑> GamePosUnit::storedKind(int x, int y) {
    const std::string key = CellKey(GameManager::Of(context()).mapname, x, y);
    const std::string stored = prefs::getString(context(), key);
    if (stored.empty()) return std::nullopt;
    const auto kind = fromText<建筑>(stored);
    if (!kind) {
        context().log().error("Stored cell " + key + " holds \"" + stored +
                              "\", which names no building kind: the cell stays empty");
    }
    return kind;
}

std::vector<FusedGroup> GamePosUnit::groupsToLoad(const CellArray<建筑>& kinds) {
    const std::string key = FusedGroupsKey(GameManager::Of(context()).mapname);
    if (prefs::hasKey(context(), key)) {
        return AcceptFusedGroups(
            ParseFusedGroups(prefs::getString(context(), key), kinds.size(), context().log()),
            kinds);
    }
    auto* resources = context().findSingle<engine::Resources>();
    return ChooseFusedGroups(kinds, [resources](建筑 kind) {
        return resources && resources->objectTemplate("Prefab/Game/4x4/" + toText(kind));
    });
}

// Cells are filled and objects instantiated in x-then-y order, as a cell's
// record is set just before its objects wake; a group's big building goes
// into its corner's anchor when the corner's turn comes.
void GamePosUnit::loadMap(const CellArray<建筑>& kinds) {
    const std::vector<FusedGroup> groups = groupsToLoad(kinds);
    CellArray<const FusedGroup*> groupAt(kinds.size());
    for (const FusedGroup& group : groups) {
        for (int dx : {0, 1}) {
            for (int dy : {0, 1}) groupAt(group.x + dx, group.y + dy) = &group;
        }
    }
    const GameManager& game = GameManager::Of(context());
    SetGameUnit* grid = game.gameunit.get();
    for (int x = 0; x < kinds.size(); ++x) {
        for (int y = 0; y < kinds.size(); ++y) {
            const 建筑 kind = kinds(x, y);
            GameUnit* unit = grid ? grid->unitAt(x, y) : nullptr;
            engine::Object* anchor = anchorAt(x, y);
            if (kind == 建筑::空地) continue;
            if (!unit || !anchor) {
                context().log().error("Stored cell " + CellKey(game.mapname, x, y) +
                                      " has no cell record or anchor: it is not shown");
                continue;
            }
            unit->jianzhu = kind;
            const FusedGroup* group = groupAt(x, y);
            if (group && group->x == x && group->y == y) placeBigBuilding(*group);
            // A cell of a group holds no building of its own, unless a
            // recipe changed it after the group fused.
            if (group && group->kind == kind) continue;
            engine::Object* building =
                engine::instantiateTemplate(context(), "Prefab/Game/1x1/" + toText(kind), anchor);
            unit->setUnit = building ? building->handle() : nullptr;
        }
    }
}

// The cell editing steps (changing a cell, the shovel, animals and the
// stored entry) are in cell_editing.cpp.

// --- fusion ------------------------------------------------------------------------

town::FusionBack* GamePosUnit::bigBuildingOver(int x, int y, 建筑 kind) const {
    for (const auto& handle : bigBuildings) {
        town::FusionBack* big = handle.get();
        if (big && !goingAway(big->object()) && big->jianzhu == kind &&
            FusedGroup{big->x, big->y, kind}.covers(x, y)) {
            return big;
        }
    }
    return nullptr;
}

town::FusionBack* GamePosUnit::placeBigBuilding(const FusedGroup& group) {
    engine::Object* corner = anchorAt(group.x, group.y);
    if (!corner) return nullptr;
    engine::Object* building =
        engine::instantiateTemplate(context(), "Prefab/Game/4x4/" + toText(group.kind), corner);
    auto* big = building ? building->getComponentInChildren<town::FusionBack>() : nullptr;
    if (!big) return nullptr;
    // The group's kind, whatever a recipe has made of the corner cell since.
    big->jianzhu = group.kind;
    std::erase_if(bigBuildings, [](const auto& handle) { return !handle; });
    bigBuildings.emplace_back(big);
    return big;
}

std::vector<FusedGroup> GamePosUnit::standingGroups() const {
    std::vector<FusedGroup> groups;
    for (const auto& handle : bigBuildings) {
        const town::FusionBack* big = handle.get();
        if (big && !goingAway(big->object())) groups.push_back({big->x, big->y, big->jianzhu});
    }
    return groups;
}

void GamePosUnit::storeFusedGroups() {
    prefs::setString(context(), FusedGroupsKey(GameManager::Of(context()).mapname),
                     FormatFusedGroups(standingGroups()));
}

void GamePosUnit::Fusion(建筑 fusion, std::span<GameUnit* const> units) {
    if (units.empty()) return;
    // A big kind's own one-cell objects may fuse into it again; a cell is
    // never covered by two big buildings of one kind.
    for (const GameUnit* unit : units) {
        if (bigBuildingOver(unit->x, unit->y, fusion)) return;
    }

    const GameManager& game = GameManager::Of(context());
    const std::string name = toText(fusion);
    for (GameUnit* unit : units) {
        unit->jianzhu = fusion;
        engine::Object* anchor = anchorAt(unit->x, unit->y);
        if (anchor && anchor->childCount() > 0) {
            // The cell's building object; the anchor's first child when the
            // record has lost track of it.
            engine::Object* building = unit->setUnit.get();
            if (!building || building->parent() != anchor) building = anchor->child(0);
            building->destroy();
        }
        storeCell(game, *unit, name);
    }
    MarkDiscovered(context(), fusion);
    placeBigBuilding({units[0]->x, units[0]->y, fusion});
    storeFusedGroups();
}

void GamePosUnit::FusionBack(建筑 fusionBack, std::span<GameUnit* const> units) {
    const GameManager& game = GameManager::Of(context());
    const std::string name = toText(fusionBack);
    for (GameUnit* unit : units) {
        unit->jianzhu = fusionBack;
        engine::Object* anchor = anchorAt(unit->x, unit->y);
        engine::Object* building =
            anchor ? engine::instantiateTemplate(context(), "Prefab/Game/1x1/" + name, anchor)
                   : nullptr;
        unit->setUnit = building ? building->handle() : nullptr;
        storeCell(game, *unit, name);
    }
}

}  // namespace town
