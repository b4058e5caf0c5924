#pragma once
// WaterTrigger: on water objects with a trigger area. An animal whose solid
// collider stays inside the area is told to swim, every physics step.

#include "engine/core/component.h"

namespace town {

class WaterTrigger : public engine::Behaviour {
    ENGINE_COMPONENT(WaterTrigger)
  public:
    void onTriggerStay(engine::Collider& other) override;
};

}  // namespace town
