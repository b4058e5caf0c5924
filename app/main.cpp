// The game binary: the command line (see --help), a window or a headless
// run, and the automation script when one is given.

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/automation_runner.h"
#include "app/command_line.h"
#include "app/game_setup.h"
#include "app/script.h"
#include "app/window_settings.h"
#include "engine/core/context.h"
#include "engine/platform/error_box.h"
#include "engine/platform/install.h"

namespace {

constexpr int kFailed = 1;
constexpr int kBadCommandLine = 2;

}  // namespace

int main(int argc, char** argv) {
    const std::string program = argc > 0 ? argv[0] : "tinytown";
    const auto parsed = app::parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.ok()) {
        std::fprintf(stderr, "%s: %s\n", program.c_str(), parsed.error.c_str());
        return kBadCommandLine;
    }
    if (parsed.options.help) {
        std::fputs(app::helpText(program).c_str(), stdout);
        return 0;
    }
    if (parsed.options.version) {
        std::fputs(app::versionText().c_str(), stdout);
        return 0;
    }

    // The script is checked before the run starts: a typo costs no run.
    std::optional<app::Script> script;
    if (parsed.options.script) {
        auto loaded = app::loadScript(*parsed.options.script);
        if (!loaded.ok()) {
            std::fprintf(stderr, "%s\n", loaded.error.c_str());
            return kFailed;
        }
        script = std::move(loaded.script);
    }

    app::AppOptions options = parsed.options;
    options.windowSettingsFile = app::windowSettingsFileFor(
        options, engine::defaultApplicationId(), engine::processEnvironment());
    app::Application application(options, app::setUpGame);
    std::string error;
    if (!application.open(error)) {
        // The game the player asked for is in front of them: nothing to report.
        if (application.handedOverToRunningCopy()) return 0;
        std::fprintf(stderr, "%s: %s\n", program.c_str(), error.c_str());
        if (!parsed.options.headless) engine::showErrorBox(app::Application::kWindowTitle, error);
        return kFailed;
    }
    int status = 0;
    if (script || parsed.options.scriptFromStdin) {
        app::AutomationRunner runner(application);
        // A driving program that goes away makes the next answer fail, which
        // ends the script, instead of ending the run unflushed.
        if (!script) std::signal(SIGPIPE, SIG_IGN);
        const auto outcome =
            script ? runner.run(*script) : runner.runStream(STDIN_FILENO, stdout, "stdin");
        if (!outcome.ok) {
            application.context().log().error("Script failed: " + outcome.message);
            status = kFailed;
        }
    } else {
        while (application.step()) {
        }
    }
    application.close();
    return status;
}
