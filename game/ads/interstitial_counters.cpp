/*
 * Advances pacing counters held in the context; step works on a reference, so a stored 1 becomes 2
 * and is returned as 2.
 */
#include "game/ads/interstitial_counters.h"

#include <string>

#include "engine/core/context.h"

namespace town {

InterstitialCounters& InterstitialCounters::of(engine::Context& context) {
    return context.single<InterstitialCounters>();
}

int InterstitialCounters::step(engine::Context& context, int& counter, std::string_view name) {
    ++counter;
    context.log().error(std::string(name) + std::to_string(counter));
    return counter;
}

}  // namespace town
