/*
 * Connects tiles with the two grids held by the GameManager, in both directions: from coordinates
 * to a cell's record or anchor, and from a tile up to the anchor that names its cell. The grids
 * are fetched anew on each call, and a missing grid gives nullptr.
 */
#include "game/tiles/tile_cells.h"

#include "engine/core/context.h"
#include "engine/core/object.h"
#include "game/core/game_manager.h"
#include "game/map/game_pos_unit.h"
#include "game/map/set_game_unit.h"

namespace town {

namespace {

// Anchors hold building objects, which may hold the tile one level down.
constexpr int kAnchorSearchDepth = 2;

}  // namespace

GameUnit* CellRecord(engine::Context& context, int x, int y) {
    const SetGameUnit* grid = GameManager::Of(context).gameunit.get();
    return grid ? grid->unitAt(x, y) : nullptr;
}

engine::Object* CellAnchor(engine::Context& context, int x, int y) {
    const GamePosUnit* grid = GameManager::Of(context).posunit.get();
    return grid ? grid->anchorAt(x, y) : nullptr;
}

engine::Object* TileAnchor(const engine::Object& tile) {
    engine::Object* candidate = tile.parent();
    // Looks at the parent, then at the grandparent, and no further. A tile inside a building
    // object is found on the second step; one nested deeper has no anchor.
    for (int depth = 0; candidate && depth < kAnchorSearchDepth; ++depth) {
        // An object counts as an anchor when its name parses as a cell, so renaming anchors would
        // detach their tiles from the map.
        if (ParseAnchorName(candidate->name())) return candidate;
        candidate = candidate->parent();
    }
    return nullptr;
}

std::optional<CellAddress> TileCell(const engine::Object& tile) {
    if (const engine::Object* anchor = TileAnchor(tile)) return ParseAnchorName(anchor->name());
    tile.context().log().error("Tile " + tile.name() +
                               " does not stand in a cell anchor: it takes no part in the map");
    return std::nullopt;
}

std::string CellText(int x, int y) {
    // Appended piece by piece: g++ 12 at -O3 warns (-Wrestrict, wrongly)
    // about "(" + std::string.
    std::string text = "(";
    text += std::to_string(x);
    text += ", ";
    text += std::to_string(y);
    text += ")";
    return text;
}

}  // namespace town
