#pragma once
// GameUnit: the record of one map cell, added at run time to the cell's
// object in the cell grid (a tappable button showing the cell's ground
// picture). It holds the cell's address, the kind it holds and its building
// object, which stands in the cell's anchor of the anchor grid.

#include "engine/core/assets.h"
#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/handle.h"
#include "engine/ui/button.h"
#include "game/base/catalogue.h"

namespace engine {
class Image;
class Object;
}  // namespace engine

namespace town {

class GameUnit : public engine::Behaviour {
    ENGINE_COMPONENT(GameUnit)
  public:
    int x = 0;
    int y = 0;
    engine::ComponentRef<engine::Button> mybutton;
    建筑 jianzhu = 建筑::空地;
    // The ground picture as laid out in the scene, kept to restore it.
    engine::SpriteRef sprite;
    // The object instantiated for the cell's kind, or none.
    engine::Handle<engine::Object> setUnit;

    // setUnit refers to an object that still exists.
    bool getUnit() const;

    // Takes the address, empties the record, remembers the ground picture and
    // wires the cell's button: taps count only where the picture is at least
    // 5 % opaque, and a tap calls tapped().
    void SetValue(int x, int y);
    // The cell's tap: hands the cell to GameManager::ChangeJianzhu. Defined
    // in cell_editing.cpp with every later step of the tap.
    void tapped();
    // Shows the ground picture again (a road or water tile left the cell).
    void OpenMage();
    // Hides it behind the transparent grass (a road or water tile arrived).
    void CloseMage();

    void visitFields(engine::FieldVisitor& v) override;

  private:
    engine::Image* image() const;
};

}  // namespace town
