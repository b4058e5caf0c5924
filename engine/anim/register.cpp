/*
 * Adds both animation component types straight to a given registry, without install's first-time
 * check.
 */
#include "engine/anim/register.h"

#include "engine/anim/armature.h"
#include "engine/anim/armature_renderer.h"
#include "engine/core/registry.h"

namespace engine {

void registerAnimComponents(ComponentRegistry& registry) {
    registry.add<Armature>();
    registry.add<ArmatureRenderer>();
}

}  // namespace engine
