#pragma once
// CarCollider: one of a car's two sensor children. It passes the steering
// of a guide point on to its car, so that a guide point can steer the car
// through whichever part of it touches.

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "game/life/i_car.h"

namespace town {

class Car;

class CarCollider : public engine::Behaviour, public ICar {
    ENGINE_COMPONENT(CarCollider)
  public:
    engine::ComponentRef<Car> car;

    void visitFields(engine::FieldVisitor& v) override;

    void Changeway(engine::Vec3 pos, 方向 way) override;
    void Changeway(方向 way) override;
};

}  // namespace town
