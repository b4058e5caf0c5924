#pragma once
// The servers of the parent area: the studio's web host (promotion
// configuration, loading feed, more-games panel, privacy pages) and the
// brand-promotion host, as "https://host[:port]". A --promo-host override
// replaces both; otherwise they are the build's hosts from its settings
// file, unless the run may not use them (headless runs). Empty: no server,
// and the area asks nothing.

#include <string>

namespace engine {
class Context;
struct HttpResponse;
}

namespace town::CPNS {

struct PromoHosts {
    static std::string web(engine::Context& context);
    static std::string brand(engine::Context& context);
    // A page on the web host ("/app-privacy.html" → "https://host/app-privacy.html").
    static std::string webPage(engine::Context& context, const std::string& path);
    // When `response` reached no server (offline, a sandbox without
    // network): says so in one calm line the first time in the run and
    // returns true, the caller logs nothing more. False for anything else
    // (an answer, a refused certificate, a timeout), which stays the
    // caller's to report.
    static bool NoteIfUnreachable(engine::Context& context, const engine::HttpResponse& response);
};

}  // namespace town::CPNS
