/*
 * Makes a tapped unit the current choice by storing its object's name in GameManager, and shows or
 * hides its first child as the selection frame.
 */
#include "game/map/buy_unit.h"

#include "engine/core/object.h"
#include "game/core/game_manager.h"

namespace town {

void BuyUnit::SetBuyUnit() { attachTap(); }

void BuyUnit::onTap() {
    playRandomTapSound();
    GameManager::Of(context()).selectBuyUnit = object().name();
    markChosen();
}

void BuyUnit::showFrame(bool shown) {
    if (engine::Object* frame = object().child(0)) frame->setActive(shown);
}

void BuyUnit::OpenSelect() { showFrame(true); }

void BuyUnit::CloseSelect() { showFrame(false); }

}  // namespace town
