/*
 * Moves a map's cell and groups entries between the store and memory. Read takes a full snapshot,
 * Compare reduces two snapshots to the cells that differ, and WriteEntries puts one side of such a
 * change back. Entries are text throughout, so a kind name is carried along without being checked.
 */
#include "game/undo/map_entries.h"

#include <algorithm>

#include "game/base/map_keys.h"
#include "game/base/prefs.h"

namespace town {

MapEntries MapEntries::Read(engine::Context& context, const std::string& mapname, int size) {
    MapEntries entries{CellArray<std::string>(size), CellArray<std::string>(size), std::nullopt};
    for (int x = 0; x < size; ++x) {
        for (int y = 0; y < size; ++y) {
            entries.kinds(x, y) = prefs::getString(context, CellKey(mapname, x, y));
            entries.roads(x, y) = prefs::getString(context, RoadPosKey(mapname, x, y));
        }
    }
    const std::string groupsKey = FusedGroupsKey(mapname);
    // A missing entry stays nullopt, while one stored as empty text becomes an empty string;
    // MapDeletionUndo::groupsToRestore treats the two differently.
    if (prefs::hasKey(context, groupsKey)) entries.groups = prefs::getString(context, groupsKey);
    return entries;
}

MapChange Compare(const MapEntries& before, const std::string& groupsBefore,
                  const MapEntries& after, const std::string& groupsAfter) {
    MapChange change;
    change.before.groups = groupsBefore;
    change.after.groups = groupsAfter;
    // Only the area both readings share is compared: sizes 10 and 12 give 10 x 10 cells.
    const int size = std::min(before.kinds.size(), after.kinds.size());
    for (int x = 0; x < size; ++x) {
        for (int y = 0; y < size; ++y) {
            CellEntries was{x, y, before.kinds(x, y), before.roads(x, y)};
            CellEntries is{x, y, after.kinds(x, y), after.roads(x, y)};
            if (was == is) continue;
            // Both sides receive the same cell at the same index, so either list alone names all
            // the changed cells.
            change.before.cells.push_back(std::move(was));
            change.after.cells.push_back(std::move(is));
        }
    }
    return change;
}

void WriteEntries(engine::Context& context, const std::string& mapname, const MapSide& side) {
    for (const CellEntries& cell : side.cells) {
        prefs::setString(context, CellKey(mapname, cell.x, cell.y), cell.kind);
        prefs::setString(context, RoadPosKey(mapname, cell.x, cell.y), cell.road);
    }
    prefs::setString(context, FusedGroupsKey(mapname), side.groups);
}

}  // namespace town
