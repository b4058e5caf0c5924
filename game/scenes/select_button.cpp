/*
 * Gives the map list's buttons their click handlers: one opens a map by name, the other deletes a
 * slot and loads the current scene again. The saved maps are a run of prefs keys numbered from 1
 * plus a count in GameManager, and deletion keeps that run without gaps.
 */
#include "game/scenes/select_button.h"

#include "engine/core/context.h"
#include "engine/core/object.h"
#include "engine/core/weak_call.h"
#include "engine/ui/button.h"
#include "game/audio/audio_manager.h"
#include "game/base/map_keys.h"
#include "game/base/map_name.h"
#include "game/base/prefs.h"
#include "game/core/game_manager.h"
#include "game/undo/map_deletion.h"

namespace town {

namespace {

void playRandomTapSound(engine::Context& context) {
    if (AudioManager* audio = AudioManager::Main())
        audio->AddPlay("随机音效/" + std::to_string(context.random().wholeNumber(0, 3)), 0);
}

std::string slotKey(int number) { return "Map_Number_" + std::to_string(number); }

// Overwrites with empty text rather than removing keys: two per cell of the size x size square and
// one for the fused groups, so size 2 makes nine writes.
void emptyCells(engine::Context& context, const std::string& name, int size) {
    for (int x = 0; x < size; ++x) {
        for (int y = 0; y < size; ++y) {
            prefs::setString(context, CellKey(name, x, y), "");
            prefs::setString(context, RoadPosKey(name, x, y), "");
        }
    }
    prefs::setString(context, FusedGroupsKey(name), "");
}

}  // namespace

void SelectButton::SetButton(const std::string& name) {
    auto* button = object().getComponent<engine::Button>();
    if (!button) {
        context().log().error("Open button " + object().name() + " has no button: " + name +
                              " cannot be opened from it");
        return;
    }
    // The handler holds its own copy of the name. The game's map fields are set before the scene
    // load is requested.
    button->onClick.addListener(engine::weakCall(*this, [name](SelectButton& opener) {
        playRandomTapSound(opener.context());
        GameManager& game = GameManager::Of(opener.context());
        game.mapname = name;
        game.newmap = false;
        opener.context().scenes().loadScene("Game");
    }));
}

void SelectButton::SetDeleteMap(int number) {
    auto* button = object().getComponent<engine::Button>();
    if (!button) {
        context().log().error("Delete button " + object().name() + " has no button: slot " +
                              std::to_string(number) + " cannot be deleted from it");
        return;
    }
    button->onClick.addListener(engine::weakCall(*this, [number](SelectButton& deleter) {
        engine::Context& context = deleter.context();
        playRandomTapSound(context);
        DeleteMap(context, number);
        // The other delete buttons captured their slot numbers before the shift, so the list's
        // scene is loaded again.
        context.scenes().loadScene(context.scenes().activeSceneName());
    }));
}

void SelectButton::DeleteMap(engine::Context& context, int number) {
    GameManager& game = GameManager::Of(context);
    const int count = game.mapnumber();
    if (number < 1 || number > count) {
        context.log().error("No map in slot " + std::to_string(number) + " of " +
                            std::to_string(count) + ": nothing is deleted");
        return;
    }
    const std::string name = prefs::getString(context, slotKey(number));
    // Stored text names the keys written below: only a map name may.
    if (IsMapName(name)) {
        // Handed to the undo while the prefs still hold the cells and the slot order.
        MapDeletionUndo::of(context).keep(number, name);
        emptyCells(context, name, game.MapSize);
    } else {
        context.log().error("Slot " + std::to_string(number) + " holds \"" + name +
                            "\", which is no map name: its slot is removed, no cells are emptied");
    }
    // Closes the gap from the front, so each name is read before it is overwritten. Deleting slot
    // 2 of 4 copies 3 to 2 and 4 to 3; the count then drops to 3, and the old text left under
    // Map_Number_4 lies outside it.
    for (int k = number; k < count; ++k) {
        prefs::setString(context, slotKey(k), prefs::getString(context, slotKey(k + 1)));
    }
    game.mapnumber(count - 1);
    prefs::flush(context);
}

}  // namespace town
