/*
 * Turns the Escape key into a press of the linked button, or of the one on its own object.
 */
#include "game/screen/escape_back.h"

#include "engine/core/context.h"
#include "engine/core/object.h"
#include "engine/input/input.h"
#include "game/core/game_manager.h"

namespace town {

void EscapeBack::start() {
    if (!button) button = object().getComponent<engine::Button>();
}

void EscapeBack::update() {
    engine::Button* target = button.get();
    // A hidden parent blocks the press too.
    if (!target || !target->object().activeInHierarchy()) return;
    if (!GameManager::Of(context()).ispc()) return;
    if (context().single<engine::Input>().keyDown(engine::Key::Escape)) target->press();
}

}  // namespace town
