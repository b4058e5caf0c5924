#pragma once
// CPDetail: the recommendation pop-up ("cp/recdetail"). It slides its panel
// in from below and shows the close button once the slide ends; it holds a
// new-game tile, a featured tile and the list of apps ("list"), built once
// from the configuration of its first showing. Tiles open store links
// behind the parental gate. Its panel is fitted to the screen's aspect each
// time the page is shown: 0.05 to 0.95 of the height at 16:9 and wider,
// 0.1 to 0.9 at 4:3, in between linearly.

#include <memory>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/ui/button.h"
#include "game/parent/cp_manager.h"

namespace town::CPNS {

class CPDetail : public engine::Behaviour {
    ENGINE_COMPONENT(CPDetail)
  public:
    static constexpr float kSlideSeconds = 0.5f;
    static constexpr float kRestingY = 19;

    engine::ComponentRef<engine::Button> btnClose;
    engine::ComponentRef<engine::Button> newGameItem;
    engine::ComponentRef<engine::Button> featuredGameItem;
    engine::Handle<engine::Object> itemTpl;
    engine::Handle<engine::Object> listContainer;
    engine::Handle<engine::Object> content;
    std::shared_ptr<CPManager::IconItem> newIconItem;
    std::shared_ptr<CPManager::IconItem> featureIconItem;

    void visitFields(engine::FieldVisitor& v) override;
    void start() override;
    void onEnable() override;

    void Show();
    // The vertical anchors of the panel for a screen aspect (width / height).
    static std::pair<float, float> verticalAnchors(float aspect);

  private:
    void fitToScreen();
    IconWaits waits_;
};

}  // namespace town::CPNS
