#pragma once
// Where the network layer goes and how it treats the answers. The studio's
// hosts are build settings of the game (its settings file); the command line
// can point a run at another server (--promo-host, kept here as the
// override) and name the certificate authorities to trust (--ca-file).
// Certificates are always verified: there is no switch to turn verification
// off, a test server is trusted through its own CA file.

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

struct NetSettings {
    // A server that replaces the build's hosts ("https://host[:port]"), both
    // the studio's web host and the brand-promotion host; empty: none.
    std::string webHost;
    std::string promoHost;
    // Whether the build's own hosts may be used when there is no override
    // (headless runs reach no server unless told to).
    bool buildHosts = true;
    // PEM file of trusted authorities; none: the system's store.
    std::optional<std::filesystem::path> caFile;
    std::chrono::milliseconds connectTimeout{10'000};
    std::chrono::milliseconds totalTimeout{30'000};
    // Larger bodies end the transfer with an error; nothing the promotion
    // area downloads comes near it.
    std::size_t maxBodyBytes = 8u << 20;
};

}  // namespace engine
