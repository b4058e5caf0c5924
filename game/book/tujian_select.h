#pragma once
// The collection book's page tabs. TuJianSelect sits on "select" and gives
// every tab a TuJianSelectButton; on start it selects the page stored in
// "LastGameSelect" ("建筑" when none is). Selecting a tab swaps the two tab
// pictures ("TuJian/Select/<tab>" for the selected one, "TuJian/NoSelect/<tab>"
// for the one before), stores the page, plays the element's own sound
// ("按钮音效/<tab>元素"), opens the page and lets the highlight follow.

#include "engine/core/component.h"
#include "engine/core/fields.h"

namespace town {

class TuJianSelectButton;

class TuJianSelect : public engine::Behaviour {
    ENGINE_COMPONENT(TuJianSelect)
  public:
    engine::ComponentRef<TuJianSelectButton> Lastselect;

    // The tab becomes the selected one; the one before gets its plain picture.
    void CloseSelect(TuJianSelectButton& selectbutton);

    void start() override;
    void visitFields(engine::FieldVisitor& v) override { v.visit("Lastselect", Lastselect); }
};

class TuJianSelectButton : public engine::Behaviour {
    ENGINE_COMPONENT(TuJianSelectButton)
  public:
    // Selects this tab and opens its page.
    void SelectThis();
    // Shows this tab as not selected.
    void CloseSelect();

    void start() override;
};

}  // namespace town
