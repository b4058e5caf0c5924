/*
 * Fills the context's single BuildSettings from a JSON file. load() finds and parses the file, and
 * parse() reads each value through text(), so a bad value costs only itself. Each path through
 * load() replaces the whole settings object, so nothing from an earlier load remains.
 */
#include "game/host/build_settings.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/context.h"
#include "engine/resources/resources.h"

namespace town {

namespace {

std::string text(const nlohmann::json& document, const char* pointer, engine::Log& log) {
    const nlohmann::json::json_pointer at(pointer);
    // Both checks come before the read because at() throws on a missing path and get() throws on a
    // value that isn't text. A number at the path gives a warning and an empty string.
    if (!document.contains(at) || !document.at(at).is_string()) {
        log.warning(std::string("Build settings: no text at ") + pointer + ", left empty");
        return {};
    }
    return document.at(at).get<std::string>();
}

AdUnits units(const nlohmann::json& document, const std::string& platform, engine::Log& log) {
    auto unit = [&](const char* name) {
        // Platform "android" and name "banner" give the pointer /ads/android/banner.
        return text(document, ("/ads/" + platform + "/" + name).c_str(), log);
    };
    // The order must match the field order of AdUnits, as the values are assigned by position.
    return AdUnits{unit("banner"), unit("interstitial"), unit("video"), unit("splash"),
                   unit("open")};
}

}  // namespace

BuildSettings& BuildSettings::of(engine::Context& context) {
    return context.single<BuildSettings>();
}

BuildSettings BuildSettings::parse(const nlohmann::json& document, engine::Log& log) {
    BuildSettings settings;
    settings.android = units(document, "android", log);
    settings.iphone = units(document, "iphone", log);
    settings.androidApplicationId = text(document, "/store/androidApplicationId", log);
    settings.iosAppId = text(document, "/store/iosAppId", log);
    settings.webHost = text(document, "/hosts/web", log);
    settings.promotionHost = text(document, "/hosts/promotion", log);
    return settings;
}

void BuildSettings::load(engine::Context& context) {
    engine::Log& log = context.log();
    auto* resources = context.findSingle<engine::Resources>();
    // A context without a resource loader is treated like a missing file.
    auto file = resources ? resources->fileFor(kResourcePath, {".json"}) : std::nullopt;
    if (!file) {
        log.error(std::string("Build settings: no ") + kResourcePath +
                  ".json in the asset folder; ad units, "
                  "store ids and hosts are empty");
        of(context) = BuildSettings{};
        return;
    }
    std::ifstream in(*file);
    // The last argument turns exceptions off: bad syntax gives a discarded value, which the next
    // check catches.
    nlohmann::json document = nlohmann::json::parse(in, nullptr, false);
    if (document.is_discarded() || !document.is_object()) {
        log.error("Build settings: " + file->string() +
                  " is not a JSON object; settings are empty");
        // An empty object lets parse() run as usual, so the error above is followed by 14
        // warnings, one for each value left empty.
        document = nlohmann::json::object();
    }
    of(context) = parse(document, log);
}

}  // namespace town
