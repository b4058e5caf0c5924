#pragma once
// The host bridge's part of a run: the build settings read, the Java
// bridge, the simulated Android host when the run presents itself as an
// Android device, ZunoUser's start-up hook, and the behaviours scenes can
// name (ZunoUCBtn, the relays).

#include <cstdint>

namespace engine {
class Context;
}

namespace town {

struct HostOptions {
    double adLatencySeconds = 0.5;
    double adFillRate = 1;
    bool adFailure = false;
    std::uint32_t seed = 1;
};

void installHost(engine::Context& context, const HostOptions& options);

}  // namespace town
