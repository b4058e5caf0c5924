/*
 * Gives the context its one HTTP client and ties the client's deliveries to the input stage.
 */
#include "engine/net/install.h"

#include <memory>

#include "engine/core/context.h"
#include "engine/net/http_client.h"

namespace engine::net {

HttpClient& install(Context& context, NetSettings settings) {
    HttpClient& client = context.setSingle(std::make_shared<HttpClient>(std::move(settings)));
    // The hook captures a reference, so the context must keep this client for as long as its hooks
    // can run.
    context.hooks().input.push_back([&client] { client.deliverCompletions(); });
    return client;
}

}  // namespace engine::net
