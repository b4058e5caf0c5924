/*
 * Builds the table of cell records when the grid is created and answers lookups in it. The table
 * takes its size from GameManager::MapSize, and cells are matched to addresses by object name, so
 * the order of the children does not matter.
 */
#include "game/map/set_game_unit.h"

#include <string>

#include "engine/core/context.h"
#include "engine/core/object.h"
#include "game/core/game_manager.h"
#include "game/map/anchor_name.h"
#include "game/map/game_unit.h"

namespace town {

GameUnit* SetGameUnit::unitAt(int x, int y) const {
    // The range check comes first, so callers may pass a neighbour's address beyond the edge, such
    // as x = -1.
    return GameUnits.contains(x, y) ? GameUnits(x, y).get() : nullptr;
}

void SetGameUnit::awake() {
    GameManager& game = GameManager::Of(context());
    game.gameunit = engine::Handle<SetGameUnit>(this);
    GameUnits = CellArray<engine::Handle<GameUnit>>(game.MapSize);
    for (int x = 0; x < GameUnits.size(); ++x) {
        for (int y = 0; y < GameUnits.size(); ++y) {
            const std::string name = AnchorName(x, y);
            engine::Object* cell = object().find(name);
            if (!cell) {
                context().log().error("Cell grid has no cell " + name +
                                      ": it stays without a record");
                // The skipped address keeps its empty handle, so unitAt gives nullptr for it while
                // the other cells still work.
                continue;
            }
            auto& unit = cell->addComponent<GameUnit>();
            unit.SetValue(x, y);
            gameunit = engine::Handle<GameUnit>(&unit);
            GameUnits(x, y) = gameunit;
        }
    }
}

}  // namespace town
