#pragma once
// The command line of the game binary. Every option has one spelling and
// takes its value as the next argument:
//   --headless  --script FILE  --script-stdin  --frames N  --size WxH  --data-dir DIR
//   --lang NAME  --device desktop|android|ios  --seed N  --scene NAME
//   --assets DIR  --promo-host URL  --ca-file FILE  --run-in-background
//   --ad-latency SECONDS  --ad-fill RATE  --ad-error CODE
//   --review-error CODE  --review-launch-error CODE  --version  --help

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/device_profile.h"
#include "engine/platform/system_language.h"
#include "engine/services/install.h"

namespace app {

struct AppOptions {
    bool headless = false;
    bool help = false;
    bool version = false;  // print the version and stop
    // A window that is minimised or loses focus keeps running frames instead
    // of resting until it comes back.
    bool runInBackground = false;
    std::optional<std::filesystem::path> script;
    // The script comes line by line on standard input while the run goes,
    // each line answered on standard output (--script-stdin).
    bool scriptFromStdin = false;
    // A script of either kind drives the run.
    bool scripted() const { return script || scriptFromStdin; }
    std::optional<std::int64_t> frames;  // quit after this many frames
    int width = 1280;
    int height = 720;
    bool sizeGiven = false;  // --size was on the command line
    std::optional<std::filesystem::path> dataFolder;
    std::optional<engine::SystemLanguage> language;
    engine::DeviceProfile device = engine::DeviceProfile::Desktop;
    // None: 1 for headless runs (reproducible), the clock for windowed play.
    std::optional<std::uint32_t> seed;
    std::optional<std::string> scene;
    std::optional<std::filesystem::path> assetFolder;
    // Where the window's place, size and fullscreen state are remembered
    // (app/window_settings.h); none: the window opens at its defaults and is
    // not remembered. Not a command-line option: main() sets it.
    std::optional<std::filesystem::path> windowSettingsFile;
    // The server of the promotion area instead of the build's hosts, and the
    // certificate authorities to trust for it.
    std::optional<std::string> promoHost;
    std::optional<std::filesystem::path> caFile;
    // How the phone's ad and review services answer (phone profiles only).
    engine::ServiceSettings services;
};

struct ParsedCommandLine {
    AppOptions options;
    std::string error;  // empty when the command line is good
    bool ok() const { return error.empty(); }
};

ParsedCommandLine parseCommandLine(const std::vector<std::string>& arguments);
std::string helpText(const std::string& program);
// "tinytown <version>", the version the build was made with.
std::string versionText();

}  // namespace app
