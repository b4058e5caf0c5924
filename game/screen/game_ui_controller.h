#pragma once
// GameUIController: the behaviour of the game screen's UI canvas. It wires
// the tool bar: three tabs that slide a panel up with one of its three
// pages (elements, characters, ready-made buildings), the collection-book
// button, the back button and the weather dial, and it installs the
// palette buttons on the pages.
//
// Which tab is open decides what a tap on a map cell does, so the tabs
// write it into the game state: selectjianzhu, selectanimal, selectBuy (at
// most one true) and animalCanTalk (true once a tab was closed). Those
// flags outlive the screen; on start the controller hides the characters
// tab's open state, the buildings tab's closed state and the characters
// page, then sets the flags to the tabs that show open, so a tap on a cell
// does what the tab bar shows. The element chosen on an earlier visit is
// marked on its button again; the animal and ready-made building chosen
// then are forgotten, since their buttons come back unmarked.
//
// The panel slides through UnitManager, so a new slide takes over from one
// in progress and the completion of a tab switch (raise the panel with the
// new page) still runs when the panel next arrives below.

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/handle.h"
#include "engine/ui/button.h"
#include "game/base/catalogue.h"

namespace engine {
class Object;
}

namespace town {

class GameUIController : public engine::Behaviour {
    ENGINE_COMPONENT(GameUIController)
  public:
    // Anchored positions of the panel.
    static constexpr engine::Vec2 kPanelOpen{0, 0};
    static constexpr engine::Vec2 kPanelClosed{0, -300};
    static constexpr float kSlideSeconds = 0.25f;
    static constexpr float kWeatherLockSeconds = 1;

    // Found on start (see the scene layout below the controller's object).
    engine::Handle<engine::Object> diban;  // "banzi"
    engine::ComponentRef<engine::Button> jianzhu_select;
    engine::ComponentRef<engine::Button> jianzhu_noselect;
    engine::ComponentRef<engine::Button> renwu_select;
    engine::ComponentRef<engine::Button> renwu_noselect;
    engine::ComponentRef<engine::Button> buy_select;
    engine::ComponentRef<engine::Button> buy_noselect;
    engine::ComponentRef<engine::Button> Back;
    engine::Handle<engine::Object> selectButton_jianzhu;
    engine::Handle<engine::Object> selectButton_renwu;
    engine::Handle<engine::Object> selectButton_buy;
    engine::Handle<engine::Object> tianqi;
    engine::ComponentRef<engine::Button> sun;
    engine::ComponentRef<engine::Button> nosun;
    engine::ComponentRef<engine::Button> rain;
    engine::ComponentRef<engine::Button> snow;
    bool weatherbuttoncanclick = true;

    // Back presses counted for the interstitial rhythm, kept for the process.
    static int& BackIndex();

    void start() override;
    void visitFields(engine::FieldVisitor& v) override;

  private:
    enum class Tab { jianzhu, renwu, buy };

    void findFields();
    void hideClosedStates();
    void takeTabFlagsFromLayout();
    void markRememberedElement();
    void limitTapsToOpaquePixels();
    void attachActions();
    void installPalettes();

    void openTab(Tab tab);
    void closeTab(Tab tab);
    // The tab's open-state button shows (true) or its closed-state button.
    void showTabState(Tab tab, bool open);
    bool showsOpenState(Tab tab);
    // The tab's page shows and the other two hide.
    void showPage(Tab tab);
    void setTabFlag(Tab tab, bool open);

    void turnWeather(Weather next);
    void back();
    void openBook();

    engine::ComponentRef<engine::Button>& selectButton(Tab tab);
    engine::ComponentRef<engine::Button>& noselectButton(Tab tab);
    engine::Handle<engine::Object>& page(Tab tab);
    engine::ComponentRef<engine::Button>& weatherButton(Weather weather);
};

}  // namespace town
