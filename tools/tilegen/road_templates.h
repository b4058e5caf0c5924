#pragma once
// Templates of the road tiles' pieces:
//   "Sprite/<kind>/<shape>"        the shape picture: a UI image whose sprite,
//                                  anchors and pivot a road tile copies; for
//                                  the tree-lined road and the road-side kinds
//                                  its first child is the overlay picture;
//   "Prefab/Game/Carway/<shape>"   the car guides laid on that shape;
//   "Prefab/Game/Car/car"          the car, with its two sensors;
//   "Prefab/Game/1x1/<road kind>"  the building objects of the six road kinds;
//   "Prefab/Game/1x1/水"           the water cell's object, with its trigger area.

#include <map>
#include <nlohmann/json.hpp>
#include <string>

namespace tilegen {

// Resource path → template, for every template above.
std::map<std::string, nlohmann::json> roadTemplates();

}  // namespace tilegen
