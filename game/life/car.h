#pragma once
// Car: a car driving straight along one of the four map directions at a
// fixed speed per physics step, until a guide point (CarWay) turns it. It
// shows one of two views, mirrored for two of the four headings, and keeps
// exactly one of its two sensor children ("up", "down") active: the one at
// its front for the current heading, so that a guide point turns the car
// when the car's front reaches it. A car that enters the area outside the
// map (tag "MapOutwater") is destroyed.
//
// The car object is a UI image with a rigidbody; its own collider and the
// sensors' colliders report to it through that body.

#include "engine/core/assets.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "game/base/catalogue.h"
#include "game/life/i_car.h"

namespace engine {
class Object;
}

namespace town {

class Car : public engine::Behaviour, public ICar {
    ENGINE_COMPONENT(Car)
  public:
    // Per physics step, world units.
    static engine::Vec2 StepFor(方向 way);

    方向 way = 方向::上;
    engine::SpriteRef up;
    engine::SpriteRef down;
    engine::Vec3 scale{-1, 1, 1};
    engine::Handle<engine::Object> colider_up;
    engine::Handle<engine::Object> colider_down;

    void visitFields(engine::FieldVisitor& v) override;

    void Changeway(engine::Vec3 pos, 方向 way) override;
    void Changeway(方向 way) override;

    // Picks the model (one of three, both views alike) and wires the sensors.
    void SetValue();
    // Shows the view, mirroring and sensor for the current heading.
    void ChangeCar();

    void fixedUpdate() override;
    void onTriggerEnter(engine::Collider& other) override;
};

}  // namespace town
