#pragma once
// The smallest game scene the map's behaviours need: a cell grid and an
// anchor grid of 18 x 18 rectangles named x_y, the "Animal" container, an
// audio manager on the virtual backend, a preference store on disk, and a
// throw-away asset folder holding the building, effect and animal templates
// and the sounds cell editing plays. Stand-ins for the road tile, the water
// tile and the animal record what cell editing asks of them.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_codec.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/install.h"
#include "engine/core/context.h"
#include "engine/core/object.h"
#include "engine/fx/install.h"
#include "engine/physics/circle_collider.h"
#include "engine/physics/install.h"
#include "engine/platform/app_info.h"
#include "engine/prefs/preference_store.h"
#include "engine/resources/install.h"
#include "engine/resources/resources.h"
#include "engine/tween/install.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/install.h"
#include "game/audio/audio_manager.h"
#include "game/base/recipe.h"
#include "game/core/game_manager.h"
#include "game/core/install.h"
#include "game/life/install.h"
#include "game/map/animal_cheer.h"
#include "game/map/fusion_back.h"
#include "game/map/game_pos_unit.h"
#include "game/map/game_unit.h"
#include "game/map/install.h"
#include "game/map/road_tile_base.h"
#include "game/map/set_game_unit.h"
#include "game/map/water_tile_base.h"
#include "tests/engine/resources/asset_folder.h"
#include "tests/support/silent_wav.h"

namespace town::testing {

using engine::testing::silentWav;

constexpr double kFrame = 1.0 / 60.0;

// What the stand-ins were asked to do, in order ("road change 3_4", "talk").
struct Journal {
    std::vector<std::string> lines;
};

class TestRoadTile : public RoadTileBase {
    ENGINE_COMPONENT(TestRoadTile)
  public:
    void RoadChange(GameUnit& unit) override {
        note("road change " + std::to_string(unit.x) + "_" + std::to_string(unit.y));
    }
    void Destroy() override { note("road destroy " + object().parent()->name()); }

  private:
    void note(std::string line) { context().single<Journal>().lines.push_back(std::move(line)); }
};

class TestWaterTile : public WaterTileBase {
    ENGINE_COMPONENT(TestWaterTile)
  public:
    void Destroy() override {
        context().single<Journal>().lines.push_back("water destroy " + object().parent()->name());
    }
};

class TestAnimal : public AnimalCheer {
    ENGINE_COMPONENT(TestAnimal)
  public:
    void SetHappyTime(engine::Object& anchor) override {
        context().single<Journal>().lines.push_back(object().name() + " cheers at " +
                                                    anchor.name());
    }
    void Talk() override {
        context().single<Journal>().lines.push_back(object().name() + " talks");
    }
};

class MapScene {
  public:
    // The kinds that fuse in these tests, and what their big buildings return to.
    static constexpr struct {
        建筑 small, big;
    } kFusions[] = {{建筑::住房, 建筑::高楼大厦}, {建筑::学校, 建筑::书店}};

    engine::testing::AssetFolder assets;
    engine::testing::AssetFolder data;
    engine::Context context;
    engine::PreferenceStore* store = nullptr;
    engine::Object* mapRoot = nullptr;
    engine::Object* cellGrid = nullptr;
    engine::Object* anchorGrid = nullptr;
    engine::Object* animals = nullptr;
    GameManager& game = GameManager::Main();

    MapScene() {
        context.log().setEchoToStderr(false);
        auto& registry = context.registry();
        engine::ui::install(context);
        engine::audio::install(context);
        engine::physics::install(context);
        town::core::install(context);
        town::map::install(context);
        engine::fx::install(context);
        town::life::install(context);
        registry.add<TestRoadTile>();
        registry.add<TestWaterTile>();
        registry.add<TestAnimal>();
        auto& resources = engine::resources::install(context, assets.root());
        resources.setClipDecoder(
            [](const std::vector<std::uint8_t>& bytes, const std::string& path) {
                return engine::decodeAudio(bytes, path);
            });
        engine::tween::install(context);
        context.setSingle(std::make_shared<engine::AppInfo>(
            engine::DeviceProfile::Desktop, engine::SystemLanguage::English, "test", data.root()));
        store = &context.setSingle(
            std::make_shared<engine::PreferenceStore>(data.root() / "prefs.dat", context.log()));
        store->load();
        engine::Object::createRoot(context, "AudioManager").addComponent<AudioManager>();
        game.list = MakeRecipeTable();
        game.mapname = "map_1";
        writeAssets();
    }

