/*
 * Prepares a map cell's record and swaps its ground picture. SetValue comes first: it empties the
 * kind, saves the picture laid out in the scene and connects the button. CloseMage then puts the
 * transparent picture in its place and OpenMage brings the saved one back; neither touches the
 * kind or the building object.
 */
#include "game/map/game_unit.h"

#include "engine/core/context.h"
#include "engine/core/object.h"
#include "engine/core/weak_call.h"
#include "engine/resources/resources.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"

namespace town {

namespace {
constexpr float kTapOpacity = 0.05f;
constexpr const char* kTransparentGrass = "透明草地";
}  // namespace

bool GameUnit::getUnit() const { return static_cast<bool>(setUnit); }

engine::Image* GameUnit::image() const { return object().getComponent<engine::Image>(); }

void GameUnit::SetValue(int x_, int y_) {
    x = x_;
    y = y_;
    jianzhu = 建筑::空地;
    engine::Image* picture = image();
    // Taken while the ground is still showing: after CloseMage this would save the transparent
    // picture, and OpenMage could no longer restore the ground.
    sprite = picture ? picture->sprite : nullptr;
    mybutton = object().getComponent<engine::Button>();
    engine::Button* button = mybutton.get();
    if (!button) {
        context().log().error("Cell " + object().name() + " has no button: taps on it do nothing");
        return;
    }
    auto* target = dynamic_cast<engine::Image*>(button->targetGraphic.get());
    // A button whose target graphic is missing or no Image gets the threshold on the cell's own
    // picture.
    if (!target) target = picture;
    if (target) target->alphaHitTestMinimumThreshold = kTapOpacity;
    button->onClick.addListener(engine::weakCall(*this, &GameUnit::tapped));
}

void GameUnit::OpenMage() {
    if (engine::Image* picture = image()) picture->sprite = sprite;
}

void GameUnit::CloseMage() {
    engine::Image* picture = image();
    auto* resources = context().findSingle<engine::Resources>();
    if (picture && resources) picture->sprite = resources->sprite(kTransparentGrass);
}

void GameUnit::visitFields(engine::FieldVisitor& v) {
    v.visit("x", x);
    v.visit("y", y);
    v.visit("mybutton", mybutton);
    v.visit("jianzhu", jianzhu);
    v.visit("sprite", sprite);
    v.visit("setUnit", setUnit);
}

}  // namespace town
