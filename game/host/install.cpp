#include "game/host/install.h"

#include "engine/bridge/install.h"
#include "engine/core/context.h"
#include "engine/core/registry.h"
#include "engine/platform/app_info.h"
#include "game/host/alert_callback_relay.h"
#include "game/host/android_host.h"
#include "game/host/build_settings.h"
#include "game/host/host_screen.h"
#include "game/host/user_callback_relay.h"
#include "game/host/zuno_uc_btn.h"
#include "game/host/zuno_user.h"

namespace town {

void installHost(engine::Context& context, const HostOptions& options) {
    engine::ComponentRegistry& registry = context.registry();
    registry.add<ZunoUCBtn>();
    registry.add<UserCallbackRelay>();
    registry.add<AlertCallbackRelay>();
    BuildSettings::load(context);
    engine::installBridge(context);
    const auto* info = context.findSingle<engine::AppInfo>();
    if (info && info->platform() == engine::RuntimePlatform::Android) {
        AndroidHost::install(context,
                             AndroidHostSettings{.dataFolder = info->persistentDataPath(),
                                                 .adLatencySeconds = options.adLatencySeconds,
                                                 .adFillRate = options.adFillRate,
                                                 .adFailure = options.adFailure,
                                                 .openAdSeconds = 3,
                                                 .seed = options.seed});
    }
    ZunoUser::Install(context);
}

}  // namespace town
