/*
 * Forwards both forms of steering to the car that Car::SetValue linked here, and drops them once
 * that car is gone.
 */
#include "game/life/car_collider.h"

#include "engine/core/object.h"
#include "game/life/car.h"

namespace town {

void CarCollider::visitFields(engine::FieldVisitor& v) { v.visit("car", car); }

void CarCollider::Changeway(engine::Vec3 pos, 方向 way) {
    if (Car* target = car.get()) target->Changeway(pos, way);
}

void CarCollider::Changeway(方向 way) {
    if (Car* target = car.get()) target->Changeway(way);
}

}  // namespace town
