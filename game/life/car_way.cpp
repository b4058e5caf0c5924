/*
 * Starts cars at spawn points and turns cars at the other guide points, with newcar choosing
 * between the two roles. A spawn point acts once, in start, and ignores later contacts. Both roles
 * steer through ICar, so a touching sensor works as well as the car itself.
 */
#include "game/life/car_way.h"

#include "engine/core/context.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/physics/collider.h"
#include "engine/resources/object_builder.h"
#include "game/life/i_car.h"

namespace town {

void CarWay::visitFields(engine::FieldVisitor& v) {
    v.visit("newcar", newcar);
    v.visit("way", way);
}

void CarWay::start() {
    if (!newcar) return;
    // Both bounds are included: of 0, 1, 2 and 3 only 0 starts no car.
    if (context().random().wholeNumber(0, 3) == 0) return;
    engine::Object* container = object().root().find(kCarContainer);
    if (!container) {
        context().log().error(std::string("CarWay: no \"") + kCarContainer + "\" under \"" +
                              object().root().name() + "\"; no car is started");
        return;
    }
    if (carNearby(*container)) return;
    engine::Object* car = engine::instantiateTemplate(context(), kCarTemplate, container);
    if (!car) return;
    if (ICar* steering = car->getComponent<ICar>()) {
        // The form with a position also picks the model and wires the sensors, which a new car
        // needs before it can show a view.
        steering->Changeway(transform().position(), way);
    }
}

bool CarWay::carNearby(engine::Object& container) const {
    const engine::Vec2 here = transform().position().xy();
    for (const auto& child : container.children()) {
        // A car already waiting to be destroyed does not block the spot.
        if (child->isDestroyPending() || !child->getComponent<ICar>()) continue;
        if (engine::Vec2::distance(child->transform().position().xy(), here) <= kCarLength)
            return true;
    }
    return false;
}

void CarWay::onTriggerEnter(engine::Collider& other) {
    if (newcar) return;
    if (ICar* steering = other.object().getComponent<ICar>()) steering->Changeway(way);
}

}  // namespace town
