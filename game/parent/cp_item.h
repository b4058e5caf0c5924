#pragma once
// CPItem: one app tile of the start page's row or of the pop-up's list.
// A start-page tile asks for its icon at once; a pop-up tile waits while it
// lies far to the right of its scrolled list (its x plus its parent's x
// beyond 1500) and asks when it comes near. A click reports the tile's
// position and opens its store link behind the parental gate.

#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/coroutine.h"
#include "engine/core/fields.h"
#include "engine/ui/image.h"
#include "game/parent/cp_manager.h"

namespace town::CPNS {

class CPItem : public engine::Behaviour {
    ENGINE_COMPONENT(CPItem)
  public:
    static constexpr float kNearX = 1500;
    static constexpr int kLastReportedDetailPosition = 7;

    std::string link;
    std::string iconUrl;
    engine::ComponentRef<engine::Image> icon;
    bool isStartPageItem = false;
    bool handled = false;
    bool started = false;
    std::shared_ptr<CPManager::IconItem> iconItem;

    void visitFields(engine::FieldVisitor& v) override;
    void start() override;

    void SetInfo(const std::string& link, const std::string& iconUrl, bool isStart);
    void Click();

  private:
    engine::Coroutine loadWhenNear();
    void requestIcon();
    IconWaits waits_;
};

}  // namespace town::CPNS
