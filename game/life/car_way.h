#pragma once
// CarWay: a guide point of a carway object (the car guides laid on a road
// shape). A spawn point (newcar) may start a car heading `way` when it
// starts, three times in four; every other guide point turns each car part
// that drives into it to `way`. New cars go into "MoveMap/Car" under the
// guide point's topmost ancestor.

#include "engine/core/component.h"
#include "game/core/catalogue.h"

namespace town {

class CarWay : public engine::Behaviour {
    ENGINE_COMPONENT(CarWay)
  public:
    static constexpr const char* kCarTemplate = "Prefab/Game/Car/car";
    static constexpr const char* kCarContainer = "MoveMap/Car";

    bool newcar = false;
    方向 way = 方向::上;

    void visitFields(engine::FieldVisitor& v) override;
    void start() override;
    void onTriggerEnter(engine::Collider& other) override;
};

}  // namespace town
