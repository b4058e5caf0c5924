#pragma once
// DeletionUndoCard: the "undo" card of the map list. While a deleted map can
// still be brought back (map_deletion.h) the card shows; a tap on it brings
// the map back and builds the list again. The behaviour stays on an active
// holder and shows and hides `card`, the button.

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/handle.h"

namespace engine {
class Object;
}

namespace town {

class DeletionUndoCard : public engine::Behaviour {
    ENGINE_COMPONENT(DeletionUndoCard)
  public:
    static constexpr const char* kSound = "按钮音效/弹出";

    engine::Handle<engine::Object> card;

    void visitFields(engine::FieldVisitor& v) override;
    void awake() override;
    void update() override;

    void Restore();

  private:
    void show();
};

}  // namespace town
