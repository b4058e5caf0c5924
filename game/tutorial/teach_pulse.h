#pragma once
// TeachPulse: makes a tutorial marker breathe, scaling its object by
// 1 ± amount once every `period` seconds of game time around the scale it
// had when it woke.

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace town {

class TeachPulse : public engine::Behaviour {
    ENGINE_COMPONENT(TeachPulse)
  public:
    float amount = 0.12f;
    float period = 0.9f;

    void awake() override;
    void update() override;
    void visitFields(engine::FieldVisitor& v) override;

  private:
    engine::Vec3 rest_{1, 1, 1};
};

}  // namespace town
