#pragma once
// CarWay: a guide point of a carway object (the car guides laid on a road
// shape). A spawn point (newcar) may start a car heading `way` when it
// starts, three times in four, unless a car already stands within one car
// length of it (every redraw of a road lays its carway anew, so without
// that a small network would fill up with stacked cars); every other guide
// point turns each car part that drives into it to `way`. New cars go into
// "MoveMap/Car" under the guide point's topmost ancestor.

#include "engine/core/component.h"
#include "game/base/catalogue.h"

namespace engine {
class Object;
}

namespace town {

class CarWay : public engine::Behaviour {
    ENGINE_COMPONENT(CarWay)
  public:
    static constexpr const char* kCarTemplate = "Prefab/Game/Car/car";
    static constexpr const char* kCarContainer = "MoveMap/Car";
    // A car's picture along its road, in world units.
    static constexpr float kCarLength = 0.75f;

    bool newcar = false;
    方向 way = 方向::上;

    void visitFields(engine::FieldVisitor& v) override;
    void start() override;
    void onTriggerEnter(engine::Collider& other) override;

  private:
    // A car of `container` stands within one car length of this point.
    bool carNearby(engine::Object& container) const;
};

}  // namespace town
