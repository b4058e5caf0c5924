/*
 * Forms the preference keys of the map storage by joining names and numbers with underscores, and
 * sets discovery flags through them.
 */
#include "game/base/map_keys.h"

#include "game/base/prefs.h"

namespace town {

// Cell (4, 7) of "map_3" gives "map_3_4_7".
std::string CellKey(const std::string& mapname, int x, int y) {
    return mapname + "_" + std::to_string(x) + "_" + std::to_string(y);
}

std::string RoadPosKey(const std::string& mapname, int x, int y) {
    return mapname + "_RoadPos_" + std::to_string(x) + "_" + std::to_string(y);
}

std::string FusedGroupsKey(const std::string& mapname) { return mapname + "_FusedGroups"; }

std::string UnlockKey(建筑 kind) { return toText(kind) + "_isUnlock"; }

void MarkDiscovered(engine::Context& context, 建筑 kind) {
    const std::string key = UnlockKey(kind);
    // Reading first spares a write for a kind already discovered.
    if (prefs::getInt(context, key) == 0) prefs::setInt(context, key, 1);
}

}  // namespace town
