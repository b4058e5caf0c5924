/*
 * Adds the tutorial's behaviours to the context's component registry, behind a first-install check
 * under its own key, so a repeated call returns early.
 */
#include "game/tutorial/install.h"

#include "engine/core/context.h"
#include "engine/core/install_once.h"
#include "game/tutorial/first_game_teach.h"
#include "game/tutorial/teach_pulse.h"

namespace town::tutorial {

void install(engine::Context& context) {
    if (!engine::firstInstall(context, "game/tutorial")) return;
    context.registry().add<FirstGameTeach>();
    context.registry().add<TeachPulse>();
}

}  // namespace town::tutorial
