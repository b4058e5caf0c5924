#pragma once
// JianzhuUnit: a palette button of the tool bar's element or character
// page, installed by the game screen controller. A tap plays the button's
// sound, records the choice in the game state, unmarks the button chosen
// before (on any page) and marks this one: element buttons swap to their
// "selected" picture, character buttons show their ring (the child
// "frame", when the layout gives them one), and both grow to 1.25.
// At most one palette button is shown as selected at a time
// (GameManager::lastselectjianzhuunit).

#include <string>

#include "engine/core/assets.h"
#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/ui/button.h"
#include "game/base/catalogue.h"

namespace engine {
class Image;
}

namespace town {

class JianzhuUnit : public engine::Behaviour {
    ENGINE_COMPONENT(JianzhuUnit)
  public:
    static constexpr const char* kAnimalRing = "frame";

    bool isAnimal = false;
    // The picture as laid out in the scene, and the one shown while selected
    // (element buttons only).
    engine::SpriteRef noselect;
    engine::SpriteRef select;
    engine::ComponentRef<engine::Button> button;
    元素 yuansu = 元素::未选择;
    std::string animal;

    // Sets up an element button; its taps count where it is at least 10 % opaque.
    void SetUnit(元素 yuansu);
    // Sets up a character button choosing the animal template `animal`.
    void SetAnimalUnit(const std::string& animal);

    virtual void SetBuyUnit();
    virtual void OpenSelect();
    virtual void CloseSelect();

    // Shows this button as the current choice, as a tap would, without its
    // sound and without recording anything (the game screen coming back to
    // a choice the game state still holds).
    void ShowChosen() { markChosen(); }

    void visitFields(engine::FieldVisitor& v) override;

  protected:
    // Takes the button on this object and sends its clicks to onTap().
    void attachTap();
    // The tap action: the element's or the character's, by isAnimal.
    virtual void onTap();
    // Steps 3 to 5 of every tap: unmark the previous choice, mark this one.
    void markChosen();
    // "随机音效/0" … "随机音效/3".
    void playRandomTapSound();
    engine::Image* buttonImage() const;

  private:
    void showAnimalRing(bool shown);
};

}  // namespace town
