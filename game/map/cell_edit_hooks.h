#pragma once
// What cell editing tells the layers above about a tap on a map cell, for
// those that keep track of the map's edits (the undo history): that a tap is
// about to change the map, and the animal a tap placed. A context single
// (context.single<CellEditHooks>()) that the listeners make; cell editing
// only calls the hooks, whatever they do, and works the same without them.
//
// Everything else a tap does is read back from the map itself: the tap's
// cells, its road and water neighbours and a fusion or split it sets off
// (which may come a frame later) all end in the stored entries of the map.

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Object;
}

namespace town {

class GameUnit;

struct CellEditHooks {
    // A tap on `cell` that may change the map, before it changes anything:
    // every tool (an element, the shovel, a road cell's own change, a
    // ready-made building, an animal), also one that turns out to change
    // nothing. A tap held back by a map drag does not count.
    std::vector<std::function<void(const GameUnit& cell)>> tapBegins;
    // The tap placed `animal`, made from the animal template `name`, on `cell`.
    std::vector<
        std::function<void(engine::Object& animal, const GameUnit& cell, const std::string& name)>>
        animalPlaced;
};

}  // namespace town
