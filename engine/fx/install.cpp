/*
 * Adds the particle emitter and renderer types to a context's registry, doing nothing when
 * firstInstall reports a repeated install.
 */
#include "engine/fx/install.h"

#include "engine/core/context.h"
#include "engine/core/install_once.h"
#include "engine/fx/particle_emitter.h"
#include "engine/fx/particle_renderer.h"

namespace engine::fx {

void install(Context& context) {
    if (!firstInstall(context, "engine/fx")) return;
    context.registry().add<ParticleEmitter>();
    context.registry().add<ParticleRenderer>();
}

}  // namespace engine::fx
