#pragma once
// The loading-screen promotion (namespace Vorn::CPNS): LoadingCpManager
// downloads "/loadingcp/config" when asked (DoInit) and keeps the list of
// apps; LoadingCP shows the first three with three waiting dots that fade
// in one after another; each LoadingCpItemView shows an app's icon and
// opens its store page behind the parental gate.
//
// Decided here: with fewer than three apps the view fills the item views it
// has data for and leaves the others as they are; a document that is not a
// JSON object leaves the manager not ready with an empty list.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/coroutine.h"
#include "engine/core/fields.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/parent/cp_manager.h"
#include "game/parent/event.h"

namespace engine {
class Context;
}

namespace town::Vorn::CPNS {

using town::CPNS::CPManager;

class LoadingCPDataItem {
  public:
    std::string link;
    engine::SpriteRef icon;
    std::shared_ptr<CPManager::IconItem> iconItem;
    Event<LoadingCPDataItem&, engine::SpriteRef> OnIconReady;

    // Asks for the icon at once through the promotion manager.
    LoadingCPDataItem(std::string link, const std::string& iconUrl);
    ~LoadingCPDataItem();
    LoadingCPDataItem(const LoadingCPDataItem&) = delete;
    LoadingCPDataItem& operator=(const LoadingCPDataItem&) = delete;

  private:
    void iconArrived(engine::SpriteRef sprite);
    Event<>::Id subscription_ = 0;
};

class LoadingCpManager : public engine::Behaviour {
    ENGINE_COMPONENT(LoadingCpManager)
  public:
    static constexpr const char* kObjectName = "LoadingCPManager";

    bool ready = false;
    Event<> OnReady;
    std::vector<std::shared_ptr<LoadingCPDataItem>> list;

    // The manager, made on first use on a hidden object kept across scene loads.
    static LoadingCpManager& Instance(engine::Context& context);
    static void DoInit(engine::Context& context);
    bool Ready() const { return ready; }

    void awake() override;
    // Reads a document's text (public for the tests of the parsing).
    void Parse(const std::string& text);

  private:
    engine::Coroutine load();
};

class LoadingCpItemView : public engine::Behaviour {
    ENGINE_COMPONENT(LoadingCpItemView)
  public:
    engine::ComponentRef<engine::Image> icon;
    engine::ComponentRef<engine::Button> btn;
    std::string link;
    std::shared_ptr<LoadingCPDataItem> dataSource;

    void visitFields(engine::FieldVisitor& v) override;
    void start() override;
    void onDestroy() override;
    void SetData(std::shared_ptr<LoadingCPDataItem> item);

  private:
    void leaveSource();
    Event<LoadingCPDataItem&, engine::SpriteRef>::Id subscription_ = 0;
};

class LoadingCP : public engine::Behaviour {
    ENGINE_COMPONENT(LoadingCP)
  public:
    static constexpr int kShown = 3;
    static constexpr float kDotSeconds = 0.5f;

    std::vector<engine::Handle<engine::Object>> items;
    std::vector<engine::Handle<engine::Object>> dots;
    int dotInx = 0;
    float time = 0;

    void visitFields(engine::FieldVisitor& v) override;
    void start() override;
    void update() override;
    void onDestroy() override;

  private:
    void fill();
    void setDotAlpha(std::size_t index, float alpha);
    Event<>::Id subscription_ = 0;
};

}  // namespace town::Vorn::CPNS
