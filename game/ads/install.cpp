/*
 * Adds the ad-related behaviours to a context's registry; the firstInstall check comes before the
 * first add, so a call it turns down leaves the registry untouched.
 */
#include "game/ads/install.h"

#include "engine/core/context.h"
#include "engine/core/install_once.h"
#include "game/ads/ads_manager.h"
#include "game/ads/get_att.h"
#include "game/ads/in_app_review.h"
#include "game/ads/phone_showcase.h"

namespace town::ads {

void install(engine::Context& context) {
    if (!engine::firstInstall(context, "game/ads")) return;
    context.registry().add<AdsManager>();
    context.registry().add<GetATT>();
    context.registry().add<InAppReview>();
    context.registry().add<PhoneShowcase>();
}

}  // namespace town::ads
