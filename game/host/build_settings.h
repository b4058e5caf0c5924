#pragma once
// The settings of this build that are not code: the ad unit identifiers of
// each phone platform, the store identifiers and the maker's server hosts.
// They are read at start from the build's settings file, "Settings/build"
// in the runtime asset folder (source: assets/layouts/Settings/build.json;
// docs/assets.md lists the keys). A missing file or key leaves its value
// empty, with a log line: an empty ad unit asks for no ad that can fill.

#include <nlohmann/json_fwd.hpp>
#include <string>

namespace engine {
class Context;
class Log;
}  // namespace engine

namespace town {

struct AdUnits {
    std::string banner;
    std::string interstitial;
    std::string video;
    std::string splash;
    std::string open;
};

struct BuildSettings {
    static constexpr const char* kResourcePath = "Settings/build";

    AdUnits android;
    AdUnits iphone;
    std::string androidApplicationId;  // the store page "market://details?id=" names
    std::string iosAppId;
    std::string webHost;
    std::string promotionHost;

    static BuildSettings& of(engine::Context& context);
    // Reads the settings file through the context's resource loader into of(context).
    static void load(engine::Context& context);
    static BuildSettings parse(const nlohmann::json& document, engine::Log& log);
};

}  // namespace town
