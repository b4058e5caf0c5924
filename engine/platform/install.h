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
    // URLs are recorded, not opened; a second launch does not ask the running
    // copy for its window.
    bool headless = false;
    std::string applicationId = defaultApplicationId();
    EnvLookup env = processEnvironment();
};

}  // namespace engine

namespace engine::platform {

// The installed AppInfo, or nullptr (with an error line in the log) when no
// data folder can be found (no home folder) or another copy is running with
// it (engine/platform/data_folder_lock.h); a window run first asks that copy
// to bring its window to the front, and when it does, the context holds a
// RunningCopyRaised (engine/platform/running_copy.h) and the log says so. A data folder that cannot be
// created, or is a file, is logged as an error and the run goes on without
// a log file: its saves fail, and the game shows that.
// The one module installer that takes the run's choices with the context.
AppInfo* install(Context& context, const PlatformOptions& options);

}  // namespace engine::platform
