/*
 * Registers the intro, start screen, map list and button behaviours with a context and adds the
 * splash skip to its start-up hooks. When firstInstall returns false for "game/scenes", it returns
 * before doing either.
 */
#include "game/scenes/install.h"

#include "engine/core/context.h"
#include "engine/core/install_once.h"
#include "game/scenes/game_start_anim.h"
#include "game/scenes/select_button.h"
#include "game/scenes/select_map.h"
#include "game/scenes/skip_engine_logo.h"
#include "game/scenes/start_game.h"

namespace town::scenes {

void install(engine::Context& context) {
    if (!engine::firstInstall(context, "game/scenes")) return;
    context.registry().add<GameStartAnim>();
    context.registry().add<StartGame>();
    context.registry().add<SelectMap>();
    context.registry().add<SelectButton>();
    SkipEngineLogo::AddStartupHook(context);
}

}  // namespace town::scenes
