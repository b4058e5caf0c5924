/*
 * Fills a component registry with the ad-related behaviours; it takes the registry itself, so the
 * caller needs no engine context here.
 */
#include "game/ads/register.h"

#include "engine/core/registry.h"
#include "game/ads/ads_manager.h"
#include "game/ads/get_att.h"
#include "game/ads/in_app_review.h"
#include "game/ads/phone_showcase.h"

namespace town {

void registerAdsComponents(engine::ComponentRegistry& registry) {
    registry.add<AdsManager>();
    registry.add<GetATT>();
    registry.add<InAppReview>();
    registry.add<PhoneShowcase>();
}

}  // namespace town
