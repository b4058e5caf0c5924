// Cell editing: a tap on a map cell, from the button to the stored entry.
//
// 1. The cell is a GameUnit under the anchor grid's canvas; its button's
//    click (engine/ui) calls GameUnit::onClick, which hands the cell to
//    GameManager::ChangeJianzhu below, unless a map drag holds taps
//    (GameManager::canchange).
// 2. ChangeJianzhu decides by the open tab: an animal is placed
//    (GamePosUnit::AddAnimal), a ready-made building is placed, or the
//    selected element is applied: the shovel clears the cell
//    (GamePosUnit::DestroyJianzhu), a road cell hands the tap to its road
//    tile (RoadTileBase::RoadChange), any other cell looks the element up in
//    the recipe table. Without a recipe the cell shakes with the error sound.
// 3. GamePosUnit::ChangeJianzhu replaces what stands in the cell's anchor
//    and stores the cell's entry (game/base/map_keys.h) in the preference
//    store.
//
// GameManager::mapReady is defined here too: it waits on the grid's loading.

#include <string>

#include "engine/core/context.h"
#include "engine/core/object.h"
#include "game/audio/audio_manager.h"
#include "game/base/catalogue.h"
#include "game/base/recipe.h"
#include "game/core/game_manager.h"
#include "game/core/unit_manager.h"
#include "game/map/game_pos_unit.h"
#include "game/map/game_unit.h"
#include "game/map/road_tile_base.h"

namespace town {

void GameManager::mapReady(Callback callback) {
    if (const GamePosUnit* grid = posunit.get(); grid && grid->isready && callback) callback();
    mapready = std::move(callback);
}

void GameManager::ChangeJianzhu(GameUnit& unit) {
    if (!canchange) return;
    GamePosUnit* grid = posunit.get();
    if (!grid) return;
    if (selectanimal) {
        if (!animal.empty()) grid->AddAnimal(unit, animal);
        return;
    }
    if (selectBuy) {
        if (selectBuyUnit.empty()) return;
        const auto kind = fromTextIgnoringCase<建筑>(selectBuyUnit);
        if (!kind) {
            context_.log().error("Ready-made building \"" + selectBuyUnit +
                                 "\" names no building kind: nothing is placed");
            return;
        }
        grid->ChangeJianzhu(unit, *kind, true);
        return;
    }
    if (!selectjianzhu || selectnow == 元素::未选择) return;
    if (selectnow == 元素::铲子元素) {
        grid->DestroyJianzhu(unit);
        return;
    }
    engine::Object* anchor = grid->anchorAt(unit.x, unit.y);
    if (anchor && anchor->childCount() > 0) {
        // A road cell is decided by its road tile alone.
        if (auto* road = anchor->child(0)->getComponent<RoadTileBase>()) {
            road->RoadChange(unit);
            return;
        }
    }
    if (const auto made = FindRecipe(list, unit.jianzhu, selectnow)) {
        grid->ChangeJianzhu(unit, *made, false);
        return;
    }
    if (AudioManager* audio = AudioManager::Main())
        audio->AddPlay("游戏音效/错误", AudioMode::always, 0);
    if (anchor) UnitManager::Main().DoShakePos(*anchor, 15, 0.25f);
}

}  // namespace town
