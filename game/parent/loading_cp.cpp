/*
 * Downloads the list of promoted apps and shows it on the loading screen. DoInit starts the
 * request, Parse turns the answer into shared data items, and each item asks the promotion manager
 * for its icon as it is built. Screens and icons may become ready in either order, so both the
 * screen and its item views first look for a finished result and subscribe only when there is
 * none. Subscriptions are dropped once served or when their owner goes away.
 */
#include "game/parent/loading_cp.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/context.h"
#include "engine/core/object.h"
#include "engine/core/weak_call.h"
#include "engine/net/http_client.h"
#include "engine/net/query_url.h"
#include "engine/platform/app_info.h"
#include "game/parent/hosts.h"
#include "game/parent/links.h"

namespace town::Vorn::CPNS {

namespace {

// One slot per context, filled by the manager's own awake, through which Instance finds the
// existing manager.
struct ManagerSlot {
    engine::Handle<LoadingCpManager> manager;
};

}  // namespace

// ---- LoadingCPDataItem ----

LoadingCPDataItem::LoadingCPDataItem(std::string link_, const std::string& iconUrl)
    : link(std::move(link_)) {
    CPManager* manager = CPManager::Ensure(engine::Context::current());
    if (!manager) return;
    iconItem = manager->AppendIcon(iconUrl);
    // An icon that is already loaded is taken at once. No view can be subscribed during
    // construction, so SetData checks the stored icon instead of relying on the event.
    if (iconItem->IsReady()) {
        iconArrived(iconItem->sprite);
        return;
    }
    subscription_ = iconItem->OnLoaded.add([this] {
        if (iconItem) iconArrived(iconItem->sprite);
    });
}

// The subscription captures a bare this, so it must be removed before the item dies.
LoadingCPDataItem::~LoadingCPDataItem() {
    if (iconItem && subscription_) iconItem->OnLoaded.remove(subscription_);
}

// The sprite is passed by value because the icon item is released here before the sprite is
// stored. The icon is set before the event is raised, so a listener that looks at the item sees
// it.
void LoadingCPDataItem::iconArrived(engine::SpriteRef sprite) {
    if (iconItem && subscription_) iconItem->OnLoaded.remove(subscription_);
    subscription_ = 0;
    iconItem.reset();
    icon = std::move(sprite);
    OnIconReady.raise(*this, icon);
}

// ---- LoadingCpManager ----

LoadingCpManager& LoadingCpManager::Instance(engine::Context& context) {
    ManagerSlot& slot = context.single<ManagerSlot>();
    if (LoadingCpManager* existing = slot.manager.get()) return *existing;
    engine::Object& object = engine::Object::createRoot(context, kObjectName);
    return object.addComponent<LoadingCpManager>();
}

void LoadingCpManager::awake() {
    context().single<ManagerSlot>().manager = engine::Handle<LoadingCpManager>(this);
    object().keepAcrossSceneLoads();
}

void LoadingCpManager::DoInit(engine::Context& context) {
    LoadingCpManager& manager = Instance(context);
    manager.startCoroutine(manager.load());
}

engine::Coroutine LoadingCpManager::load() {
    engine::Context& ctx = context();
    auto* client = ctx.findSingle<engine::HttpClient>();
    const std::string host = town::CPNS::PromoHosts::web(ctx);
    if (!client || host.empty()) {
        ctx.log().info("Loading promotion: no web host, nothing to load");
        co_return;
    }
    auto* info = ctx.findSingle<engine::AppInfo>();
    // Anything that is not Android is reported as "ios", including a run without app information.
    const bool android = info && info->platform() == engine::RuntimePlatform::Android;
    auto transfer = client->getText(engine::urlWithQuery(
        host + "/loadingcp/config", {{"id", info ? info->applicationId() : std::string()},
                                     {"p", android ? "android" : "ios"},
                                     {"_cache", std::to_string(ctx.random().value())}}));
    co_await transfer->wait();
    const engine::HttpResponse& response = transfer->response();
    if (response.transportError) {
        if (!town::CPNS::PromoHosts::NoteIfUnreachable(ctx, response)) ctx.log().error(response.error);
        co_return;
    }
    // An HTTP error status still goes on to parsing, as the answer's text.
    Parse(response.text);
}

void LoadingCpManager::Parse(const std::string& text) {
    // The old list goes first, so an empty or unusable text leaves no stale apps behind.
    list.clear();
    if (text.empty()) return;
    const auto document = nlohmann::json::parse(text, nullptr, false);
    if (document.is_discarded() || !document.is_object()) {
        context().log().error("Loading promotion: the document is not a JSON object");
        return;
    }
    auto stringOf = [](const nlohmann::json& object, const char* key) {
        auto it = object.find(key);
        return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    const std::string baseUrl = stringOf(document, "baseUrl");
    auto games = document.find("games");
    if (games != document.end() && games->is_array()) {
        for (const auto& game : *games) {
            // Skipped entries leave no gap: if the second of three is not an object, the list
            // holds two items and the third entry becomes its second.
            if (!game.is_object()) continue;
            list.push_back(std::make_shared<LoadingCPDataItem>(stringOf(game, "link"),
                                                               baseUrl + stringOf(game, "icon")));
        }
    }
    // Set before the event, so a listener that asks Ready gets true. An object without a "games"
    // array also gets here and counts as ready with no apps.
    ready = true;
    OnReady.raise();
}

// ---- LoadingCpItemView ----

void LoadingCpItemView::visitFields(engine::FieldVisitor& v) {
    v.visit("icon", icon);
    v.visit("btn", btn);
    v.visit("link", link);
}

void LoadingCpItemView::start() {
    if (engine::Button* button = btn.get()) {
        button->onClick.addListener(engine::weakCall(*this, [](LoadingCpItemView& view) {
            if (!view.link.empty()) town::CPNS::OpenBehindGate(view.context(), view.link);
        }));
    }
}

void LoadingCpItemView::leaveSource() {
    if (dataSource && subscription_) dataSource->OnIconReady.remove(subscription_);
    subscription_ = 0;
}

void LoadingCpItemView::onDestroy() { leaveSource(); }

void LoadingCpItemView::SetData(std::shared_ptr<LoadingCPDataItem> item) {
    // Must run while the old source is still held, since the subscription id belongs to that
    // source's event.
    leaveSource();
    dataSource = std::move(item);
    if (!dataSource) return;
    link = dataSource->link;
    // With the icon already there no event will follow, so it is shown directly; otherwise the
    // view waits for it.
    if (dataSource->icon) {
        if (engine::Image* image = icon.get()) image->sprite = dataSource->icon;
        return;
    }
    subscription_ = dataSource->OnIconReady.add(engine::weakCall(
        *this, [](LoadingCpItemView& view, LoadingCPDataItem&, engine::SpriteRef sprite) {
            // One icon is all the view needs, so it unsubscribes on the first.
            view.leaveSource();
            if (engine::Image* image = view.icon.get()) image->sprite = sprite;
        }));
}

// ---- LoadingCP ----

void LoadingCP::visitFields(engine::FieldVisitor& v) {
    v.visit("items", items);
    v.visit("dots", dots);
}

// The index is checked because the cycle counts to kShown even when fewer dots are set. Alpha is
// capped at 1 for frames that overshoot.
void LoadingCP::setDotAlpha(std::size_t index, float alpha) {
    if (index >= dots.size()) return;
    engine::Object* dot = dots[index].get();
    if (auto* image = dot ? dot->getComponent<engine::Image>() : nullptr)
        image->color = {1, 1, 1, std::min(alpha, 1.0f)};
}

void LoadingCP::start() {
    for (std::size_t i = 0; i < dots.size(); ++i) setDotAlpha(i, 0);
    LoadingCpManager& manager = LoadingCpManager::Instance(context());
    if (manager.Ready()) {
        fill();
        return;
    }
    subscription_ = manager.OnReady.add(engine::weakCall(*this, &LoadingCP::fill));
}

void LoadingCP::onDestroy() {
    if (subscription_) LoadingCpManager::Instance(context()).OnReady.remove(subscription_);
    subscription_ = 0;
}

// Runs directly from start or from the manager's event; in the second case the subscription has
// done its work and is removed.
void LoadingCP::fill() {
    LoadingCpManager& manager = LoadingCpManager::Instance(context());
    if (subscription_) manager.OnReady.remove(subscription_);
    subscription_ = 0;
    // The smallest of the three limits wins: three views and two apps fill two views, three views
    // and five apps fill three.
    const std::size_t count = std::min({items.size(), manager.list.size(), std::size_t(kShown)});
    for (std::size_t k = 0; k < count; ++k) {
        engine::Object* item = items[k].get();
        if (auto* view = item ? item->getComponent<LoadingCpItemView>() : nullptr)
            view->SetData(manager.list[k]);
    }
}

void LoadingCP::update() {
    time += static_cast<float>(context().clock().deltaTime());
    // Doubling the time makes a dot opaque after half a second: at 0.25 s alpha is 0.5, at 0.5 s
    // it is 1. After the third dot, about 1.5 s in, every dot is cleared and the cycle restarts.
    setDotAlpha(static_cast<std::size_t>(dotInx), 2 * time);
    if (time >= kDotSeconds) {
        time = 0;
        ++dotInx;
        if (dotInx >= kShown) {
            dotInx = 0;
            for (std::size_t i = 0; i < dots.size(); ++i) setDotAlpha(i, 0);
        }
    }
}

}  // namespace town::Vorn::CPNS
