#pragma once
// The preference keys of the map storage: "<map>_<x>_<y>" holds a cell's
// kind name, "<map>_RoadPos_<x>_<y>" the road shape under a station, tunnel
// or petrol station, "<map>_FusedGroups" the big buildings standing on the
// map (game/map/fused_groups.h), "<kind>_isUnlock" whether a kind has been
// discovered (shared by all maps, only ever 0 to 1). Every reader and writer
// forms them here.

#include <string>

#include "game/base/catalogue.h"

namespace engine {
class Context;
}

namespace town {

std::string CellKey(const std::string& mapname, int x, int y);
std::string RoadPosKey(const std::string& mapname, int x, int y);
std::string FusedGroupsKey(const std::string& mapname);
std::string UnlockKey(建筑 kind);
// Sets the kind's discovery flag unless it is already set (no flush).
void MarkDiscovered(engine::Context& context, 建筑 kind);

}  // namespace town
