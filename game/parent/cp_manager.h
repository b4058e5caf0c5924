#pragma once
// CPManager: the parent area's manager. One lives per process (created from
// the template "cp/CPManager" the first time the start screen asks for it,
// kept across scene loads); its object is an overlay canvas above the
// screens, so the pages it opens (the gate, the parents' page, the
// recommendation pop-up) cover them.
//
// It downloads the cross-promotion configuration (LoadData), runs the icon
// queue (one request per icon address for the whole process; at most three
// started and not yet finished, the rest wait in arrival order), and opens
// the gate, the parents' page and the pop-up.
//
// An icon request whose download fails gives up its place in the queue (it
// reads as finished, without a picture) so later icons still start; see
// local_file_manager.h for what the cache does with it.

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/coroutine.h"
#include "engine/core/fields.h"
#include "engine/core/handle.h"
#include "game/parent/event.h"
#include "game/parent/for_parents.h"
#include "game/parent/local_file_manager.h"
#include "game/parent/parent_verify.h"

namespace engine {
class Context;
}

namespace town::CPNS {

class CPDetail;

class CPManager : public engine::Behaviour {
    ENGINE_COMPONENT(CPManager)
  public:
    static constexpr const char* kTemplate = "cp/CPManager";
    static constexpr const char* kParentsPage = "cp/forParents";
    static constexpr const char* kRecDetail = "cp/recdetail";
    static constexpr std::size_t MAX_THREADS = 3;

    struct IconItem {
        std::string id;
        Event<> OnLoaded;
        bool isReady = false;
        bool failed = false;  // the download failed: finished, without a picture
        engine::SpriteRef sprite;
        std::shared_ptr<TikoFMK::LocalFileManager::CachedFile> cachedFile;

        bool IsReady() const { return isReady; }
        bool Check() const { return isReady; }
    };

    engine::ComponentRef<ParentVerify> parentVerify;
    engine::ComponentRef<ForParents> forParents;
    engine::Handle<engine::Object> cPDetail;

    // The manager of this process, or nullptr before one was created.
    static CPManager* Instance();
    // The manager, created from its template when there is none yet
    // (nullptr, with a log line, when the template is missing).
    static CPManager* Ensure(engine::Context& context);

    void visitFields(engine::FieldVisitor& v) override;
    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

    engine::Coroutine LoadData();
    std::shared_ptr<IconItem> AppendIcon(const std::string& iconUrl);

    void ShowParent();
    void ShowParentVerify(std::function<void(bool)> checkedCallback);
    void ShowRecDetail();

    std::size_t queuedIcons() const { return iconQueue.size(); }
    std::size_t workingIcons() const { return workingPool.size(); }

  private:
    void startIcon(const std::shared_ptr<IconItem>& item);
    void OnLogEvent(const std::string& text);

    std::deque<std::shared_ptr<IconItem>> iconQueue;
    std::unordered_map<std::string, std::shared_ptr<IconItem>> icons;
    std::vector<std::shared_ptr<IconItem>> workingPool;
    Event<const std::string&>::Id logSubscription = 0;
};

// Runs a callback once an icon request is ready: at once when it already
// is, otherwise on its OnLoaded. Forgets every wait when destroyed, so a
// page that goes away is not called back.
class IconWaits {
  public:
    IconWaits() = default;
    IconWaits(const IconWaits&) = delete;
    IconWaits& operator=(const IconWaits&) = delete;
    ~IconWaits() { clear(); }

    void wait(const std::shared_ptr<CPManager::IconItem>& item,
              std::function<void(engine::SpriteRef)> use);
    void clear();

  private:
    std::vector<std::pair<std::weak_ptr<CPManager::IconItem>, Event<>::Id>> waits_;
};

}  // namespace town::CPNS
