/*
 * Lays out a fixed town by arithmetic on cell coordinates, writes it to the game's preference
 * store as a saved map and starts the game on it. The same cell rules serve both the stored map
 * and the animals, which are set down on road cells. The order matters: the store exists only once
 * the application is open, the map must be stored before the game scene loads, and animals need
 * the grid of the loaded scene.
 */
#include "bench/town/town_layout.h"

#include <cstdio>
#include <iterator>

#include "app/application.h"
#include "app/game_setup.h"
#include "engine/core/context.h"
#include "engine/core/object.h"
#include "engine/core/scene_manager.h"
#include "engine/prefs/preference_store.h"
#include "engine/resources/object_builder.h"
#include "game/base/catalogue.h"
#include "game/base/map_keys.h"
#include "game/core/game_manager.h"
#include "game/map/game_pos_unit.h"

namespace bench {

namespace {

using town::建筑;

// The length matters as much as the contents, since kindAt() takes its index modulo it.
// Neighbouring cells differ by 7, 3, 10 or 4, none a multiple of 35; with 7 entries, all buildings
// along x would be of one kind.
const 建筑 kBuildings[] = {
    建筑::住房,     建筑::学校,   建筑::风车,   建筑::电话亭,   建筑::草地,     建筑::景观,
    建筑::健身房,   建筑::体育馆, 建筑::飞机场, 建筑::消防站,   建筑::银行,     建筑::喷泉,
    建筑::餐馆,     建筑::甜品店, 建筑::医院,   建筑::游乐场,   建筑::天文台,   建筑::气象站,
    建筑::火车站,   建筑::发电站, 建筑::实验室, 建筑::工厂,     建筑::花园,     建筑::花店,
    建筑::绿岛,     建筑::小摊,   建筑::博物馆, 建筑::长凳路灯, 建筑::园林景观, 建筑::树屋,
    建筑::琴行,     建筑::雕塑公园, 建筑::山地, 建筑::高森林,   建筑::动物园};

const town::动物 kAnimals[] = {town::动物::兔子, town::动物::猫, town::动物::蝙蝠, town::动物::大象,
                               town::动物::羊,   town::动物::狼, town::动物::鹿};

// The street meets the ring at (8, 2) and (8, 14). With the dead end at (8, 1), the first is the
// four-way crossing and the second a T-junction.
bool isRoad(int x, int y) {
    const bool onRing = ((x == 2 || x == 14) && y >= 2 && y <= 14) ||
                        ((y == 2 || y == 14) && x >= 2 && x <= 14);
    const bool street = x == 8 && y > 2 && y < 14;
    const bool deadEnd = x == 8 && y == 1;
    return onRing || street || deadEnd;
}

// A 3 x 3 lake inside the ring, between the street and the ring's east side.
bool isWater(int x, int y) { return x >= 10 && x <= 12 && y >= 5 && y <= 7; }

}  // namespace

// Column by column, y rising within each: (2, 2), (2, 3) and so on. placeAnimals() picks by index,
// so this order decides where the animals stand.
std::vector<CellPos> roadCells() {
    std::vector<CellPos> cells;
    for (int x = 0; x < kTownSize; ++x)
        for (int y = 0; y < kTownSize; ++y)
            if (isRoad(x, y)) cells.push_back({x, y});
    return cells;
}

// Roads and water take precedence over the building pattern. Cell (3, 4) is neither: 3 * 7 + 4 * 3
// = 33 picks entry 33, while (17, 17) gives 170, which wraps to entry 30.
std::string kindAt(int x, int y) {
    if (isRoad(x, y)) return town::toText(建筑::小马路);
    if (isWater(x, y)) return town::toText(建筑::水);
    // Steps of 7 along x and 3 along y: a 2 x 2 square never repeats a kind.
    return town::toText(kBuildings[(x * 7 + y * 3) % std::size(kBuildings)]);
}

void storeTown(engine::PreferenceStore& store, const std::string& mapname) {
    // The map list's one saved map.
    store.setInt("mapnumber", 1);
    store.setString("Map_Number_1", mapname);
    // A town this full was built by a player past the first-game tutorial.
    store.setInt("Teach", 1);
    for (int x = 0; x < kTownSize; ++x)
        for (int y = 0; y < kTownSize; ++y) store.setString(town::CellKey(mapname, x, y), kindAt(x, y));
    store.flush();
}

// Looks at root objects only, not their children; the first match wins, and null means there is
// none.
engine::Object* rootNamed(engine::Context& context, const std::string& name) {
    for (engine::Object* root : context.scenes().roots())
        if (root->name() == name) return root;
    return nullptr;
}

std::unique_ptr<app::Application> openTown(app::AppOptions options) {
    // The start scene comes first whatever the caller asked for, because the town has to be in the
    // store before the game scene reads it.
    options.scene = "Start";
    auto application = std::make_unique<app::Application>(options, app::setUpGame);
    std::string error;
    if (!application->open(error) || !application->runUntilFirstScene()) {
        std::fprintf(stderr, "the game did not open: %s\n", error.c_str());
        return nullptr;
    }
    engine::Context& context = application->context();
    context.log().setEchoToStderr(false);
    engine::PreferenceStore* store = context.findSingle<engine::PreferenceStore>();
    if (!store) return nullptr;
    storeTown(*store, "map_1");
    auto& game = town::GameManager::Main();
    // Has to be the name the cells were stored under, as it is part of each cell's key.
    game.mapname = "map_1";
    context.scenes().loadScene("Game");
    // The grid becomes ready while frames run, so up to 10 are given to it, and none if it is
    // ready at once.
    for (int i = 0; i < 10 && !(game.posunit && game.posunit->isready); ++i)
        context.runFrame(app::Application::kFixedFrameSeconds);
    if (!game.posunit || !game.posunit->isready || !rootNamed(context, "Map")) {
        std::fprintf(stderr, "the game scene did not load its map\n");
        return nullptr;
    }
    return application;
}

int placeAnimals(engine::Context& context, int count) {
    town::GamePosUnit* grid = town::GameManager::Main().posunit.get();
    engine::Object* container = grid ? grid->Animal.get() : nullptr;
    if (!container) return 0;
    const auto roads = roadCells();
    int placed = 0;
    for (int i = 0; i < count; ++i) {
        // Every second road cell, for spread: with 60 cells, 30 animals each get their own, and
        // the 31st is back on the first cell.
        const CellPos cell = roads[(i * 2) % roads.size()];
        engine::Object* anchor = grid->anchorAt(cell.x, cell.y);
        const std::string animal = town::toText(kAnimals[i % std::size(kAnimals)]);
        engine::Object* object =
            engine::instantiateTemplate(context, "Prefab/Game/Animal/" + animal, container);
        // An animal without a template or an anchor is not counted, so the result can be below the
        // number asked for.
        if (!anchor || !object) continue;
        object->transform().setPosition(anchor->transform().position());
        ++placed;
    }
    return placed;
}

}  // namespace bench
