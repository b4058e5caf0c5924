#pragma once
// UndoButton: the big undo button of the game screen, and undo's keys on a
// keyboard. A tap on it, or Ctrl+Z, takes back the open map's latest edit;
// Ctrl+Shift+Z or Ctrl+Y puts back the edit undone last (edit_history.h).
// The button is greyed and takes no taps while there is nothing to undo.

#include "engine/core/component.h"

namespace engine {
class Button;
}

namespace town {

class UndoButton : public engine::Behaviour {
    ENGINE_COMPONENT(UndoButton)
  public:
    static constexpr const char* kUndoSound = "按钮音效/收起";
    static constexpr const char* kRedoSound = "按钮音效/弹出";

    void awake() override;
    // The keys, then whether the button takes taps.
    void update() override;

    void Undo();
    void Redo();

  private:
    engine::Button* button() const;
};

}  // namespace town
