/*
 * Adds the two particle component types straight to a given registry, with no install guard.
 */
#include "engine/fx/register.h"

#include "engine/core/registry.h"
#include "engine/fx/particle_emitter.h"
#include "engine/fx/particle_renderer.h"

namespace engine {

void registerFxComponents(ComponentRegistry& registry) {
    registry.add<ParticleEmitter>();
    registry.add<ParticleRenderer>();
}

}  // namespace engine
