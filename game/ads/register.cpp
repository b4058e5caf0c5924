#include "game/ads/register.h"

#include "engine/core/registry.h"
#include "game/ads/ads_manager.h"

namespace town {

void registerAdsComponents(engine::ComponentRegistry& registry) { registry.add<AdsManager>(); }

}  // namespace town
