/*
 * Adds the eight life behaviours to the context's registry, at most once for each context. The
 * same eight are listed in registerLifeComponents, so a new behaviour belongs in both lists.
 */
#include "game/life/install.h"

#include "engine/core/context.h"
#include "engine/core/install_once.h"
#include "game/life/animal_ai.h"
#include "game/life/animal_controller.h"
#include "game/life/car.h"
#include "game/life/car_collider.h"
#include "game/life/car_way.h"
#include "game/life/firework_destroy.h"
#include "game/life/out_way.h"
#include "game/life/weather_contorler.h"

namespace town::life {

void install(engine::Context& context) {
    // Checked before the first add, so that a repeated call leaves the registry untouched.
    if (!engine::firstInstall(context, "game/life")) return;
    context.registry().add<AnimalAI>();
    context.registry().add<AnimalController>();
    context.registry().add<OutWay>();
    context.registry().add<Car>();
    context.registry().add<CarCollider>();
    context.registry().add<CarWay>();
    context.registry().add<FireworkDestroy>();
    context.registry().add<WeatherContorler>();
}

}  // namespace town::life
