/*
 * Sets up the host side of a run once per context: it registers the scene behaviours, loads the
 * build settings, installs the bridge and, on Android, configures the simulated host. ZunoUser
 * comes last and only registers a start-up hook here, so its client is created later, when the
 * host is already in place.
 */
#include "game/host/install.h"

#include "engine/bridge/install.h"
#include "engine/core/context.h"
#include "engine/core/install_once.h"
#include "engine/core/registry.h"
#include "engine/platform/app_info.h"
#include "engine/services/mobile_ads.h"
#include "game/host/alert_callback_relay.h"
#include "game/host/android_host.h"
#include "game/host/build_settings.h"
#include "game/host/host_screen.h"
#include "game/host/user_callback_relay.h"
#include "game/host/zuno_uc_btn.h"
#include "game/host/zuno_user.h"

namespace town::host {

void install(engine::Context& context) {
    // A repeated install on the same context ends here, so nothing is registered twice.
    if (!engine::firstInstall(context, "game/host")) return;
    engine::ComponentRegistry& registry = context.registry();
    registry.add<ZunoUCBtn>();
    registry.add<UserCallbackRelay>();
    registry.add<AlertCallbackRelay>();
    BuildSettings::load(context);
    engine::bridge::install(context);
    const auto* info = context.findSingle<engine::AppInfo>();
    if (info && info->platform() == engine::RuntimePlatform::Android) {
        // The host's own ad class answers like the run's mobile-ads service.
        AndroidHostSettings host{.dataFolder = info->persistentDataPath()};
        // Without an ads service the ad fields and the seed keep the defaults of
        // AndroidHostSettings.
        if (const auto* ads = engine::MobileAds::of(context)) {
            host.adLatencySeconds = ads->settings().latencySeconds;
            host.adFillRate = ads->settings().fillRate;
            // Only whether a failure is configured is passed on, not which one.
            host.adFailure = ads->settings().failure.has_value();
            host.seed = ads->settings().seed;
        }
        AndroidHost::install(context, host);
    }
    ZunoUser::Install(context);
}

}  // namespace town::host
