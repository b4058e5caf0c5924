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
}

namespace town::CPNS {

struct PromoHosts {
    static std::string web(engine::Context& context);
    static std::string brand(engine::Context& context);
    // A page on the web host ("/app-privacy.html" → "https://host/app-privacy.html").
    static std::string webPage(engine::Context& context, const std::string& path);
};

}  // namespace town::CPNS
