#pragma once
// FireworkDestroy: removes a particle effect's object once the effect on
// the same object has finished playing (or when there is none).

#include "engine/core/component.h"
#include "engine/core/fields.h"

namespace engine {
class ParticleEmitter;
}

namespace town {

class FireworkDestroy : public engine::Behaviour {
    ENGINE_COMPONENT(FireworkDestroy)
  public:
    engine::ComponentRef<engine::ParticleEmitter> vfx;

    void visitFields(engine::FieldVisitor& v) override;
    void start() override;
    void update() override;
};

}  // namespace town