    // --- the scene ---------------------------------------------------------------

    // Builds the grids as the game scene lays them out; the anchor grid loads
    // the stored map in the start pass of the next frame. By default the map
    // is laid out at 100 units to the world unit, cells one unit apart along
    // U and R; `setUpRoot` may make the root something else (a canvas).
    void buildScene(const std::function<void(engine::Object&)>& setUpRoot = {}) {
        engine::Object& map = engine::Object::createRoot(context, "Map");
        mapRoot = &map;
        map.transform().makeRect();
        map.transform().setLocalScale({0.01f, 0.01f, 1});
        if (setUpRoot) setUpRoot(map);
        engine::Object& cells = map.createChild("Cells");
        engine::Object& anchors = map.createChild("Anchors");
        engine::Object& container = map.createChild("Animal");
        cells.transform().makeRect();
        anchors.transform().makeRect();
        container.transform().makeRect();
        for (int x = 0; x < 18; ++x) {
            for (int y = 0; y < 18; ++y) {
                const std::string name = std::to_string(x) + "_" + std::to_string(y);
                const engine::Vec2 at{86.6f * (x + y), 50.0f * (x - y)};
                engine::Object& cell = cells.createChild(name);
                cell.transform().makeRect();
                cell.transform().setAnchoredPosition(at);
                auto& image = cell.addComponent<engine::Image>();
                image.sprite = ground;
                cell.addComponent<engine::Button>();
                engine::Object& anchor = anchors.createChild(name);
                anchor.transform().makeRect();
                anchor.transform().setAnchoredPosition(at);
            }
        }
        cellGrid = &cells;
        anchorGrid = &anchors;
        animals = &container;
        cells.addComponent<SetGameUnit>();
        anchors.addComponent<GamePosUnit>();
    }

    // Leaves the game scene and opens the same map again from the store.
    void leaveAndReopen() {
        mapRoot->destroy();
        frames(1);
        game.newmap = false;
        buildScene();
        frames(2);  // loading, then the loaded objects' start steps
    }
    // Big buildings standing anywhere on the map, as "x_y kind".
    std::vector<std::string> bigBuildings() {
        std::vector<std::string> out;
        for (int x = 0; x < 18; ++x) {
            for (int y = 0; y < 18; ++y) {
                for (const auto& child : anchor(x, y).children()) {
                    if (child->isDestroyPending()) continue;
                    if (auto* big = child->getComponent<FusionBack>()) {
                        out.push_back(anchor(x, y).name() + " " + toText(big->jianzhu));
                    }
                }
            }
        }
        return out;
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) context.runFrame(kFrame);
    }
    // Runs one frame in whose UI event stage `action` runs, as a tap would.
    void during(std::function<void()> action) {
        auto& hooks = context.hooks().uiEvents;
        hooks.push_back(std::move(action));
        context.runFrame(kFrame);
        hooks.pop_back();
    }
    // A tap on the cell's button, then the frame after it (its start pass
    // runs the new building's fusion check).
    void tap(int x, int y) {
        during([&] { cell(x, y).mybutton->press(); });
        frames(1);
    }
    void useElement(元素 tool) {
        game.selectjianzhu = true;
        game.selectBuy = game.selectanimal = false;
        game.selectnow = tool;
    }
    void place(int x, int y, 元素 tool) {
        useElement(tool);
        tap(x, y);
    }

