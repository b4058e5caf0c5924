/*
 * Works out which server the parent area talks to. An override from the network settings wins,
 * then the build's host if the run may use it, and otherwise the result is an empty string that
 * callers read as "ask nothing".
 */
#include "game/parent/hosts.h"

#include "engine/core/context.h"
#include "engine/net/http_client.h"
#include "game/host/build_settings.h"

namespace town::CPNS {

namespace {

std::string withScheme(const std::string& host) {
    if (host.empty() || host.rfind("https://", 0) == 0) return host;
    return "https://" + host;
}

// Whether the run has said that the servers cannot be reached.
struct UnreachableNoted {
    bool said = false;
};

std::string resolve(engine::Context& context, bool brand) {
    auto* client = context.findSingle<engine::HttpClient>();
    if (!client) return {};
    const engine::NetSettings& net = client->settings();
    const std::string& override = brand ? net.promoHost : net.webHost;
    // An override is returned as given, so it has to carry its own scheme.
    if (!override.empty()) return override;
    if (!net.buildHosts) return {};
    const BuildSettings& build = BuildSettings::of(context);
    return withScheme(brand ? build.promotionHost : build.webHost);
}

}  // namespace

std::string PromoHosts::web(engine::Context& context) { return resolve(context, false); }
std::string PromoHosts::brand(engine::Context& context) { return resolve(context, true); }

bool PromoHosts::NoteIfUnreachable(engine::Context& context, const engine::HttpResponse& response) {
    if (!response.unreachable) return false;
    // The flag lives once per context, so web and brand requests share the single log line, while
    // later unreachable responses still return true.
    auto& noted = context.single<UnreachableNoted>();
    if (!noted.said) {
        context.log().info("Promotion area: no server can be reached (" + response.error +
                           "); it stays empty");
        noted.said = true;
    }
    return true;
}

std::string PromoHosts::webPage(engine::Context& context, const std::string& path) {
    const std::string host = web(context);
    return host.empty() ? std::string() : host + path;
}

}  // namespace town::CPNS
