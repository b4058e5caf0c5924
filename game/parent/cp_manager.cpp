/*
 * Runs the shared services behind the parent pages: the configuration download, the icon requests
 * and the opening of overlay pages. An icon goes from AppendIcon into iconQueue; update moves it
 * to workingPool and starts it, callbacks from the file cache mark it ready or failed, and update
 * then drops it from the pool. Pages follow an icon through IconWaits, which takes its listeners
 * back when cleared. The current manager is found through a slot in the engine context, set in
 * awake and reset in onDestroy.
 */
#include "game/parent/cp_manager.h"

#include <algorithm>

#include "engine/core/context.h"
#include "engine/core/object.h"
#include "engine/core/weak_call.h"
#include "engine/net/http_client.h"
#include "engine/net/query_url.h"
#include "engine/platform/app_info.h"
#include "engine/resources/object_builder.h"
#include "game/parent/cp_data.h"
#include "game/parent/cp_detail.h"
#include "game/parent/hosts.h"

namespace town::CPNS {

namespace {

struct CPManagerSlot {
    engine::Handle<CPManager> instance;
};

}  // namespace

CPManager* CPManager::Instance() {
    return engine::Context::current().single<CPManagerSlot>().instance.get();
}

CPManager* CPManager::Ensure(engine::Context& context) {
    if (CPManager* existing = context.single<CPManagerSlot>().instance.get()) return existing;
    // The slot is not written here: the new component's awake registers it, which is how the next
    // call finds it.
    engine::Object* made = engine::instantiateTemplate(context, kTemplate, nullptr);
    CPManager* manager = made ? made->getComponent<CPManager>() : nullptr;
    if (!manager) context.log().error(std::string("Parent area: ") + kTemplate + " has no CPManager");
    return manager;
}

void CPManager::visitFields(engine::FieldVisitor& v) {
    v.visit("parentVerify", parentVerify);
    v.visit("forParents", forParents);
}

void CPManager::awake() {
    context().single<CPManagerSlot>().instance = engine::Handle<CPManager>(this);
    object().keepAcrossSceneLoads();
    TikoFMK::TikoFMKUtils::Init();
}

void CPManager::start() {
    logSubscription =
        CPNSData::Get(context()).OnLogEvent.add(engine::weakCall(*this, &CPManager::OnLogEvent));
}

void CPManager::OnLogEvent(const std::string& text) {
    context().log().info("Log:" + text);
    // start subscribes this manager itself, so a count of 1 means that nobody else is listening.
    if (CPNSData::Get(context()).OnLogEvent.count() == 1) {
        context().log().error(
            "##Error##:需要监听CPNSData.OnLogEvent,并把事件记录到统计服务 (a listener should record "
            "these events in the analytics service)");
    }
}

void CPManager::onDestroy() {
    auto& slot = context().single<CPManagerSlot>();
    // The slot is reset only if it still points here, so destroying one manager cannot unregister
    // another that has taken its place.
    if (slot.instance.get() == this) slot.instance = nullptr;
    // Event ids start at 1, so 0 stands for "never subscribed", as when the object is destroyed
    // before start.
    if (logSubscription) CPNSData::Get(context()).OnLogEvent.remove(logSubscription);
}

// Returns early, with a log line, when there is no HTTP client or host. Without AppInfo the
// request still goes out, with an empty id and "ios" as the platform. Only a successful response
// reaches Parse; a failed one is logged as an error unless NoteIfUnreachable returns true for it.
engine::Coroutine CPManager::LoadData() {
    engine::Context& ctx = context();
    auto* client = ctx.findSingle<engine::HttpClient>();
    const std::string host = PromoHosts::web(ctx);
    if (!client || host.empty()) {
        ctx.log().info("Cross-promotion: no web host, nothing to load");
        co_return;
    }
    auto* info = ctx.findSingle<engine::AppInfo>();
    const bool android = info && info->platform() == engine::RuntimePlatform::Android;
    const std::string url = engine::urlWithQuery(
        host + "/cpv2/config",
        {{"id", info ? info->applicationId() : std::string()},
         {"p", android ? "android" : "ios"},
         {"r", std::to_string(ctx.random().value())}});
    auto transfer = client->getText(url);
    co_await transfer->wait();
    const engine::HttpResponse& response = transfer->response();
    if (response.ok()) CPNSData::Get(ctx).config.Parse(ctx, response.text);
    else if (!PromoHosts::NoteIfUnreachable(ctx, response)) ctx.log().error(response.error);
}

std::shared_ptr<CPManager::IconItem> CPManager::AppendIcon(const std::string& iconUrl) {
    // Items stay in this map after they finish, so an address enters the queue only once, and
    // callers with the same address share one item and its outcome.
    if (auto it = icons.find(iconUrl); it != icons.end()) return it->second;
    auto item = std::make_shared<IconItem>();
    item->id = iconUrl;
    icons.emplace(iconUrl, item);
    iconQueue.push_back(item);
    return item;
}

void CPManager::update() {
    // Finished items leave the pool only after this loop, so one call starts at most three, even
    // if some complete at once. With five queued and an empty pool, three start and two wait for a
    // later update.
    while (workingPool.size() < MAX_THREADS && !iconQueue.empty()) {
        auto item = std::move(iconQueue.front());
        iconQueue.pop_front();
        workingPool.push_back(item);
        startIcon(item);
    }
    std::erase_if(workingPool, [](const auto& item) { return item->isReady || item->failed; });
}

void CPManager::startIcon(const std::shared_ptr<IconItem>& item) {
    item->cachedFile = TikoFMK::LocalFileManager::Instance().Get(item->id);
    // The item owns the cached file and the file stores these callbacks, so a strong capture would
    // make a cycle that keeps both alive.
    std::weak_ptr<IconItem> weak = item;
    // A file that has already failed is settled here, without registering any callbacks.
    if (item->cachedFile->failed) {
        item->failed = true;
        return;
    }
    item->cachedFile->failedListeners.push_back([weak] {
        if (auto icon = weak.lock()) icon->failed = true;
    });
    item->cachedFile->GetIcon([weak](engine::SpriteRef sprite) {
        auto icon = weak.lock();
        if (!icon) return;
        // The sprite and isReady must be set before OnLoaded is raised, because the listeners read
        // the sprite from the item. A null sprite also counts as ready, so users have to test it.
        icon->sprite = std::move(sprite);
        icon->isReady = true;
        icon->OnLoaded.raise();
    });
}

void CPManager::ShowParent() {
    ForParents* page = forParents.get();
    if (!page) {
        engine::Object* made = engine::instantiateTemplate(context(), kParentsPage, &object());
        page = made ? made->getComponent<ForParents>() : nullptr;
        if (!page) {
            context().log().error(std::string("Parent area: ") + kParentsPage +
                                  " has no ForParents");
            return;
        }
        forParents = page;
    } else {
        // A page that already exists is reused and moved to the front of its siblings.
        page->object().setAsLastSibling();
    }
    page->Show();
}

void CPManager::ShowParentVerify(std::function<void(bool)> checkedCallback) {
    ParentVerify* gate = parentVerify.get();
    if (!gate) {
        context().log().error("Parent area: CPManager has no gate page");
        // checkedCallback is not called on this path.
        return;
    }
    gate->object().setAsLastSibling();
    gate->Show(std::move(checkedCallback));
}

void CPManager::ShowRecDetail() {
    engine::Object* page = cPDetail.get();
    if (!page) {
        page = engine::instantiateTemplate(context(), kRecDetail, &object());
        if (!page || !page->getComponent<CPDetail>()) {
            context().log().error(std::string("Parent area: ") + kRecDetail + " has no CPDetail");
            return;
        }
        // Stored only after the CPDetail check above, which is why the last line can use the
        // component without testing it.
        cPDetail = page->handle();
    } else {
        page->setAsLastSibling();
    }
    // The gate stays on top of the pop-up: it opens from the pop-up's tiles.
    if (ParentVerify* gate = parentVerify.get()) gate->object().setAsLastSibling();
    page->getComponent<CPDetail>()->Show();
}

// A failed item never raises OnLoaded, so its callback does not run. A null item is ignored.
void IconWaits::wait(const std::shared_ptr<CPManager::IconItem>& item,
                     std::function<void(engine::SpriteRef)> use) {
    if (!item) return;
    if (item->isReady) {
        use(item->sprite);
        return;
    }
    // The listener needs its own id to remove itself, but add returns that id only after the
    // listener has been built. The shared box is captured first and filled by the assignment.
    auto id = std::make_shared<Event<>::Id>(0);
    std::weak_ptr<CPManager::IconItem> weak = item;
    *id = item->OnLoaded.add([weak, id, use = std::move(use)] {
        auto icon = weak.lock();
        if (!icon) return;
        const auto keep = use;  // the listener goes away with remove()
        const auto sprite = icon->sprite;
        icon->OnLoaded.remove(*id);
        keep(sprite);
    });
    waits_.emplace_back(item, *id);
}

void IconWaits::clear() {
    // Ids whose listener has already run may still be listed here; removing them again matches
    // nothing and does no harm.
    for (const auto& [weak, id] : waits_) {
        if (auto item = weak.lock()) item->OnLoaded.remove(id);
    }
    waits_.clear();
}

}  // namespace town::CPNS
