/*
 * Keeps named events in a list and mirrors each one to the log, through one instance that the
 * current context creates on first request.
 */
#include "game/ads/analytics.h"

#include <memory>

#include "engine/core/context.h"

namespace town {

Analytics& Analytics::Main() {
    auto& context = engine::Context::current();
    if (auto* existing = context.findSingle<Analytics>()) return *existing;
    return context.setSingle(std::make_shared<Analytics>(context));
}

void Analytics::LogEvent(const std::string& name) {
    events_.push_back(name);
    context_.log().info("analytics: " + name);
}

}  // namespace town
