#pragma once
// Sets up the platform services of a run in the context: AppInfo, the log
// file in the data folder (warnings and errors also on stderr), the URL
// opener, the start-up hooks and the splash screen.

#include <filesystem>
#include <optional>
#include <string>

#include "engine/platform/device_profile.h"
#include "engine/platform/environment.h"
#include "engine/platform/system_language.h"

namespace engine {

class AppInfo;
class Context;

// The application id this build was made with.
const char* defaultApplicationId();

struct PlatformOptions {
    DeviceProfile device = DeviceProfile::Desktop;
    std::optional<SystemLanguage> language;  // from the environment when none
    std::optional<std::filesystem::path> dataFolder;
    bool headless = false;  // URLs are recorded, not opened
    std::string applicationId = defaultApplicationId();
    EnvLookup env = processEnvironment();
};

}  // namespace engine

namespace engine::platform {

// The installed AppInfo, or nullptr (with an error line in the log) when the
// data folder cannot be found or created (a run has nowhere to keep its
// data) or another copy is running with it (engine/platform/data_folder_lock.h).
// The one module installer that takes the run's choices with the context.
AppInfo* install(Context& context, const PlatformOptions& options);

}  // namespace engine::platform
