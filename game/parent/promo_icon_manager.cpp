/*
 * DoInit requests the feed and hands a good response to Parse, which fills moreApps_ and
 * loadingData, sets ready and raises OnReady. GetLoadingPromo then draws from loadingData:
 * drawKeys picks app keys for one brand, and the keys are looked up in the catalogue and put at
 * the brand's places. The draw is random and repeated on each call, while the more-apps list stays
 * as parsed. Before the first parse both lists are empty.
 */
#include "game/parent/promo_icon_manager.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>

#include "engine/core/context.h"
#include "engine/net/http_client.h"
#include "engine/net/query_url.h"
#include "engine/platform/app_info.h"
#include "game/parent/hosts.h"

namespace town::TikoFMK {

namespace {

using nlohmann::json;

std::string stringOf(const json& object, const char* key) {
    auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

std::vector<std::string> stringsOf(const json& object, const char* key) {
    std::vector<std::string> out;
    auto it = object.find(key);
    if (it == object.end() || !it->is_array()) return out;
    for (const json& entry : *it)
        if (entry.is_string()) out.push_back(entry.get<std::string>());
    return out;
}

// Entries of "slot" that are not integers are dropped and the later ones move up: [0, "x", 2]
// gives 0 and 2.
PromoBrandInfo brandOf(const json& loading, const char* key) {
    PromoBrandInfo brand;
    auto it = loading.find(key);
    if (it == loading.end() || !it->is_object()) return brand;
    if (auto slots = it->find("slot"); slots != it->end() && slots->is_array()) {
        for (const json& slot : *slots)
            if (slot.is_number_integer()) brand.slot.push_back(slot.get<int>());
    }
    brand.high = stringsOf(*it, "high");
    brand.random = stringsOf(*it, "random");
    return brand;
}

std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator)) parts.push_back(part);
    // getline yields no last part when the text ends in the separator, so it is added by hand:
    // "a#b#" gives "a", "b" and an empty part.
    if (!text.empty() && text.back() == separator) parts.emplace_back();
    return parts;
}

void removeKey(std::vector<std::string>& keys, const std::string& key) {
    std::erase(keys, key);
}

}  // namespace

PromoIconManager& PromoIconManager::Instance() {
    engine::Context& context = engine::Context::current();
    PromoIconManager& manager = context.single<PromoIconManager>();
    // DoInit and drawKeys use context_ untested, so the manager has to be reached through here
    // first.
    manager.context_ = &context;
    return manager;
}

void PromoIconManager::DoInit() {
    engine::Context& ctx = *context_;
    auto* client = ctx.findSingle<engine::HttpClient>();
    const std::string host = town::CPNS::PromoHosts::brand(ctx);
    if (!client || host.empty()) return;
    auto* info = ctx.findSingle<engine::AppInfo>();
    const std::string url = engine::urlWithQuery(
        host + "/bcp/getPlexaInfo", {{"ver", "2"},
                                     {"app_id", info ? info->applicationId() : std::string()},
                                     {"platform", "android"},
                                     {"cache", std::to_string(ctx.random().value())}});
    // The callback keeps a plain this, so the manager must outlive the request. A response that is
    // not ok leaves the present data as it is.
    client->getText(url, [this](const engine::HttpResponse& response) {
        if (response.ok()) Parse(response.text);
    });
}

