#pragma once
// Puts the HTTP client into the context and delivers its finished transfers
// on the main thread at the start of every frame (right after the input
// sample), so that callbacks and waiting coroutines see them in that frame.

#include "engine/net/net_settings.h"

namespace engine {
class Context;
class HttpClient;
}  // namespace engine

namespace engine::net {

// Takes the run's network settings with the context, as the platform does.
HttpClient& install(Context& context, NetSettings settings);

}  // namespace engine::net
