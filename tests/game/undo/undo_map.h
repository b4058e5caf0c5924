#pragma once
// The tiles' map (tests/game/tiles/tile_map.h) with the undo module
// installed, and a picture of everything an edit may change: the map's
// stored entries, each cell's record, the objects in its anchor, its tile
// shapes and ground picture, and the animals placed.

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "engine/fx/install.h"
#include "game/tiles/water_sprite_change.h"
#include "game/undo/edit_history.h"
#include "game/undo/install.h"
#include "tests/game/tiles/tile_map.h"

namespace town::testing {

struct MapPicture {
    // The stored entries of map_1 that hold text (a cell never written and
    // one written empty read the same).
    std::map<std::string, std::string> entries;
    // "x_y kind [pictures in the anchor] road=shape water=shape ground=picture"
    // for every cell that holds anything or shows other than plain grass.
    std::vector<std::string> cells;
    std::vector<std::string> animals;
    bool operator==(const MapPicture&) const = default;
};

inline void PrintTo(const MapPicture& picture, std::ostream* out) {
    *out << "\n  entries:";
    for (const auto& [key, value] : picture.entries) *out << " " << key << "=" << value;
    *out << "\n  cells:";
    for (const auto& cell : picture.cells) *out << "\n    " << cell;
    *out << "\n  animals:";
    for (const auto& animal : picture.animals) *out << " " << animal;
}

class UndoMap : public TileMap {
  public:
    UndoMap() {
        engine::fx::install(context);  // the smoke of a tap
        town::undo::install(context);
    }

    EditHistory& history() { return EditHistory::of(context); }
    bool undo() {
        bool done = false;
        during([&] { done = history().undo(); });
        frames(1);  // the restored tiles' neighbours settle
        return done;
    }
    bool redo() {
        bool done = false;
        during([&] { done = history().redo(); });
        frames(1);
        return done;
    }
    // A tap as a player makes it, through the tap of the game state.
    void tapWith(元素 tool, int x, int y) {
        apply(tool, x, y);
        frames(1);
    }
    void tapReadyMade(const std::string& kind, int x, int y) {
        game.selectBuy = true;
        game.selectjianzhu = game.selectanimal = false;
        game.selectBuyUnit = kind;
        during([&] { game.ChangeJianzhu(cell(x, y)); });
        frames(1);
    }
    void tapAnimal(const std::string& animal, int x, int y) {
        game.selectanimal = true;
        game.selectjianzhu = game.selectBuy = false;
        game.animal = animal;
        during([&] { game.ChangeJianzhu(cell(x, y)); });
        frames(1);
    }
    // Leaves the map and opens it again from the store.
    void leaveAndReopen() {
        map->destroy();
        frames(1);
        game.newmap = false;
        buildScene();
        frames(2);
    }

    static bool goingAway(const engine::Object& object) {
        for (const engine::Object* o = &object; o; o = o->parent()) {
            if (o->isDestroyPending()) return true;
        }
        return false;
    }

    MapPicture picture() {
        MapPicture out;
        store->forEachString([&](const std::string& key, const std::string& value) {
            if (key.rfind("map_1_", 0) == 0 && !value.empty()) out.entries[key] = value;
        });
        for (int x = 0; x < 18; ++x) {
            for (int y = 0; y < 18; ++y) {
                std::string shown;
                for (engine::Image* image : images(x, y)) {
                    if (!goingAway(image->object()))
                        shown += " " + (image->sprite ? image->sprite->path : "none");
                }
                const std::string ground = groundPicture(x, y);
                const 建筑 kind = cell(x, y).jianzhu;
                if (kind == 建筑::空地 && shown.empty() && ground == "Sprite/Game/草地格") continue;
                auto* water = WaterSpriteChange::TileAt(context, x, y);
                out.cells.push_back(anchor(x, y).name() + " " + toText(kind) + " [" + shown +
                                    " ] road=" + shape(x, y) + " water=" +
                                    (water ? toText(water->water) : "-") + " ground=" + ground);
            }
        }
        for (const auto& animal : animals->children()) {
            if (!animal->isDestroyPending()) out.animals.push_back(animal->name());
        }
        return out;
    }
};

}  // namespace town::testing
