/*
 * Adds the six collection book behaviours to a registry passed in directly. Unlike install(), it
 * needs no context and checks for no earlier call.
 */
#include "game/book/register.h"

#include "engine/core/registry.h"
#include "game/book/entry_buttons.h"
#include "game/book/tujian_click.h"
#include "game/book/tujian_manager.h"
#include "game/book/tujian_select.h"

namespace town {

void registerBookComponents(engine::ComponentRegistry& registry) {
    registry.add<TuJianManager>();
    registry.add<TuJianSelect>();
    registry.add<TuJianSelectButton>();
    registry.add<TuJianClick>();
    registry.add<TujianClickButton>();
    registry.add<FusionClickButton>();
}

}  // namespace town
