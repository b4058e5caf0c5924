/*
 * Looks the effect up once at start and polls it every frame, so an effect not playing at the
 * first update loses its object at once.
 */
#include "game/life/firework_destroy.h"

#include "engine/core/object.h"
#include "engine/fx/particle_emitter.h"

namespace town {

void FireworkDestroy::visitFields(engine::FieldVisitor& v) { v.visit("vfx", vfx); }

void FireworkDestroy::start() { vfx = object().getComponent<engine::ParticleEmitter>(); }

void FireworkDestroy::update() {
    const engine::ParticleEmitter* effect = vfx.get();
    if (!effect || !effect->isPlaying()) object().destroy();
}

}  // namespace town
