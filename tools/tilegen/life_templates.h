#pragma once
// Templates of town life:
//   "Prefab/Game/Animal/<animal>"  an animal: AnimalAI with a dynamic body
//                                  and a solid circle, and its picture child
//                                  playing the animal's animation set;
//   "Prefab/Game/Weather"          the weather layer: WeatherContorler with its
//                                  "night" overlay, "RainPrefab2D" and "snow".

#include <map>
#include <nlohmann/json.hpp>
#include <string>

namespace tilegen {

std::map<std::string, nlohmann::json> lifeTemplates();

}  // namespace tilegen
