/*
 * Runs a palette button from setup to selection. SetUnit or SetAnimalUnit fixes the button's sort
 * and connects its click; a tap then plays a sound, writes the choice into GameManager and moves
 * the selected look here from the button held in lastselectjianzhuunit. That shared handle is how
 * buttons on different pages unmark each other. The isAnimal flag decides which choice is written
 * and whether the picture or the ring changes.
 */
#include "game/map/jianzhu_unit.h"

#include "engine/core/context.h"
#include "engine/core/object.h"
#include "engine/core/weak_call.h"
#include "engine/resources/resources.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/audio/audio_manager.h"
#include "game/core/game_manager.h"

namespace town {

namespace {

constexpr float kTapOpacity = 0.1f;
constexpr float kSelectedScale = 1.25f;
constexpr float kScaleSeconds = 1.0f;

void playEffect(const std::string& path) {
    if (AudioManager* audio = AudioManager::Main()) audio->AddPlay(path, 0);
}

}  // namespace

engine::Image* JianzhuUnit::buttonImage() const {
    engine::Button* b = button.get();
    // The target graphic is preferred because it may sit on another object than the button;
    // without an Image there, the one on this object serves.
    if (auto* image = b ? dynamic_cast<engine::Image*>(b->targetGraphic.get()) : nullptr) {
        return image;
    }
    return object().getComponent<engine::Image>();
}

void JianzhuUnit::attachTap() {
    button = object().getComponent<engine::Button>();
    engine::Button* b = button.get();
    if (!b) {
        context().log().error("Palette entry " + object().name() +
                              " has no button: it cannot be chosen");
        return;
    }
    b->onClick.addListener(engine::weakCall(*this, &JianzhuUnit::onTap));
}

void JianzhuUnit::SetUnit(元素 yuansu_) {
    isAnimal = false;
    yuansu = yuansu_;
    attachTap();
    engine::Image* image = buttonImage();
    if (image) {
        image->alphaHitTestMinimumThreshold = kTapOpacity;
        // Saved before any selection, since CloseSelect puts exactly this picture back.
        noselect = image->sprite;
    }
    auto* resources = context().findSingle<engine::Resources>();
    // The path is built from yuansu, so the element has to be set before this line.
    select = resources ? resources->sprite("Sprite/Game/Select/" + toText(yuansu)) : nullptr;
}

void JianzhuUnit::SetAnimalUnit(const std::string& animal_) {
    isAnimal = true;
    animal = animal_;
    attachTap();
}

void JianzhuUnit::SetBuyUnit() {}

void JianzhuUnit::onTap() {
    // Each branch writes only its own field: choosing an animal leaves selectnow as it was, and
    // choosing an element leaves animal.
    if (isAnimal) {
        playRandomTapSound();
        GameManager::Of(context()).animal = animal;
    } else {
        playEffect("按钮音效/" + toText(yuansu));
        GameManager::Of(context()).selectnow = yuansu;
    }
    markChosen();
}

void JianzhuUnit::playRandomTapSound() {
    playEffect("随机音效/" + std::to_string(context().random().wholeNumber(0, 3)));
}

void JianzhuUnit::markChosen() {
    GameManager& game = GameManager::Of(context());
    // Closing comes before opening because the previous button can be this one. On a second tap
    // CloseSelect restores the plain look and OpenSelect marks it again; in the reverse order the
    // chosen button would end up unmarked.
    if (JianzhuUnit* previous = game.lastselectjianzhuunit.get()) previous->CloseSelect();
    OpenSelect();
    game.lastselectjianzhuunit = engine::Handle<JianzhuUnit>(this);
}

void JianzhuUnit::OpenSelect() {
    if (!isAnimal) {
        if (engine::Image* image = buttonImage()) image->sprite = select;
    }
    showAnimalRing(true);
    context().single<engine::TweenManager>().scale(object(), kSelectedScale, kScaleSeconds);
}

void JianzhuUnit::CloseSelect() {
    if (!isAnimal) {
        if (engine::Image* image = buttonImage()) image->sprite = noselect;
    }
    showAnimalRing(false);
    context().single<engine::TweenManager>().scale(object(), 1.0f, kScaleSeconds);
}

// A character button keeps its picture; the ring round a chosen one is a
// child of its own (after the animal's picture, which names the animal).
void JianzhuUnit::showAnimalRing(bool shown) {
    if (!isAnimal) return;
    // A layout without the ring child is accepted, and the button then shows its selection by size
    // alone.
    if (engine::Object* ring = object().find(kAnimalRing)) ring->setActive(shown);
}

void JianzhuUnit::visitFields(engine::FieldVisitor& v) {
    v.visit("isAnimal", isAnimal);
    v.visit("noselect", noselect);
    v.visit("select", select);
    v.visit("button", button);
    v.visit("yuansu", yuansu);
    v.visit("animal", animal);
}

}  // namespace town
