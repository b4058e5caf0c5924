#pragma once
// The smallest game scene the tiles need: under a world-space map canvas of
// 100 canvas units per world unit, the cell grid and the anchor grid of
// 18 x 18 rectangles named x_y (cell (x, y) at x·U + y·R), the "Animal"
// container and the car container "MoveMap/Car"; a preference store on
// disk; the generated asset folder with the road and water pictures and
// templates, less the tool effects ("VFX/..."): they belong to cell editing,
// and what a tile does must not depend on what an effect looks like. Cells change the way cell
// editing changes them, inside the UI event stage of a frame, and the frame after lets new tiles
// start.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/anim_sources.h"
#include "engine/anim/install.h"
#include "engine/core/context.h"
#include "engine/core/object.h"
#include "engine/physics/install.h"
#include "engine/physics/physics_world.h"
#include "engine/prefs/preference_store.h"
#include "engine/resources/install.h"
#include "engine/resources/object_builder.h"
#include "engine/resources/resources.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/install.h"
#include "game/base/recipe.h"
#include "game/core/game_manager.h"
#include "game/core/install.h"
#include "game/life/install.h"
#include "game/map/game_pos_unit.h"
#include "game/map/game_unit.h"
#include "game/map/install.h"
#include "game/map/set_game_unit.h"
#include "game/tiles/install.h"
#include "game/tiles/road_sprite_change.h"
#include "tests/engine/resources/asset_folder.h"

namespace town::testing {

constexpr double kFrame = 1.0 / 60.0;

class TileMap {
  public:
    engine::testing::AssetFolder data;
    engine::Context context{11};
    GameManager& game = GameManager::Main();
    engine::PreferenceStore* store = nullptr;
    engine::Object* map = nullptr;
    engine::Object* cells = nullptr;
    engine::Object* anchors = nullptr;
    engine::Object* animals = nullptr;
    engine::Object* cars = nullptr;

    TileMap() {
        context.log().setEchoToStderr(false);
        engine::ui::install(context);
        engine::physics::install(context);
        town::core::install(context);
        town::map::install(context);
        town::tiles::install(context);
        town::life::install(context);
        engine::anim::install(context);
        auto& resources = engine::resources::install(context, assetsWithoutEffects());
        engine::connectAnimSources(context, resources);
        store = &context.setSingle(
            std::make_shared<engine::PreferenceStore>(data.root() / "prefs.dat", context.log()));
        store->load();
        game.list = MakeRecipeTable();
        game.mapname = "map_1";
        buildScene();
        frames(1);
        context.log().drain();
    }

    // --- changing cells -----------------------------------------------------------

    void frames(int n) {
        for (int i = 0; i < n; ++i) context.runFrame(kFrame);
    }
    // Runs `action` in the UI event stage of one frame, as a tap would, then
    // the next frame, whose start pass draws the tiles the action made.
    void during(std::function<void()> action) {
        auto& hooks = context.hooks().uiEvents;
        hooks.push_back(std::move(action));
        context.runFrame(kFrame);
        hooks.pop_back();
        frames(1);
    }
    // The kind placed as cell editing places it (no sound, no smoke).
    void place(int x, int y, 建筑 kind) {
        during([&] { grid().changeJianZhu(game, cell(x, y), kind); });
    }
    void placeAll(const std::vector<std::pair<int, int>>& at, 建筑 kind) {
        during([&] {
            for (auto [x, y] : at) grid().changeJianZhu(game, cell(x, y), kind);
        });
    }
    // The kind as loading a stored map shows it: the record and the building
    // object, without the discovery flag that cell editing sets.
    void load(int x, int y, 建筑 kind) {
        during([&] {
            cell(x, y).jianzhu = kind;
            engine::Object* building = engine::instantiateTemplate(
                context, "Prefab/Game/1x1/" + toText(kind), &anchor(x, y));
            cell(x, y).setUnit = building ? building->handle() : nullptr;
        });
    }
    // The shovel.
    void clear(int x, int y) {
        during([&] { grid().DestroyJianzhu(cell(x, y)); });
    }
    // A tap on the cell with an element tool, through the game state.
    void apply(元素 tool, int x, int y) {
        game.selectjianzhu = true;
        game.selectanimal = game.selectBuy = false;
        game.selectnow = tool;
        during([&] { game.ChangeJianzhu(cell(x, y)); });
    }

