#include "engine/services/install.h"

#include <memory>

#include "engine/core/context.h"

namespace engine::services {

void install(Context& context, const ServiceSettings& settings) {
    MobileAds& ads = context.setSingle(std::make_shared<MobileAds>(context, settings.ads));
    context.setSingle(std::make_shared<ReviewService>(settings.review));
    // Events handed to the main thread are raised before anything else of the frame.
    context.hooks().input.push_back([&ads] { ads.raiseMainThreadEvents(); });
}

}  // namespace engine::services
