/*
 * Adds the six behaviours of the collection book to a context's registry. The key "game/book"
 * marks the context, so a repeated call returns before adding them again.
 */
#include "game/book/install.h"

#include "engine/core/context.h"
#include "engine/core/install_once.h"
#include "game/book/entry_buttons.h"
#include "game/book/tujian_click.h"
#include "game/book/tujian_manager.h"
#include "game/book/tujian_select.h"

namespace town::book {

void install(engine::Context& context) {
    if (!engine::firstInstall(context, "game/book")) return;
    context.registry().add<TuJianManager>();
    context.registry().add<TuJianSelect>();
    context.registry().add<TuJianSelectButton>();
    context.registry().add<TuJianClick>();
    context.registry().add<TujianClickButton>();
    context.registry().add<FusionClickButton>();
}

}  // namespace town::book
