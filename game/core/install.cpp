#include "game/core/install.h"

#include "engine/core/context.h"
#include "engine/core/install_once.h"
#include "game/core/get_player_out.h"

namespace town::core {

void install(engine::Context& context) {
    if (!engine::firstInstall(context, "game/core")) return;
    context.registry().add<GetPlayerOut>();
}

}  // namespace town::core
