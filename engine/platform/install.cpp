#include "engine/platform/install.h"

#include <cstdio>
#include <memory>

#include "engine/core/context.h"
#include "engine/platform/app_info.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/data_folder_lock.h"
#include "engine/platform/log_file.h"
#include "engine/platform/running_copy.h"
#include "engine/platform/splash_screen.h"
#include "engine/platform/startup_hooks.h"
#include "engine/platform/url_opener.h"

namespace engine {

const char* defaultApplicationId() { return TOWN_APP_ID; }

namespace {

void attachStderrSink(Log& log) {
    log.setEchoToStderr(false);
    log.addSink([](LogLevel level, std::string_view text) {
        if (level == LogLevel::Info) return;
        std::fprintf(stderr, "[%s] %.*s\n", logLevelName(level), static_cast<int>(text.size()),
                     text.data());
    });
}

void attachLogFile(Context& context, const std::filesystem::path& folder) {
    Log& log = context.log();
    // The sink shares the file: it must outlive every other single, whose
    // destructors may still log.
    auto file = std::make_shared<LogFile>();
    context.setSingle(file);
    if (!file->open(folder)) {
        log.warning("Log file could not be created: " + file->path().string() +
                    " (warnings and errors go to stderr only)");
        return;
    }
    log.addSink([file](LogLevel level, std::string_view text) { file->write(level, text); });
}

}  // namespace

}  // namespace engine

namespace engine::platform {

namespace {

// Long enough for a copy busy with a frame or resting in the background.
constexpr std::chrono::milliseconds kRaiseAnswerTime{2000};

}  // namespace

AppInfo* install(Context& context, const PlatformOptions& options) {
    auto folder = persistentDataFolder(options.applicationId, options.dataFolder, options.env);
    if (!folder) {
        context.log().error("No persistent data folder: neither HOME nor XDG_DATA_HOME is set");
        return nullptr;
    }
    attachStderrSink(context.log());
    std::error_code error;
    std::filesystem::create_directories(*folder, error);
    if (error || !std::filesystem::is_directory(*folder)) {
        // The run plays on without saving: every save fails, and the game
        // tells the player so. A folder nothing can be written to cannot
        // lose a town to a second copy, so no lock is needed either.
        context.log().error("Persistent data folder could not be created: " + folder->string() +
                            " (" + (error ? error.message() : "not a folder") +
                            "); this run can save nothing");
    } else {
        // Before the log file: a second copy must not even rotate the first one's log.
        std::string problem;
        std::shared_ptr<DataFolderLock> lock = DataFolderLock::acquire(*folder, problem);
        if (!lock) {
            if (!options.headless && askRunningCopyToRaise(*folder, kRaiseAnswerTime)) {
                context.setSingle(std::make_shared<RunningCopyRaised>());
                context.log().info("Another copy of the game is already running with the data "
                                   "folder " + folder->string() +
                                   ": its window was brought to the front");
                return nullptr;
            }
            context.log().error(problem);
            return nullptr;
        }
        context.setSingle(std::move(lock));
        attachLogFile(context, *folder);
    }

    const SystemLanguage language = options.language.value_or(languageFromEnvironment(options.env));
    auto& info = context.setSingle(
        std::make_shared<AppInfo>(options.device, language, options.applicationId, *folder));
    context.setSingle(std::make_shared<UrlOpener>(
        context.log(), options.headless ? UrlOpener::Mode::RecordOnly : UrlOpener::Mode::Launch));
    context.single<StartupHooks>();
    context.single<SplashScreen>();
    context.log().info(std::string("Platform ") + runtimePlatformName(info.platform()) + ", " +
                       deviceTypeName(info.deviceType()) + ", language " +
                       info.systemLanguageName() + ", data folder " + folder->string());
    return &info;
}

}  // namespace engine::platform
