/*
 * Turns taps and key presses into calls on the context's edit history, and shows on the button
 * whether an undo is possible. Taps and keys go through the same Undo() and Redo(), so both sound
 * alike. The history is looked up at each use and no state is held here.
 */
#include "game/undo/undo_button.h"

#include "engine/core/context.h"
#include "engine/core/object.h"
#include "engine/core/weak_call.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "game/audio/audio_manager.h"
#include "game/undo/edit_history.h"

namespace town {

namespace {

void play(const char* clip) {
    if (AudioManager* audio = AudioManager::Main()) audio->AddPlay(clip, 0);
}

}  // namespace

engine::Button* UndoButton::button() const { return object().getComponent<engine::Button>(); }

void UndoButton::awake() {
    engine::Button* tapped = button();
    if (!tapped) {
        context().log().error("Undo button " + object().path() +
                              " has no button: only the keys undo");
        return;
    }
    tapped->onClick.addListener(engine::weakCall(*this, &UndoButton::Undo));
}

void UndoButton::update() {
    const engine::Input& input = context().single<engine::Input>();
    if (input.key(engine::Key::Ctrl)) {
        // Only the frame in which the key goes down counts, so holding it undoes one edit. Z is
        // tested before Y, so pressing both acts as Z.
        if (input.keyDown(engine::Key::Z)) {
            if (input.key(engine::Key::Shift)) {
                Redo();
            } else {
                Undo();
            }
        } else if (input.keyDown(engine::Key::Y)) {
            Redo();
        }
    }
    // Set after the keys are handled, so a key press that uses up the last edit greys the button
    // in the same update.
    if (engine::Button* tapped = button())
        tapped->interactable = EditHistory::of(context()).canUndo();
}

void UndoButton::Undo() {
    // The sound plays only if an edit was really taken back.
    if (EditHistory::of(context()).undo()) play(kUndoSound);
}

void UndoButton::Redo() {
    if (EditHistory::of(context()).redo()) play(kRedoSound);
}

}  // namespace town
