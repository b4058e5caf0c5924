#pragma once
// SetGameUnit: the cell grid of the game scene, on the object whose
// children are the cells named "x_y". On creation it registers as
// GameManager::gameunit and gives every cell its record (GameUnit).

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "game/map/cell_array.h"

namespace town {

class GameUnit;

class SetGameUnit : public engine::Behaviour {
    ENGINE_COMPONENT(SetGameUnit)
  public:
    // The cell records, GameUnits(x, y).
    CellArray<engine::Handle<GameUnit>> GameUnits;
    // The record created last while building the grid.
    engine::Handle<GameUnit> gameunit;

    // The record of (x, y), or nullptr outside the grid or when it is gone.
    GameUnit* unitAt(int x, int y) const;

    void awake() override;
};

}  // namespace town
