/*
 * Prepares the process-wide game state on the first visit and sends the player on from the play
 * button. secondtGame separates the first visit from later ones, and start reads it twice before
 * setting it. Play then chooses between the map list and a first map, which it hands to the game
 * scene through the GameManager and prefs.
 */
#include "game/scenes/start_game.h"

#include <string>

#include "engine/core/context.h"
#include "engine/core/object.h"
#include "engine/core/weak_call.h"
#include "engine/resources/object_builder.h"
#include "engine/tween/tween_manager.h"
#include "game/ads/analytics.h"
#include "game/audio/audio_manager.h"
#include "game/base/prefs.h"
#include "game/base/recipe.h"
#include "game/core/game_manager.h"
#include "game/parent/cp_manager.h"

namespace town {

namespace {

// A missing child is logged and gives an empty handle, so callers test the result before using it.
engine::Handle<engine::Object> childNamed(engine::Object& parent, const std::string& name) {
    engine::Object* child = parent.find(name);
    if (!child) parent.context().log().error("Start screen has no " + name + ": it is left out");
    return child ? child->handle() : nullptr;
}

}  // namespace

void StartGame::visitFields(engine::FieldVisitor& v) {
    v.visit("logo_en", logo_en);
    v.visit("logo_cn", logo_cn);
    v.visit("start", startButton);
}

void StartGame::start() {
    GameManager& game = GameManager::Of(context());
    context().log().info("DOinit");
    // The sound player has to be created before the music line below asks for it.
    if (!game.secondtGame) engine::instantiateTemplate(context(), "AudioManager", nullptr);
    if (AudioManager* audio = AudioManager::Main())
        audio->Play("背景音乐/片头", AudioMode::loop, 0);
    showLogo();
    pulsePlayButton();
    // The cross-promotion configuration is asked for at every visit.
    if (CPNS::CPManager* promotion = CPNS::CPManager::Ensure(context()))
        promotion->startCoroutine(promotion->LoadData());
    // The flag is set last, since the check above also needs it unset. Later visits skip this
    // block and so keep the saved-map list instead of emptying it.
    if (!game.secondtGame) {
        game.list = MakeRecipeTable();
        game.file = {};
        game.secondtGame = true;
    }
}

void StartGame::showLogo() {
    logo_cn = childNamed(object(), "logo_cn");
    logo_en = childNamed(object(), "logo_en");
    // Picks the logo to hide, which is the one in the other language.
    engine::Object* hidden = GameManager::Of(context()).ischinese() ? logo_en.get() : logo_cn.get();
    if (hidden) hidden->setActive(false);
}

void StartGame::pulsePlayButton() {
    startButton.setFromObject(childNamed(object(), "start").get());
    engine::Button* play = startButton.get();
    if (!play) return;
    // The pulse scales the button's graphic, or the button itself when it has none. It grows to
    // 1.25 in half a second and shrinks back in the next, without end.
    engine::Object& picture = play->targetGraphic ? play->targetGraphic->object() : play->object();
    context()
        .single<engine::TweenManager>()
        .scale(picture, kPulseScale, kPulseSeconds)
        .loops(-1, engine::LoopType::Yoyo);
    play->onClick.addListener(engine::weakCall(*this, &StartGame::Play));
}

void StartGame::Play() {
    GameManager& game = GameManager::Of(context());
    Analytics::Main().LogEvent("开始游戏");
    // Clearing the flag inside the check keeps the first-start event to a single press.
    if (game.FirstOpenGame()) {
        game.FirstOpenGame(false);
        Analytics::Main().LogEvent("用户第一次开始游戏");
    }
    if (AudioManager* audio = AudioManager::Main())
        audio->AddPlay("随机音效/" + std::to_string(context().random().wholeNumber(0, 3)), 0);
    if (game.mapnumber() != 0) {
        context().scenes().loadScene("SelectMap");
        return;
    }
    // Count, name and slot key must agree: one map, "map_1", stored under "Map_Number_1".
    game.mapnumber(1);
    game.mapname = "map_1";
    prefs::setString(context(), "Map_Number_1", game.mapname);
    // The new map's thumbnail is written as the game screen starts: its slot
    // must be on disk by then, or a crash before the first edit leaves a
    // thumbnail of a map the store does not know.
    prefs::flush(context());
    game.newmap = true;
    context().scenes().loadScene("Game");
}

}  // namespace town
