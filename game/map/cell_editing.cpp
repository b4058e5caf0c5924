// Cell editing: a tap on a map cell, from the button to the stored entry.
//
// The cell is a GameUnit on a button of the cell grid. Its button's click
// (engine/ui/button.cpp) runs the listener GameUnit::SetValue adds,
// GameUnit::tapped (the first function of part 1 below), which hands the
// cell to the context's GameManager. Every later step of the tap is in this
// file too, and steps 2 to 4 are given that GameManager rather than looking
// it up again:
//
// 1. GameManager::ChangeJianzhu takes nothing while a map drag holds taps,
//    then decides by the open tab: an animal tab places the chosen animal
//    (GamePosUnit::AddAnimal), the ready-made tab places the chosen building
//    on an empty cell, the element tab applies the selected element: the
//    shovel empties the cell (GamePosUnit::DestroyJianzhu), a road cell is
//    left to its road tile (RoadTileBase::RoadChange), any other cell looks
//    up the recipe table (game/base/recipe.h); without a recipe the error
//    sound plays and the cell's anchor shakes.
// 2. GamePosUnit::ChangeJianzhu plays the element's sound and a cheer and
//    puffs smoke over the cell.
// 3. GamePosUnit::changeJianZhu sets the kind, cheers the animals around,
//    lets a leaving road or water tile redraw its neighbours, replaces the
//    building object in the cell's anchor and shows the element's effect.
// 4. GamePosUnit::storeCell writes the cell's entry "<map>_<x>_<y>"
//    (game/base/map_keys.h) to the preference store; the kind is marked
//    discovered and the store flushed, so a fresh launch reads it.
//
// Before step 1 changes anything, and when an animal has been placed, the
// listeners of CellEditHooks (cell_edit_hooks.h) hear of it.
//
// GameManager::mapReady lives here as well: it is the grid's "loaded" hook
// that the screen and tests wait on before the first tap.

#include <string>
#include <vector>

#include "engine/core/context.h"
#include "engine/core/coroutine.h"
#include "engine/core/object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/resources/object_builder.h"
#include "engine/resources/resources.h"
#include "game/audio/audio_manager.h"
#include "game/base/catalogue.h"
#include "game/base/map_keys.h"
#include "game/base/prefs.h"
#include "game/base/recipe.h"
#include "game/core/game_manager.h"
#include "game/core/unit_manager.h"
#include "game/map/anchor_name.h"
#include "game/map/animal_cheer.h"
#include "game/map/cell_edit_hooks.h"
#include "game/map/game_pos_unit.h"
#include "game/map/game_unit.h"
#include "game/map/road_tile_base.h"
#include "game/map/water_tile_base.h"

namespace town {

namespace {

constexpr float kCheerRadius = 12.5f;
constexpr double kSmokeSeconds = 1.0;
constexpr float kRefusalShakePower = 15;
constexpr float kRefusalShakeSeconds = 0.25f;

engine::Coroutine destroyAfter(engine::Handle<engine::Object> target, double seconds) {
    co_await engine::waitSeconds(seconds);
    if (engine::Object* object = target.get()) object->destroy();
}

}  // namespace

void GameManager::mapReady(Callback callback) {
    if (const GamePosUnit* grid = posunit.get(); grid && grid->isready && callback) callback();
    mapready = std::move(callback);
}

// --- 1. the tap -------------------------------------------------------------------

void GameUnit::tapped() { GameManager::Of(context()).ChangeJianzhu(*this); }

void GameManager::ChangeJianzhu(GameUnit& unit) {
    if (!canchange) return;
    GamePosUnit* grid = posunit.get();
    if (!grid) return;
    if (auto* hooks = context_.findSingle<CellEditHooks>()) {
        for (const auto& hook : std::vector(hooks->tapBegins)) hook(unit);
    }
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
        grid->ChangeJianzhu(*this, unit, *kind, true);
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
        grid->ChangeJianzhu(*this, unit, *made, false);
        return;
    }
    if (AudioManager* audio = AudioManager::Main())
        audio->AddPlay("游戏音效/错误", AudioMode::always, 0);
    if (anchor) UnitManager::Main().DoShakePos(*anchor, kRefusalShakePower, kRefusalShakeSeconds);
}

// --- 2. and 3. the change -------------------------------------------------------

void GamePosUnit::ChangeJianzhu(const GameManager& game, GameUnit& unit, 建筑 jianzhu,
                                bool buyUnit) {
    if (buyUnit && unit.jianzhu != 建筑::空地) return;
    // The sound follows the selected element even when a ready-made building is placed.
    if (game.selectnow == 元素::植物元素) {
        playEffect("游戏音效/植物");
    } else if (unit.jianzhu != 建筑::空地) {
        playEffect("游戏音效/合成");
    } else {
        playEffect("游戏音效/创建");
    }
    playOnce("游戏音效/欢呼_" + std::to_string(context().random().wholeNumber(1, 2)));
    showSmoke(unit);
    changeJianZhu(game, unit, jianzhu);
}

