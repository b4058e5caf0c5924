#pragma once
// StartGame: the start screen's behaviour. It shows the game's logo in the
// player's language, pulses the play button, plays the title music, and on
// the first visit of the process creates the long-lived sound player and
// fills the game state (the recipe table, an empty saved-map list).
//
// Play leads to the map list when maps exist; otherwise it creates the
// first map, map_1 in slot 1, and opens the game scene on it directly. The
// first press ever also records that the game has been opened. Every visit
// also asks the parent area for the cross-promotion configuration.

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/ui/button.h"

namespace engine {
class Object;
}

namespace town {

class StartGame : public engine::Behaviour {
    ENGINE_COMPONENT(StartGame)
  public:
    static constexpr float kPulseScale = 1.25f;
    static constexpr float kPulseSeconds = 0.5f;

    engine::Handle<engine::Object> logo_en;
    engine::Handle<engine::Object> logo_cn;
    // The play button: the field "start" (in C++ that name is the start hook's).
    engine::ComponentRef<engine::Button> startButton;

    void visitFields(engine::FieldVisitor& v) override;
    void start() override;

    // The play button's action.
    void Play();

  private:
    void showLogo();
    void pulsePlayButton();
};

}  // namespace town
