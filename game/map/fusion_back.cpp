/*
 * Ties a big building to the four cells it covers. Waking reads the corner and kind, starting adds
 * a callback to the anchor grid's checkFusionBack list, and destruction removes it. When the grid
 * runs that list, the callback compares the cells with the kind; on a difference it has the grid
 * rebuild the other three, then destroys its own object.
 */
#include "game/map/fusion_back.h"

#include <algorithm>
#include <array>

#include "engine/core/object.h"
#include "engine/core/weak_call.h"
#include "game/core/game_manager.h"
#include "game/map/anchor_name.h"
#include "game/map/game_unit.h"
#include "game/map/set_game_unit.h"

namespace town {

namespace {

// For each cell of the group that may have changed (corner, (x + 1, y),
// (x, y + 1), (x + 1, y + 1)), the other three in the order they return.
constexpr std::array<std::array<int, 3>, 4> kReturnOrder{
    {{3, 1, 2}, {3, 0, 2}, {3, 1, 0}, {0, 1, 2}}};

}  // namespace

void FusionBack::awake() {
    const auto address = AnchorAddressOf(object());
    if (!address) return;
    x = address->x;
    y = address->y;
    SetGameUnit* grid = GameManager::Of(context()).gameunit.get();
    if (GameUnit* unit = grid ? grid->unitAt(x, y) : nullptr) jianzhu = unit->jianzhu;
}

void FusionBack::start() {
    GamePosUnit* anchors = GameManager::Of(context()).posunit.get();
    if (!anchors) return;
    // The shared pointer gives the entry an identity: onDestroy finds it by comparing pointers,
    // which std::function objects do not allow between themselves.
    fusionBackAction = std::make_shared<std::function<void()>>(
        engine::weakCall(*this, &FusionBack::CheackFusionBack));
    anchors->checkFusionBack.push_back(fusionBackAction);
}

void FusionBack::onDestroy() {
    if (engine::Object* clone = showClone.get()) clone->destroy();
    GamePosUnit* anchors = GameManager::Of(context()).posunit.get();
    // The action is null if start never registered one, so there is nothing to remove.
    if (!anchors || !fusionBackAction) return;
    std::erase(anchors->checkFusionBack, fusionBackAction);
}

void FusionBack::CheackFusionBack() {
    const GameManager& game = GameManager::Of(context());
    SetGameUnit* grid = game.gameunit.get();
    GamePosUnit* anchors = game.posunit.get();
    if (!grid || !anchors) return;
    const std::array<GameUnit*, 4> cells{grid->unitAt(x, y), grid->unitAt(x + 1, y),
                                         grid->unitAt(x, y + 1), grid->unitAt(x + 1, y + 1)};
    // Must come before the search below, which reads through every pointer.
    if (std::find(cells.begin(), cells.end(), nullptr) != cells.end()) return;
    const auto changed = std::find_if(
        cells.begin(), cells.end(), [&](const GameUnit* cell) { return cell->jianzhu != jianzhu; });
    if (changed == cells.end()) return;
    // If (x + 1, y) was emptied, the index is 1 and the order {3, 0, 2}: (x + 1, y + 1), the
    // corner, then (x, y + 1) return.
    const auto& order = kReturnOrder[static_cast<std::size_t>(changed - cells.begin())];
    const std::array<GameUnit*, 3> others{cells[order[0]], cells[order[1]], cells[order[2]]};
    anchors->FusionBack(fusionBack, others);
    object().destroy();
}

void FusionBack::visitFields(engine::FieldVisitor& v) {
    v.visit("x", x);
    v.visit("y", y);
    v.visit("jianzhu", jianzhu);
    v.visit("fusionBack", fusionBack);
    v.visit("showClone", showClone);
}

}  // namespace town
