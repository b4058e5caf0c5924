/*
 * Splits the scenes' set-up in two: one function needs only a component registry, the other passes
 * a context to the splash skip. Neither checks for an earlier call.
 */
#include "game/scenes/register.h"

#include "engine/core/registry.h"
#include "game/scenes/game_start_anim.h"
#include "game/scenes/select_button.h"
#include "game/scenes/select_map.h"
#include "game/scenes/skip_engine_logo.h"
#include "game/scenes/start_game.h"

namespace town {

void registerScenesComponents(engine::ComponentRegistry& registry) {
    registry.add<GameStartAnim>();
    registry.add<StartGame>();
    registry.add<SelectMap>();
    registry.add<SelectButton>();
}

void installScenes(engine::Context& context) { SkipEngineLogo::Install(context); }

}  // namespace town
