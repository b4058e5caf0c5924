/*
 * Ties the card's visibility and its button to MapDeletionUndo, which holds the deleted map. awake
 * connects the button to Restore, and update asks each frame whether the map can still come back,
 * drops it if not, and lets show match the card to the answer.
 */
#include "game/undo/deletion_undo_card.h"

#include "engine/core/context.h"
#include "engine/core/object.h"
#include "engine/core/weak_call.h"
#include "engine/ui/button.h"
#include "game/audio/audio_manager.h"
#include "game/undo/map_deletion.h"

namespace town {

void DeletionUndoCard::visitFields(engine::FieldVisitor& v) { v.visit("card", card); }

void DeletionUndoCard::awake() {
    engine::Object* shown = card.get();
    auto* button = shown ? shown->getComponentInChildren<engine::Button>(true) : nullptr;
    if (!button) {
        context().log().error("Undo card " + object().path() +
                              " has no card with a button: a deleted map cannot come back");
        return;
    }
    button->onClick.addListener(engine::weakCall(*this, &DeletionUndoCard::Restore));
    show();
}

void DeletionUndoCard::update() {
    MapDeletionUndo& deleted = MapDeletionUndo::of(context());
    // Its time is up: what was kept goes.
    if (!deleted.canRestore()) deleted.forget();
    show();
}

void DeletionUndoCard::show() {
    engine::Object* shown = card.get();
    const bool restorable = MapDeletionUndo::of(context()).canRestore();
    // Switches the card only when its state differs, so setActive is not called every frame.
    if (shown && shown->activeSelf() != restorable) shown->setActive(restorable);
}

void DeletionUndoCard::Restore() {
    // A restore that fails ends here, without the sound or the reload.
    if (!MapDeletionUndo::of(context()).restore()) return;
    if (AudioManager* audio = AudioManager::Main()) audio->AddPlay(kSound, 0);
    // Loading the active scene again rebuilds the map list with the restored map in it.
    context().scenes().loadScene(context().scenes().activeSceneName());
}

}  // namespace town