void GamePosUnit::changeJianZhu(const GameManager& game, GameUnit& unit, 建筑 jianzhu) {
    unit.jianzhu = jianzhu;
    engine::Object* anchor = anchorAt(unit.x, unit.y);
    if (!anchor) {
        context().log().error("Cell " + AnchorName(unit.x, unit.y) +
                              " has no anchor: its new kind is not shown or stored");
        return;
    }
    cheerAround(*anchor);
    // Tiles that leave redraw their neighbours against the new kind.
    if (auto* road = anchor->getComponentInChildren<RoadTileBase>()) road->Destroy();
    if (auto* water = anchor->getComponentInChildren<WaterTileBase>()) water->Destroy();
    if (engine::Object* old = unit.setUnit.get()) old->destroy();

    const std::string name = toText(jianzhu);
    engine::Object* building =
        engine::instantiateTemplate(context(), "Prefab/Game/1x1/" + name, anchor);
    unit.setUnit = building ? building->handle() : nullptr;

    // No effect template (e.g. nothing selected yet): nothing is shown. The
    // loader remembers templates it found and did not find, so this asks the
    // disk only once per element.
    auto* resources = context().findSingle<engine::Resources>();
    if (engine::TemplateRef effect =
            resources ? resources->objectTemplate("VFX/" + toText(game.selectnow)) : nullptr) {
        engine::instantiateTemplate(context(), *effect, anchor);
    }

    storeCell(game, unit, name);
    MarkDiscovered(context(), jianzhu);
    prefs::flush(context());
}

void GamePosUnit::playEffect(const std::string& path) const {
    if (AudioManager* audio = AudioManager::Main()) audio->AddPlay(path, 0);
}

void GamePosUnit::playOnce(const std::string& path) const {
    if (AudioManager* audio = AudioManager::Main()) audio->AddPlay(path, AudioMode::always, 0);
}

void GamePosUnit::showSmoke(GameUnit& unit) {
    engine::Object* smoke = engine::instantiateTemplate(context(), "Smoke", &object().root());
    if (!smoke) return;
    smoke->transform().setPosition(unit.transform().position());
    startCoroutine(destroyAfter(smoke->handle(), kSmokeSeconds));
}

// Only colliders on animals are tested: the map is full of building
// footprints, and their shapes need not be worked out for a cheer.
void GamePosUnit::cheerAround(engine::Object& anchor) {
    auto* world = context().findSingle<engine::PhysicsWorld>();
    if (!world) return;
    const auto onAnimal = [](const engine::Collider& collider) {
        return collider.object().getComponent<AnimalCheer>() != nullptr;
    };
    std::vector<engine::Handle<AnimalCheer>> animals;
    for (engine::Collider* collider :
         world->overlapCircleAll(anchor.transform().position().xy(), kCheerRadius, onAnimal)) {
        animals.emplace_back(collider->object().getComponent<AnimalCheer>());
    }
    for (const auto& animal : animals) {
        if (AnimalCheer* a = animal.get()) a->SetHappyTime(anchor);
    }
}

// --- the shovel and the animals ---------------------------------------------------

void GamePosUnit::DestroyJianzhu(GameUnit& unit) {
    unit.jianzhu = 建筑::空地;
    // A copy: a check that splits destroys its building, which unregisters
    // the check only at the end of the frame, but nothing may shift under us.
    const std::vector<FusionBackCheck> checks = checkFusionBack;
    for (const auto& check : checks) {
        if (check && *check) (*check)();
    }
    if (engine::Object* anchor = anchorAt(unit.x, unit.y); anchor && anchor->childCount() > 0) {
        if (auto* road = anchor->getComponentInChildren<RoadTileBase>()) road->Destroy();
        if (auto* water = anchor->getComponentInChildren<WaterTileBase>()) water->Destroy();
        for (const auto& child : anchor->children()) child->destroy();
    }
    storeCell(GameManager::Of(context()), unit, "");
    storeFusedGroups();
}

void GamePosUnit::AddAnimal(GameUnit& unit, const std::string& animal) {
    if (animal.empty() || unit.jianzhu != 建筑::空地) return;
    engine::Object* container = Animal.get();
    engine::Object* anchor = anchorAt(unit.x, unit.y);
    if (!container || !anchor) return;
    engine::Object* placed =
        engine::instantiateTemplate(context(), "Prefab/Game/Animal/" + animal, container);
    if (!placed) return;
    g = placed->handle();
    placed->transform().setPosition(anchor->transform().position());
    if (auto* voice = placed->getComponentInChildren<AnimalCheer>()) voice->Talk();
    if (auto* hooks = context().findSingle<CellEditHooks>()) {
        for (const auto& hook : std::vector(hooks->animalPlaced)) hook(*placed, unit, animal);
    }
}

// --- 4. the stored entry ----------------------------------------------------------

void GamePosUnit::storeCell(const GameManager& game, const GameUnit& unit,
                            const std::string& text) {
    prefs::setString(context(), CellKey(game.mapname, unit.x, unit.y), text);
}

}  // namespace town
