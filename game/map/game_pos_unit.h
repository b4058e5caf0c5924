#pragma once
// GamePosUnit: the anchor grid of the game scene, on the object whose
// children are the anchors named "x_y" — empty UI objects at the places of
// their cells, under which a cell's building object, its effects and, for a
// fused group, the big building stand. It registers as GameManager::posunit
// on creation, loads the current map's stored cells on start, and carries
// the operations that change cells: applying a kind, the shovel, placing an
// animal, fusing a 2 x 2 square and splitting it again.
//
// Loading runs in the grid's start step, which comes after every creation
// step of the scene (the cell grid exists by then); the building objects it
// instantiates start afterwards, so their tile shapes and fusion checks see
// the complete map. The big buildings of a stored map are placed by loading
// itself, from the map's stored groups (game/map/fused_groups.h): the cells
// of a group get no one-cell objects, so nothing fuses twice on the way in.

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "game/base/catalogue.h"
#include "game/map/cell_array.h"
#include "game/map/fused_groups.h"

namespace engine {
class Object;
}

namespace town {

class FusionBack;
class GameManager;
class GameUnit;

class GamePosUnit : public engine::Behaviour {
    ENGINE_COMPONENT(GamePosUnit)
  public:
    // A big building's split check, registered while the building stands.
    using FusionBackCheck = std::shared_ptr<std::function<void()>>;

    // The anchors, poslist(x, y).
    CellArray<engine::Handle<engine::Object>> poslist;
    // The container of placed animals: the sibling named "Animal".
    engine::Handle<engine::Object> Animal;
    bool isready = false;
    std::vector<FusionBackCheck> checkFusionBack;
    // The animal placed last.
    engine::Handle<engine::Object> g;
    // The big buildings placed on the map, in order of placement; one that
    // has gone reads absent. Their squares are the map's stored groups.
    std::vector<engine::Handle<town::FusionBack>> bigBuildings;

    // The anchor of (x, y), or nullptr outside the grid or when it is gone.
    engine::Object* anchorAt(int x, int y) const;

    // --- cell editing (cell_editing.cpp) ---
    // `game` is the context's GameManager, which the tap starts in: the
    // selected element and the map's name come from it.
    // Applies a new kind with its sounds and smoke; a ready-made building
    // (buyUnit) goes only on an empty cell.
    void ChangeJianzhu(const GameManager& game, GameUnit& unit, 建筑 jianzhu, bool buyUnit);
    // Replaces the kind and the building object and stores the cell, flushed.
    void changeJianZhu(const GameManager& game, GameUnit& unit, 建筑 jianzhu);
    // The shovel: empties the cell and lets every big building check its group.
    void DestroyJianzhu(GameUnit& unit);
    // Places an animal on an empty cell.
    void AddAnimal(GameUnit& unit, const std::string& animal);

    // --- fusion ---
    // Fuses the square `units` (lowest corner, (a + 1, b), (a, b + 1),
    // (a + 1, b + 1)) into `fusion`, unless one of its cells is already
    // covered by a standing big building of that kind.
    void Fusion(建筑 fusion, std::span<GameUnit* const> units);
    // Returns the three cells `units` of a broken group to `fusionBack`.
    void FusionBack(建筑 fusionBack, std::span<GameUnit* const> units);
    // A standing big building of `kind` whose square covers (x, y), or nullptr.
    town::FusionBack* bigBuildingOver(int x, int y, 建筑 kind) const;
    // The groups of the big buildings standing now, in order of placement:
    // what the map's groups entry is written from.
    std::vector<FusedGroup> standingGroups() const;
    // Places the big building of `group` in its corner's anchor, as loading
    // does; nullptr when its template has no split check.
    town::FusionBack* placeBigBuilding(const FusedGroup& group);

    void awake() override;
    void start() override;

  private:
    void buildAnchors();
    std::optional<建筑> storedKind(int x, int y);
    std::vector<FusedGroup> groupsToLoad(const CellArray<建筑>& kinds);
    void loadMap(const CellArray<建筑>& kinds);
    void storeFusedGroups();
    void playEffect(const std::string& path) const;
    void playOnce(const std::string& path) const;
    void showSmoke(GameUnit& unit);
    void cheerAround(engine::Object& anchor);
    // Writes the cell's entry of the map `game` has open.
    void storeCell(const GameManager& game, const GameUnit& unit, const std::string& text);
};

}  // namespace town
