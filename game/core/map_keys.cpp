/*
 * Joins map name and coordinates with underscores: map "A", cell (3, 12) gives "A_3_12" or
 * "A_RoadPos_3_12".
 */
#include "game/core/map_keys.h"

namespace town {

std::string CellKey(const std::string& mapname, int x, int y) {
    return mapname + "_" + std::to_string(x) + "_" + std::to_string(y);
}

std::string RoadPosKey(const std::string& mapname, int x, int y) {
    return mapname + "_RoadPos_" + std::to_string(x) + "_" + std::to_string(y);
}

}  // namespace town
