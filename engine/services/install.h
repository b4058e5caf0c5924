#pragma once
// Puts the platform services of a phone run into the context: the mobile-ads
// service and the in-app review service, with their settings (latency, fill
// rate, failures, error codes; from the command line in a run).

#include "engine/services/mobile_ads.h"
#include "engine/services/review_service.h"

namespace engine {

class Context;

struct ServiceSettings {
    AdSettings ads;
    ReviewSettings review;
};

}  // namespace engine

namespace engine::services {

// Takes the services' settings with the context, as the platform does.
void install(Context& context, const ServiceSettings& settings);

}  // namespace engine::services
