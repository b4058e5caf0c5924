#pragma once
// How the tiles reach the map: cell records and anchors of the game scene's
// two grids through the context's GameManager, and the cell a tile stands in. A tile
// stands in the cell whose anchor holds it: its parent, or for a tile
// inside a building object, the building object's parent.

#include <optional>
#include <string>

#include "game/map/anchor_name.h"

namespace engine {
class Context;
class Object;
}

namespace town {

class GameUnit;

// The cell record of (x, y), or nullptr outside the grid or without a grid.
GameUnit* CellRecord(engine::Context& context, int x, int y);
// The anchor of (x, y), or nullptr outside the grid or without a grid.
engine::Object* CellAnchor(engine::Context& context, int x, int y);
// The cell of the nearest anchor above `tile`, logging an error naming the
// tile when there is none.
std::optional<CellAddress> TileCell(const engine::Object& tile);
// The anchor object above `tile` that names its cell, or nullptr.
engine::Object* TileAnchor(const engine::Object& tile);
// "(x, y)", as cells are named in log lines.
std::string CellText(int x, int y);

}  // namespace town
