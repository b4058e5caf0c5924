#pragma once
// BuyUnit: a palette button of the ready-made page. Its object is named
// after the kind it places ("高楼大厦") and its first child is its selection
// frame, shown while it is the chosen palette button.

#include "game/map/jianzhu_unit.h"

namespace town {

class BuyUnit : public JianzhuUnit {
    ENGINE_COMPONENT(BuyUnit)
  public:
    void SetBuyUnit() override;
    void OpenSelect() override;
    void CloseSelect() override;

  protected:
    void onTap() override;

  private:
    void showFrame(bool shown);
};

}  // namespace town
