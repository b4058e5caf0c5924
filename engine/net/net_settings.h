#pragma once
// Where the network layer goes and how it treats the answers. The two hosts
// are build settings (build_settings.json at the top of the source tree,
// read at configure time); the command line can point both at another
// server (--promo-host) and name the certificate authorities to trust
// (--ca-file). Certificates are always verified: there is no switch to turn
// verification off, a test server is trusted through its own CA file.

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

struct NetSettings {
    // The studio's web host (promotion configuration, loading feed, more-games
    // panel, privacy pages) and the brand-promotion host, as "https://host[:port]".
    std::string webHost;
    std::string promoHost;
    // PEM file of trusted authorities; none: the system's store.
    std::optional<std::filesystem::path> caFile;
    std::chrono::milliseconds connectTimeout{10'000};
    std::chrono::milliseconds totalTimeout{30'000};
    // Larger bodies end the transfer with an error; nothing the promotion
    // area downloads comes near it.
    std::size_t maxBodyBytes = 8u << 20;

    // The web host with a path ("/app-privacy.html" → "https://host/app-privacy.html").
    std::string webPage(const std::string& path) const { return webHost + path; }
};

// The settings this build was configured with.
NetSettings buildNetSettings();

}  // namespace engine
