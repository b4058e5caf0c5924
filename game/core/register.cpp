/*
 * Adds GetPlayerOut to the engine's component registry, the one type registered here.
 */
#include "game/core/register.h"

#include "engine/core/registry.h"
#include "game/core/get_player_out.h"

namespace town {

void registerCoreComponents(engine::ComponentRegistry& registry) { registry.add<GetPlayerOut>(); }

}  // namespace town