    GameUnit& cell(int x, int y) { return *game.gameunit->unitAt(x, y); }
    engine::Object& anchor(int x, int y) { return *game.posunit->anchorAt(x, y); }
    GamePosUnit& grid() { return *game.posunit; }
    // Names of the children of an anchor that are not on their way out.
    std::vector<std::string> standing(int x, int y) {
        std::vector<std::string> names;
        for (const auto& child : anchor(x, y).children()) {
            if (!child->isDestroyPending()) names.push_back(child->name());
        }
        return names;
    }
    std::string stored(int x, int y) {
        return store->getString("map_1_" + std::to_string(x) + "_" + std::to_string(y));
    }
    void storeCell(const std::string& map, int x, int y, const std::string& kind) {
        store->setString(map + "_" + std::to_string(x) + "_" + std::to_string(y), kind);
    }
    // Clips started since the last call, by their path below "Audio/".
    std::vector<std::string> sounds() {
        std::vector<std::string> out;
        for (const auto& started : context.single<engine::AudioMixer>().drainStarted()) {
            out.push_back(started.clip.substr(std::string("Audio/").size()));
        }
        return out;
    }
    std::vector<std::string>& journal() { return context.single<Journal>().lines; }
    // Whether a fresh launch would read the cell as `kind` (the store was flushed).
    std::string storedOnDisk(int x, int y) {
        store->waitForFlushes();
        engine::PreferenceStore reopened(data.root() / "prefs.dat", context.log());
        reopened.load();
        return reopened.getString("map_1_" + std::to_string(x) + "_" + std::to_string(y));
    }
    engine::Object& placeAnimal(const std::string& name, engine::Vec3 world) {
        engine::Object& animal = engine::Object::createRoot(context, name);
        animal.transform().setPosition(world);
        animal.addComponent<engine::CircleCollider>().radius = 0.3f;
        animal.addComponent<TestAnimal>();
        return animal;
    }

    engine::SpriteRef ground = makeGround();

  private:
    static engine::SpriteRef makeGround() {
        auto sprite = std::make_shared<engine::Sprite>();
        sprite->path = "Sprite/Game/草地格";
        return sprite;
    }

    void writeTemplate(const std::string& path, const std::string& json) {
        assets.write(path + ".json", json);
    }

    void writeAssets() {
        for (int value = 1; value < kKindCount; ++value) {
            const std::string kind = toText(static_cast<建筑>(value));
            std::string components;
            for (const auto& f : kFusions) {
                if (f.small == static_cast<建筑>(value)) {
                    components = R"({"type": "Fusion", "fusion": ")" + toText(f.big) + "\"}";
                }
            }
            if (kind == "小马路" || kind == "大马路") components = R"({"type": "TestRoadTile"})";
            if (kind == "水") components = R"({"type": "TestWaterTile"})";
            writeTemplate("Prefab/Game/1x1/" + kind,
                          R"({"name": ")" + kind + R"(", "components": [)" + components + "]}");
        }
        for (const auto& f : kFusions) {
            writeTemplate("Prefab/Game/4x4/" + toText(f.big),
                          R"({"name": "big )" + toText(f.big) +
                              R"(", "components": [{"type": "FusionBack", "fusionBack": ")" +
                              toText(f.small) + R"("}]})");
        }
        for (const char* element : {"建筑元素", "道路元素", "水元素", "电元素", "植物元素"}) {
            writeTemplate(std::string("VFX/") + element,
                          R"({"name": "vfx )" + std::string(element) +
                              R"(", "components": [{"type": "ParticleEmitter", "preset": "Sparkles"},
                                                   {"type": "FireworkDestroy"}]})");
        }
        writeTemplate("Smoke", R"({"name": "Smoke"})");
        writeTemplate("Prefab/Game/Animal/兔子",
                      R"({"name": "兔子", "components": [{"type": "TestAnimal"},
                          {"type": "CircleCollider", "radius": 0.3}]})");
        const std::string clips[] = {"游戏音效/创建",   "游戏音效/合成",   "游戏音效/植物",
                                     "游戏音效/欢呼_1", "游戏音效/欢呼_2", "游戏音效/错误"};
        for (const auto& clip : clips) assets.write("Audio/" + clip + ".wav", silentWav(0.5));
        for (int element = 1; element <= 6; ++element) {
            assets.write("Audio/按钮音效/" + toText(static_cast<元素>(element)) + ".wav",
                         silentWav(0.2));
        }
        for (int n = 0; n <= 3; ++n) {
            assets.write("Audio/随机音效/" + std::to_string(n) + ".wav", silentWav(0.2));
        }
    }
};

class MapFixture : public ::testing::Test, public MapScene {};

}  // namespace town::testing