    // --- looking ------------------------------------------------------------------

    GameUnit& cell(int x, int y) { return *game.gameunit->unitAt(x, y); }
    engine::Object& anchor(int x, int y) { return *game.posunit->anchorAt(x, y); }
    GamePosUnit& grid() { return *game.posunit; }
    RoadSpriteChange* tile(int x, int y) { return RoadSpriteChange::TileAt(context, x, y); }
    // The shape name of the road tile of (x, y), or "-" without one.
    std::string shape(int x, int y) {
        RoadSpriteChange* t = tile(x, y);
        return t ? toText(t->road) : "-";
    }
    // The picture the first image of the anchor's tree shows.
    std::string picture(int x, int y) { return pictureOf(images(x, y), 0); }
    std::string overlayPicture(int x, int y) { return pictureOf(images(x, y), 1); }
    std::vector<engine::Image*> images(int x, int y) {
        return anchor(x, y).getComponentsInChildren<engine::Image>();
    }
    std::string groundPicture(int x, int y) {
        const auto* image = cell(x, y).object().getComponent<engine::Image>();
        return image && image->sprite ? image->sprite->path : "none";
    }
    std::string stored(const std::string& key) { return store->getString(key); }
    // What a fresh launch would read: the entry as last flushed to disk.
    std::string storedOnDisk(const std::string& key) {
        store->waitForFlushes();
        engine::PreferenceStore reopened(data.root() / "prefs.dat", context.log());
        reopened.load();
        return reopened.getString(key);
    }
    // Error lines logged since the last call.
    std::vector<std::string> errors() {
        std::vector<std::string> out;
        for (const auto& line : context.log().drain()) {
            if (line.level == engine::LogLevel::Error) out.push_back(line.text);
        }
        return out;
    }
    engine::Vec3 cellCentre(int x, int y) { return anchor(x, y).transform().position(); }

  private:
    // A folder that links to every entry of the generated one but "VFX".
    std::filesystem::path assetsWithoutEffects() {
        const std::filesystem::path root = data.root() / "assets";
        std::filesystem::create_directories(root);
        for (const auto& entry : std::filesystem::directory_iterator(TOWN_ASSET_DIR)) {
            if (entry.path().filename() == "VFX") continue;
            std::filesystem::create_symlink(entry.path(), root / entry.path().filename());
        }
        return root;
    }
    static std::string pictureOf(const std::vector<engine::Image*>& found, std::size_t i) {
        if (found.size() <= i || !found[i]->sprite) return "none";
        return found[i]->sprite->path;
    }

  public:
    // Builds the map of the game scene (the constructor does it once); the
    // anchor grid loads the stored map in the start pass of the next frame.
    void buildScene() {
        map = &engine::Object::createRoot(context, "Map");
        map->transform().makeRect();
        map->addComponent<engine::Canvas>().renderMode = engine::RenderMode::WorldSpace;
        map->transform().setLayout({});
        map->transform().setSizeDelta({0, 0});
        map->transform().setLocalScale({0.01f, 0.01f, 1});
        cells = &rect(*map, "Cells");
        anchors = &rect(*map, "Anchors");
        animals = &rect(*map, "Animal");
        cars = &rect(rect(*map, "MoveMap"), "Car");
        auto* resources = context.findSingle<engine::Resources>();
        const engine::SpriteRef ground = resources->sprite("Sprite/Game/草地格");
        for (int x = 0; x < 18; ++x) {
            for (int y = 0; y < 18; ++y) {
                const std::string name = std::to_string(x) + "_" + std::to_string(y);
                const engine::Vec2 at{86.6025f * (x + y), 50.0f * (x - y)};
                engine::Object& c = rect(*cells, name);
                c.transform().setAnchoredPosition(at);
                c.addComponent<engine::Image>().sprite = ground;
                c.addComponent<engine::Button>();
                rect(*anchors, name).transform().setAnchoredPosition(at);
            }
        }
        cells->addComponent<SetGameUnit>();
        anchors->addComponent<GamePosUnit>();
    }

  private:
    engine::Object& rect(engine::Object& parent, const std::string& name) {
        engine::Object& o = parent.createChild(name);
        o.transform().makeRect();
        o.transform().setSizeDelta({0, 0});
        return o;
    }
};

class TileMapTest : public ::testing::Test, public TileMap {};

}  // namespace town::testing
