/*
 * Adds both animation component types to the context's registry, but returns without registering
 * when firstInstall answers false for this module's key.
 */
#include "engine/anim/install.h"

#include "engine/anim/armature.h"
#include "engine/anim/armature_renderer.h"
#include "engine/core/context.h"
#include "engine/core/install_once.h"

namespace engine::anim {

void install(Context& context) {
    if (!firstInstall(context, "engine/anim")) return;
    context.registry().add<Armature>();
    context.registry().add<ArmatureRenderer>();
}

}  // namespace engine::anim
