/*
 * Wires undo into a context: registers the two components, then connects the scene and
 * cell-editing hooks to the context's deleted-map keeper and its edit history. Both singles are
 * fetched before their hooks are added, because the lambdas hold references to them.
 */
#include "game/undo/install.h"

#include "engine/core/context.h"
#include "engine/core/install_once.h"
#include "game/map/cell_edit_hooks.h"
#include "game/undo/deletion_undo_card.h"
#include "game/undo/edit_history.h"
#include "game/undo/map_deletion.h"
#include "game/undo/undo_button.h"

namespace town::undo {

namespace {

constexpr const char* kMapListScene = "SelectMap";

}  // namespace

void install(engine::Context& context) {
    // A second call must stop here, or the hooks would be added again and each tap and placed
    // animal reported to the history twice.
    if (!engine::firstInstall(context, "game/undo")) return;
    context.registry().add<UndoButton>();
    context.registry().add<DeletionUndoCard>();
    MapDeletionUndo& deleted = MapDeletionUndo::of(context);
    // Deleting reloads the map list itself; any other scene leaves it.
    context.hooks().afterSceneLoad.push_back([&context, &deleted] {
        if (context.scenes().activeSceneName() != kMapListScene) deleted.forget();
    });
    EditHistory& history = EditHistory::of(context);
    auto& hooks = context.single<CellEditHooks>();
    hooks.tapBegins.push_back([&history](const GameUnit& cell) { history.tapBegins(cell); });
    hooks.animalPlaced.push_back(
        [&history](engine::Object& animal, const GameUnit& cell, const std::string& name) {
            history.animalPlaced(animal, cell, name);
        });
}

}  // namespace town::undo
