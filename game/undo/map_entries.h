#pragma once
// The stored entries of a map that editing it can change: each cell's kind
// "<map>_<x>_<y>", each road shape under a station, tunnel or petrol station
// "<map>_RoadPos_<x>_<y>", and the big buildings "<map>_FusedGroups"
// (game/base/map_keys.h). The discovery flags "<kind>_isUnlock" are not
// among them: they are the player's, shared by every map, and a kind once
// discovered stays discovered.
//
// A MapChange is what lies between two readings: the entries of the cells
// that differ, as they were and as they became, and the groups entry of each.

#include <optional>
#include <string>
#include <vector>

#include "game/map/cell_array.h"

namespace engine {
class Context;
}

namespace town {

struct CellEntries {
    int x = 0;
    int y = 0;
    std::string kind;
    std::string road;
    bool operator==(const CellEntries&) const = default;
};

struct MapEntries {
    CellArray<std::string> kinds;
    CellArray<std::string> roads;
    // None when the map has no groups entry (stored by a build before it existed).
    std::optional<std::string> groups;

    // The entries of the map `mapname` of `size` x `size` cells, from the store.
    static MapEntries Read(engine::Context& context, const std::string& mapname, int size);
    bool operator==(const MapEntries&) const = default;
};

// One side of a change: the entries of the changed cells, and the groups entry.
struct MapSide {
    std::vector<CellEntries> cells;
    std::string groups;
};

struct MapChange {
    MapSide before;
    MapSide after;
    // No cell differs and the groups entries are the same.
    bool empty() const { return before.cells.empty() && before.groups == after.groups; }
};

// The cells (in x-then-y order) whose kind or road shape differs between the
// readings; the groups of each reading as given, for a map without a groups
// entry what loading made of it.
MapChange Compare(const MapEntries& before, const std::string& groupsBefore,
                  const MapEntries& after, const std::string& groupsAfter);

// Writes the entries of `side` for the map `mapname` (no flush).
void WriteEntries(engine::Context& context, const std::string& mapname, const MapSide& side);

}  // namespace town
