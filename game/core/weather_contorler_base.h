#pragma once
// What the game state needs of the weather controller: the controller
// registers itself in GameManager::weather on its start, and
// GameManager::Changeweather hands weather changes to it. The weather
// controller behaviour derives from this class.

#include "engine/core/component.h"
#include "game/base/catalogue.h"

namespace town {

class WeatherContorlerBase : public engine::Behaviour {
  public:
    virtual void ChangeWeather(Weather weather) = 0;
};

}  // namespace town
