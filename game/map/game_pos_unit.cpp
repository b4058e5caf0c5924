#include "game/map/game_pos_unit.h"

#include "engine/core/context.h"
#include "engine/core/coroutine.h"
#include "engine/core/object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/resources/object_builder.h"
#include "engine/resources/resources.h"
#include "game/audio/audio_manager.h"
#include "game/core/game_manager.h"
#include "game/core/get_player_out.h"
#include "game/core/map_keys.h"
#include "game/core/prefs.h"
#include "game/map/animal_cheer.h"
#include "game/map/fusion_back.h"
#include "game/map/game_unit.h"
#include "game/map/road_tile_base.h"
#include "game/map/set_game_unit.h"
#include "game/map/water_tile_base.h"

namespace town {

namespace {

constexpr float kCheerRadius = 12.5f;
constexpr double kSmokeSeconds = 1.0;

std::string cellName(int x, int y) { return std::to_string(x) + "_" + std::to_string(y); }

engine::Coroutine destroyAfter(engine::Handle<engine::Object> target, double seconds) {
    co_await engine::waitSeconds(seconds);
    if (engine::Object* object = target.get()) object->destroy();
}

}  // namespace

engine::Object* GamePosUnit::anchorAt(int x, int y) const {
    return poslist.contains(x, y) ? poslist(x, y).get() : nullptr;
}

void GamePosUnit::awake() {
    GameManager::Main().posunit = engine::Handle<GamePosUnit>(this);
    poslist = CellArray<engine::Handle<engine::Object>>(GameManager::Main().MapSize);
}

// --- loading ---------------------------------------------------------------

void GamePosUnit::start() {
    GameManager& game = GameManager::Main();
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
    const bool newmap = GameManager::Main().newmap;
    for (int x = 0; x < poslist.size(); ++x) {
        for (int y = 0; y < poslist.size(); ++y) {
            engine::Object* anchor = object().find(cellName(x, y));
            if (!anchor) {
                context().log().error("Anchor grid has no anchor " + cellName(x, y) +
                                      ": the cell cannot hold a building");
                continue;
            }
            poslist(x, y) = anchor->handle();
            if (!newmap) loadStoredCell(x, y, *anchor);
        }
    }
}

void GamePosUnit::loadStoredCell(int x, int y, engine::Object& anchor) {
    GameManager& game = GameManager::Main();
    const std::string key = CellKey(game.mapname, x, y);
    const std::string stored = prefs::getString(context(), key);
    if (stored.empty()) return;
    const auto kind = fromText<建筑>(stored);
    if (!kind) {
        context().log().error("Stored cell " + key + " holds \"" + stored +
                              "\", which names no building kind: the cell stays empty");
        return;
    }
    SetGameUnit* grid = game.gameunit.get();
    GameUnit* unit = grid ? grid->unitAt(x, y) : nullptr;
    if (!unit) {
        context().log().error("Stored cell " + key + " has no cell record: it is not shown");
        return;
    }
    unit->jianzhu = *kind;
    engine::Object* building = placeTemplate("Prefab/Game/1x1/" + stored, anchor);
    unit->setUnit = building ? building->handle() : nullptr;
}

// --- shared steps --------------------------------------------------------------

engine::Object* GamePosUnit::placeTemplate(const std::string& path, engine::Object& parent) {
    return engine::instantiateTemplate(context(), path, &parent);
}

void GamePosUnit::playEffect(const std::string& path) const {
    if (AudioManager* audio = AudioManager::Main()) audio->AddPlay(path, 0);
}

void GamePosUnit::playOnce(const std::string& path) const {
    if (AudioManager* audio = AudioManager::Main()) audio->AddPlay(path, AudioMode::always, 0);
}

void GamePosUnit::storeCell(const GameUnit& unit, const std::string& text) {
    prefs::setString(context(), CellKey(GameManager::Main().mapname, unit.x, unit.y), text);
}

void GamePosUnit::showSmoke(GameUnit& unit) {
    engine::Object* smoke = placeTemplate("Smoke", object().root());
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

// --- cell editing ----------------------------------------------------------------

void GamePosUnit::ChangeJianzhu(GameUnit& unit, 建筑 jianzhu, bool buyUnit) {
    if (buyUnit && unit.jianzhu != 建筑::空地) return;
    // The sound follows the selected element even when a ready-made building is placed.
    if (GameManager::Main().selectnow == 元素::植物元素) {
        playEffect("游戏音效/植物");
    } else if (unit.jianzhu != 建筑::空地) {
        playEffect("游戏音效/合成");
    } else {
        playEffect("游戏音效/创建");
    }
    playOnce("游戏音效/欢呼_" + std::to_string(context().random().wholeNumber(1, 2)));
    showSmoke(unit);
    changeJianZhu(unit, jianzhu);
}

void GamePosUnit::changeJianZhu(GameUnit& unit, 建筑 jianzhu) {
    GameManager& game = GameManager::Main();
    unit.jianzhu = jianzhu;
    engine::Object* anchor = anchorAt(unit.x, unit.y);
    if (!anchor) {
        context().log().error("Cell " + cellName(unit.x, unit.y) +
                              " has no anchor: its new kind is not shown or stored");
        return;
    }
    cheerAround(*anchor);
    // Tiles that leave redraw their neighbours against the new kind.
    if (auto* road = anchor->getComponentInChildren<RoadTileBase>()) road->Destroy();
    if (auto* water = anchor->getComponentInChildren<WaterTileBase>()) water->Destroy();
    if (unit.getUnit()) unit.DesUnit();

    const std::string name = toText(jianzhu);
    engine::Object* building = placeTemplate("Prefab/Game/1x1/" + name, *anchor);
    unit.setUnit = building ? building->handle() : nullptr;

    // No effect template (e.g. nothing selected yet): nothing is shown. The
    // loader remembers templates it found and did not find, so this asks the
    // disk only once per element.
    auto* resources = context().findSingle<engine::Resources>();
    if (engine::TemplateRef effect =
            resources ? resources->objectTemplate("VFX/" + toText(game.selectnow)) : nullptr) {
        engine::instantiateTemplate(context(), *effect, anchor);
    }

    storeCell(unit, name);
    MarkDiscovered(context(), jianzhu);
    prefs::flush(context());
}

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
    storeCell(unit, "");
}

void GamePosUnit::AddAnimal(GameUnit& unit, const std::string& animal) {
    if (animal.empty() || unit.jianzhu != 建筑::空地) return;
    engine::Object* container = Animal.get();
    engine::Object* anchor = anchorAt(unit.x, unit.y);
    if (!container || !anchor) return;
    engine::Object* placed = placeTemplate("Prefab/Game/Animal/" + animal, *container);
    if (!placed) return;
    g = placed->handle();
    placed->transform().setPosition(anchor->transform().position());
    if (auto* voice = placed->getComponentInChildren<AnimalCheer>()) voice->Talk();
}

// --- fusion ------------------------------------------------------------------------

bool GamePosUnit::holdsBigBuilding(engine::Object& anchor, 建筑 kind) const {
    for (const auto& child : anchor.children()) {
        if (child->isDestroyPending()) continue;
        for (auto* big : child->getComponents<town::FusionBack>()) {
            if (big->jianzhu == kind) return true;
        }
    }
    return false;
}

void GamePosUnit::Fusion(建筑 fusion, std::span<GameUnit* const> units) {
    if (units.empty()) return;
    engine::Object* corner = anchorAt(units[0]->x, units[0]->y);
    // A stored group reloads as four one-cell objects of the big kind, and
    // every one of them hands the same square to its corner: it fuses once.
    if (corner && holdsBigBuilding(*corner, fusion)) return;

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
        storeCell(*unit, name);
    }
    MarkDiscovered(context(), fusion);
    if (corner) placeTemplate("Prefab/Game/4x4/" + name, *corner);
}

void GamePosUnit::FusionBack(建筑 fusionBack, std::span<GameUnit* const> units) {
    const std::string name = toText(fusionBack);
    for (GameUnit* unit : units) {
        unit->jianzhu = fusionBack;
        engine::Object* anchor = anchorAt(unit->x, unit->y);
        engine::Object* building =
            anchor ? placeTemplate("Prefab/Game/1x1/" + name, *anchor) : nullptr;
        unit->setUnit = building ? building->handle() : nullptr;
        storeCell(*unit, name);
    }
}

}  // namespace town
