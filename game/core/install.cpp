/*
 * Registers the core behaviours with a context and queues the save notice to be added once the
 * first scene has loaded.
 */
#include "game/core/install.h"

#include "engine/core/context.h"
#include "engine/core/install_once.h"
#include "engine/platform/startup_hooks.h"
#include "game/core/get_player_out.h"
#include "game/core/save_notice.h"

namespace town::core {

void install(engine::Context& context) {
    // A repeated call stops here, so nothing is registered or queued twice.
    if (!engine::firstInstall(context, "game/core")) return;
    context.registry().add<GetPlayerOut>();
    context.registry().add<SaveNotice>();
    context.single<engine::StartupHooks>().addAfterFirstSceneLoad(
        [](engine::Context& run) { addSaveNotice(run); });
}

}  // namespace town::core
