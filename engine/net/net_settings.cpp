/*
 * Fills in the two build-time hosts and leaves every other setting at its default.
 */
#include "engine/net/net_settings.h"

namespace engine {

NetSettings buildNetSettings() {
    NetSettings settings;
    settings.webHost = TOWN_WEB_HOST;
    settings.promoHost = TOWN_BRAND_PROMO_HOST;
    return settings;
}

}  // namespace engine
