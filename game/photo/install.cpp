/*
 * Adds TownPhoto to the context's registry; the "game/photo" key makes later calls return early.
 */
#include "game/photo/install.h"

#include "engine/core/context.h"
#include "engine/core/install_once.h"
#include "game/photo/town_photo.h"

namespace town::photo {

void install(engine::Context& context) {
    if (!engine::firstInstall(context, "game/photo")) return;
    context.registry().add<TownPhoto>();
}

}  // namespace town::photo
