#pragma once
// The preference keys of a map's cells: "<map>_<x>_<y>" holds the cell's
// kind name, "<map>_RoadPos_<x>_<y>" the road shape under a station, tunnel
// or petrol station. Every reader and writer forms them here.

#include <string>

namespace town {

std::string CellKey(const std::string& mapname, int x, int y);
std::string RoadPosKey(const std::string& mapname, int x, int y);

}  // namespace town
