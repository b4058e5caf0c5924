/*
 * Adds the eight life behaviours to a registry, which needs no context; installLife merely passes
 * on the context's own. Unlike town::life::install there is no firstInstall check here, so each
 * call runs all the adds again.
 */
#include "game/life/register.h"

#include "engine/core/context.h"
#include "engine/core/registry.h"
#include "game/life/animal_ai.h"
#include "game/life/animal_controller.h"
#include "game/life/car.h"
#include "game/life/car_collider.h"
#include "game/life/car_way.h"
#include "game/life/firework_destroy.h"
#include "game/life/out_way.h"
#include "game/life/weather_contorler.h"

namespace town {

void registerLifeComponents(engine::ComponentRegistry& registry) {
    registry.add<AnimalAI>();
    registry.add<AnimalController>();
    registry.add<OutWay>();
    registry.add<Car>();
    registry.add<CarCollider>();
    registry.add<CarWay>();
    registry.add<FireworkDestroy>();
    registry.add<WeatherContorler>();
}

void installLife(engine::Context& context) { registerLifeComponents(context.registry()); }

}  // namespace town
