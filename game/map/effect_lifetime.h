#pragma once
// EffectLifetime: removes a short-lived effect object (the sparkle shown
// where a tool was applied) once its time is up.

#include "engine/core/component.h"
#include "engine/core/coroutine.h"

namespace town {

class EffectLifetime : public engine::Behaviour {
    ENGINE_COMPONENT(EffectLifetime)
  public:
    // Seconds of game time from the effect's start to its removal.
    float time = 1;

    void start() override;
    void visitFields(engine::FieldVisitor& v) override { v.visit("time", time); }

  private:
    engine::Coroutine expire();
};

}  // namespace town
