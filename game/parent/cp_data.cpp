/*
 * Turns the downloaded configuration text into data the pages can show. Config::Parse reads the
 * text into a separate document, so a bad one cannot damage the current configuration, then stores
 * it, completes its addresses and lists, and raises OnReady. Reading is tolerant: a missing or
 * mistyped key gives an empty value, not a failure. The result lives in the context's single
 * CPNSData, which also carries the event for log texts.
 */
#include "game/parent/cp_data.h"

#include <nlohmann/json.hpp>

#include "engine/core/context.h"
#include "engine/platform/app_info.h"
#include "game/parent/cp_manager.h"

namespace town::CPNS {

namespace {

using nlohmann::json;

std::string stringAt(const json& object, const char* key) {
    auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

GameItem itemFrom(const json& value) {
    if (!value.is_object()) return {};
    return {stringAt(value, "icon"), stringAt(value, "link")};
}

GameItem itemAt(const json& object, const char* key) {
    auto it = object.find(key);
    return it != object.end() ? itemFrom(*it) : GameItem{};
}

std::vector<int> indicesAt(const json& object, const char* key) {
    std::vector<int> out;
    auto it = object.find(key);
    if (it == object.end() || !it->is_array()) return out;
    for (const json& entry : *it) {
        // The range is tested on the 64-bit value before narrowing: 3000000000 is above INT32_MAX
        // and is skipped, not wrapped to a negative index. A number written as 2.0 is not an
        // integer here and is skipped too.
        if (entry.is_number_integer() && entry.get<std::int64_t>() >= INT32_MIN &&
            entry.get<std::int64_t>() <= INT32_MAX)
            out.push_back(static_cast<int>(entry.get<std::int64_t>()));
    }
    return out;
}

std::vector<GameItem> itemsAt(const json& object, const char* key) {
    std::vector<GameItem> out;
    auto it = object.find(key);
    if (it == object.end() || !it->is_array()) return out;
    // An entry that is no object still takes a place, as an empty item, so the indices in
    // "reclist" and "list" keep their meaning: in [A, 5, B], index 2 is still B.
    for (const json& entry : *it) out.push_back(itemFrom(entry));
    return out;
}

std::vector<GameItem> pick(engine::Context& context, const std::vector<GameItem>& games,
                           const std::vector<int>& indices, const char* listName) {
    std::vector<GameItem> out;
    // The result follows the order of the indices and repeats duplicates: with three games, [2, 0,
    // 2, 7] gives the third, the first and the third again, and 7 is logged.
    for (int index : indices) {
        if (index < 0 || static_cast<std::size_t>(index) >= games.size()) {
            context.log().warning(std::string("Cross-promotion: \"") + listName + "\" index " +
                                  std::to_string(index) + " is not in \"games\", skipped");
            continue;
        }
        out.push_back(games[static_cast<std::size_t>(index)]);
    }
    return out;
}

}  // namespace

bool ConfigData::Read(std::string_view content, ConfigData& out, std::string& problem) {
    // The last argument turns exceptions off, so malformed text comes back as a discarded value
    // that the next line tests.
    const json document = json::parse(content.begin(), content.end(), nullptr, false);
    if (document.is_discarded() || !document.is_object()) {
        problem = document.is_discarded() ? "not JSON" : "not a JSON object";
        return false;
    }
    // Reached only for a JSON object; on failure `out` keeps its former content.
    out = {};
    out.status = stringAt(document, "status");
    out.parentBtn = stringAt(document, "parentBtn");
    out.baseUrl = stringAt(document, "baseUrl");
    out.hoticon = stringAt(document, "hoticon");
    out.rec = itemAt(document, "rec");
    out.reclist = indicesAt(document, "reclist");
    out.newGame = itemAt(document, "newGame");
    out.feature = itemAt(document, "feature");
    out.list = indicesAt(document, "list");
    out.games = itemsAt(document, "games");
    out.detailList = itemsAt(document, "detailList");
    out.startPageList = itemsAt(document, "startPageList");
    return true;
}

void ConfigData::Parse(engine::Context& context) {
    newGame.icon = baseUrl + newGame.icon;
    feature.icon = baseUrl + feature.icon;
    // An absent hot icon stays empty instead of becoming the bare base address, so the test below
    // can still tell that there is none.
    if (!hoticon.empty()) hoticon = baseUrl + hoticon;
    rec.icon = baseUrl + rec.icon;
    if (CPManager* manager = CPManager::Instance()) {
        manager->AppendIcon(rec.icon);
        if (!hoticon.empty()) manager->AppendIcon(hoticon);
    }
    // Has to precede both picks, which copy the items with their icons. It also means Parse may
    // run only once per document, as a second run would put the base address in front twice.
    for (GameItem& game : games) game.icon = baseUrl + game.icon;
    startPageList = pick(context, games, reclist, "reclist");
    detailList = pick(context, games, list, "list");
}

void Config::Parse(engine::Context& context, std::string_view content) {
    if (content.empty()) return;
    ConfigData document;
    std::string problem;
    if (!ConfigData::Read(content, document, problem)) {
        context.log().error("Cross-promotion: the configuration is " + problem + ", ignored");
        return;
    }
    if (document.status == "off") {
        context.log().info("Cross-promotion: switched off");
        // Before the first valid configuration the document is kept as read, with icons not
        // completed and isReady still false.
        if (!isReady) config = std::move(document);
        return;
    }
    config = std::move(document);
    config.Parse(context);
    // Set before the event, so a listener that asks IsReady gets true and finds the finished
    // configuration. Each later valid document raises the event again.
    isReady = true;
    OnReady.raise();
}

CPNSData& CPNSData::Get(engine::Context& context) { return context.single<CPNSData>(); }

bool CPNSData::IsZh(engine::Context& context) {
    auto* info = context.findSingle<engine::AppInfo>();
    // Without an AppInfo the answer is false.
    return info && info->systemLanguageName().find("Chinese") != std::string::npos;
}

void CPNSData::LogEvent(engine::Context& context, const std::string& text) {
    CPNSData& data = Get(context);
    if (!data.OnLogEvent.empty()) data.OnLogEvent.raise(text);
}

}  // namespace town::CPNS
