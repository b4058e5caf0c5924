#pragma once
// CPStartPage: the cross-promotion corner of the start screen. Its two
// buttons stay hidden until the configuration is ready and their pictures
// have arrived; then the pop-up opens by itself and the row of recommended
// apps ("reclist") is filled from the tile template. The hot button opens
// the pop-up; the featured button opens the "rec" app's store page behind
// the parental gate.

#include <memory>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/ui/button.h"
#include "game/parent/cp_manager.h"
#include "game/parent/event.h"

namespace town::CPNS {

class CPStartPage : public engine::Behaviour {
    ENGINE_COMPONENT(CPStartPage)
  public:
    engine::ComponentRef<engine::Button> btnHot;
    engine::ComponentRef<engine::Button> btnFeatured;
    engine::Handle<engine::Object> itemTpl;
    engine::Handle<engine::Object> itemContainer;
    std::shared_ptr<CPManager::IconItem> hotIconItem;
    std::shared_ptr<CPManager::IconItem> featureIconItem;

    void visitFields(engine::FieldVisitor& v) override;
    void start() override;
    void onDestroy() override;

  private:
    void onConfigReady();
    Event<>::Id readySubscription_ = 0;
    IconWaits waits_;
};

}  // namespace town::CPNS
