/*
 * Adds the tutorial's behaviours to a registry handed in directly, with no first-install check of
 * its own.
 */
#include "game/tutorial/register.h"

#include "engine/core/registry.h"
#include "game/tutorial/first_game_teach.h"
#include "game/tutorial/teach_pulse.h"

namespace town {

void registerTutorialComponents(engine::ComponentRegistry& registry) {
    registry.add<FirstGameTeach>();
    registry.add<TeachPulse>();
}

}  // namespace town