bool PromoIconManager::Parse(const std::string& text) {
    // The false turns exceptions off: bad text gives a discarded value, refused before the old
    // lists are cleared.
    const json document = json::parse(text, nullptr, false);
    if (document.is_discarded() || !document.is_object()) {
        if (context_) context_->log().error("Brand feed: the document is not a JSON object");
        return false;
    }
    const std::string baseUrl = stringOf(document, "baseUrl");
    moreApps_.clear();
    if (auto apps = document.find("apps"); apps != document.end() && apps->is_array()) {
        for (const json& app : *apps) {
            if (!app.is_object()) continue;
            moreApps_.push_back({baseUrl + stringOf(app, "icon"), stringOf(app, "link"),
                                 stringOf(app, "name"), ""});
        }
    }
    loadingData = {};
    auto loading = document.find("loading");
    if (loading != document.end() && loading->is_object()) {
        loadingData.base_url = stringOf(*loading, "base_url");
        loadingData.tq = brandOf(*loading, "tq");
        loadingData.zq = brandOf(*loading, "zq");
        const std::string ownId = [this] {
            auto* info = context_ ? context_->findSingle<engine::AppInfo>() : nullptr;
            return info ? info->applicationId() : std::string();
        }();
        std::optional<std::string> ownKey;
        // With base_url "img/", the entry "k7#x#com.demo.app#Demo" is stored under "k7" with the
        // icon "img/k7.png", the name "Demo" and the package "com.demo.app". A repeated key
        // replaces the earlier entry.
        for (const std::string& entry : stringsOf(*loading, "info")) {
            const auto fields = split(entry, '#');
            if (fields.size() < 4) continue;  // no package or no name: nothing to show
            loadingData.catalogue[fields[0]] = {loadingData.base_url + fields[0] + ".png",
                                                "market:details?id=" + fields[2], fields[3],
                                                fields[2]};
            if (fields[2] == ownId) ownKey = fields[0];
        }
        // The own app leaves the draw lists but stays in the catalogue.
        if (ownKey) {
            for (PromoBrandInfo* brand : {&loadingData.tq, &loadingData.zq}) {
                removeKey(brand->high, *ownKey);
                removeKey(brand->random, *ownKey);
            }
        }
    }
    // Set before the event, so listeners that ask Ready() get true and find the new data.
    ready = true;
    OnReady.raise();
    if (context_) context_->log().info("成功获取到数据");
    return true;
}

// One preferred key comes first, then shuffled others until the slots are filled. With 3 slots,
// high a, b and random c, d, a pick of b leaves c, d, a to shuffle, and the result may be b, d, a.
std::vector<std::string> PromoIconManager::drawKeys(const PromoBrandInfo& brand) {
    engine::Random& random = context_->random();
    std::vector<std::string> result;
    std::vector<std::string> pool = brand.random;
    if (!brand.high.empty()) {
        const std::string picked =
            brand.high[static_cast<std::size_t>(random.wholeNumber(0, static_cast<int>(brand.high.size()) - 1))];
        result.push_back(picked);
        pool.insert(pool.end(), brand.high.begin(), brand.high.end());
        if (auto it = std::find(pool.begin(), pool.end(), picked); it != pool.end()) pool.erase(it);
    }
    for (std::size_t i = pool.size(); i > 1; --i)
        std::swap(pool[i - 1], pool[static_cast<std::size_t>(random.wholeNumber(0, static_cast<int>(i) - 1))]);
    for (const std::string& key : pool) {
        if (result.size() >= brand.slot.size()) break;
        result.push_back(key);
    }
    return result;
}

std::vector<PromoItemData> PromoIconManager::GetLoadingPromo() {
    // Both brands share one numbering: tq at 0 and 2 and zq at 1 make three places, returned in
    // the order tq, zq, tq. If both name a place, zq is placed later and takes it.
    const std::size_t places = loadingData.tq.slot.size() + loadingData.zq.slot.size();
    std::vector<std::optional<PromoItemData>> selection(places);
    for (const PromoBrandInfo* brand : {&loadingData.tq, &loadingData.zq}) {
        const auto keys = drawKeys(*brand);
        // The second bound is needed because drawKeys returns its preferred pick even for a brand
        // without slots.
        for (std::size_t i = 0; i < keys.size() && i < brand->slot.size(); ++i) {
            const int place = brand->slot[i];
            auto app = loadingData.catalogue.find(keys[i]);
            if (place < 0 || static_cast<std::size_t>(place) >= places ||
                app == loadingData.catalogue.end())
                continue;
            selection[static_cast<std::size_t>(place)] = app->second;
        }
    }
    std::vector<PromoItemData> out;
    for (auto& place : selection)
        if (place) out.push_back(std::move(*place));
    return out;
}

void PromoIconManager::LogEvent(const std::string& eventName) {
    if (AnalyticsListener) AnalyticsListener(eventName);
    else if (context_) context_->log().error("Error! 需要监听 PromoIconManager.Instance.AnalyticsListener");
}

}  // namespace town::TikoFMK
