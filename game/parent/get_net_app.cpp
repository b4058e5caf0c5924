/*
 * Fills a row of app buttons from a JSON document fetched over HTTP. On a phone, start settles the
 * button list and launches the load coroutine, which pairs buttons with the document's entries by
 * position, gives each pair its link and requests the icons. Pictures arrive later through
 * callbacks that hold handles, because a button may be gone by then. A missing client, host or
 * usable document ends the load before a button is touched.
 */
#include "game/parent/get_net_app.h"

#include <nlohmann/json.hpp>

#include "engine/core/context.h"
#include "engine/core/object.h"
#include "engine/core/weak_call.h"
#include "engine/net/http_client.h"
#include "engine/net/query_url.h"
#include "engine/platform/app_info.h"
#include "engine/ui/button.h"
#include "engine/ui/raw_image.h"
#include "game/parent/hosts.h"
#include "game/parent/links.h"

namespace town::CPNS {

namespace {

engine::RawImage* rawImageOf(engine::Object* object) {
    return object ? object->getComponent<engine::RawImage>() : nullptr;
}

// A missing key and a value of another type both give an empty string, so an entry such as
// {"link": 5} yields no link instead of throwing.
std::string stringOf(const nlohmann::json& object, const char* key) {
    auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

void NetApp::SetClick(const std::string& url) {
    auto* button = object().getComponent<engine::Button>();
    if (!button) return;
    button->onClick.addListener(
        engine::weakCall(*this, [url](NetApp& app) { OpenBehindGate(app.context(), url, false); }));
}

void NetApp::SetTexture(std::shared_ptr<engine::Bitmap> texture) {
    engine::Object* first = object().childCount() > 0 ? object().child(0) : nullptr;
    if (auto* raw = rawImageOf(first)) raw->texture = std::move(texture);
}

// The extra picture belongs one level deeper than the icon: on the first child of the first child.
// If either level is missing, the picture is dropped.
void NetApp::SetMoreApp(std::shared_ptr<engine::Bitmap> texture) {
    engine::Object* first = object().childCount() > 0 ? object().child(0) : nullptr;
    engine::Object* inner = first && first->childCount() > 0 ? first->child(0) : nullptr;
    if (auto* raw = rawImageOf(inner)) raw->texture = std::move(texture);
}

void GetNetApp::visitFields(engine::FieldVisitor& v) {
    v.visit("apps", apps);
    v.visit("ipadapps", ipadapps);
}

// An object without a NetApp leaves a null in its place instead of being skipped. That keeps
// positions aligned with the document: if the second of three objects has none, the third still
// gets the third entry.
std::vector<NetApp*> GetNetApp::buttons() const {
    std::vector<NetApp*> out;
    for (const auto& handle : apps) {
        engine::Object* object = handle.get();
        out.push_back(object ? object->getComponent<NetApp>() : nullptr);
    }
    return out;
}

void GetNetApp::start() {
    auto* info = context().findSingle<engine::AppInfo>();
    if (!info) return;
    const engine::RuntimePlatform platform = info->platform();
    // The extra buttons must join the list before load starts, since load reads the list to find
    // its targets. A width of exactly 1400 already counts as large.
    if (platform == engine::RuntimePlatform::IPhonePlayer && info->screenWidth() >= kLargeIosWidth)
        apps.insert(apps.end(), ipadapps.begin(), ipadapps.end());
    if (platform == engine::RuntimePlatform::Android) startCoroutine(load("android"));
    else if (platform == engine::RuntimePlatform::IPhonePlayer) startCoroutine(load("ios"));
}

// The platform is taken by value so that the coroutine owns it across the wait; it is read again
// at the end.
engine::Coroutine GetNetApp::load(std::string platform) {
    engine::Context& ctx = context();
    auto* client = ctx.findSingle<engine::HttpClient>();
    const std::string host = PromoHosts::web(ctx);
    if (!client || host.empty()) co_return;
    auto* info = ctx.findSingle<engine::AppInfo>();
    auto transfer = client->getText(engine::urlWithQuery(
        host + "/appinfo/getPlexaInfo/",
        {{"app_id", info ? info->applicationId() : std::string()},
         {"platform", platform},
         {"r", std::to_string(ctx.random().wholeNumber(0, 999))}}));
    co_await transfer->wait();
    if (!transfer->response().ok()) {
        if (!PromoHosts::NoteIfUnreachable(ctx, transfer->response()))
            ctx.log().warning("More games: " + transfer->response().error);
        co_return;
    }
    // With exceptions turned off, bad JSON comes back as a discarded value, which the next test
    // catches.
    const auto document = nlohmann::json::parse(transfer->response().text, nullptr, false);
    if (document.is_discarded() || !document.is_object()) {
        ctx.log().warning("More games: the document is not a JSON object");
        co_return;
    }
    const std::string baseUrl = stringOf(document, "baseUrl");
    const auto entries = document.find("apps");
    const std::size_t count =
        entries != document.end() && entries->is_array() ? entries->size() : 0;
    const auto targets = buttons();
    // Both lengths bound the loop: with six buttons and four entries, the last two buttons are not
    // visited. A count of 0 also keeps the end iterator from being dereferenced.
    for (std::size_t i = 0; i < targets.size() && i < count; ++i) {
        const auto& entry = (*entries)[i];
        if (!targets[i] || !entry.is_object()) continue;
        targets[i]->SetClick(stringOf(entry, "link"));
        // The raw pointers serve only until this function ends; the picture callback needs a
        // handle to notice a destroyed button.
        engine::Handle<NetApp> target(targets[i]);
        client->getPicture(baseUrl + stringOf(entry, "icon"), [target](const engine::HttpResponse& r) {
            NetApp* app = target.get();
            if (app && r.ok()) app->SetTexture(r.picture);
        });
    }
    if (platform == "android") {
        std::vector<engine::Handle<NetApp>> all;
        for (NetApp* app : targets) all.emplace_back(app);
        client->getPicture(baseUrl + stringOf(document, "more"), [all](const engine::HttpResponse& r) {
            if (!r.ok()) return;
            for (const auto& handle : all)
                if (NetApp* app = handle.get()) app->SetMoreApp(r.picture);
        });
    }
}

}  // namespace town::CPNS
