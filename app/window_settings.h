#pragma once
// The window's place, size and fullscreen state, remembered between runs of
// the desktop game in a small settings file of its own in the user's
// settings folder ($XDG_CONFIG_HOME/<app id>/window.conf), apart from the
// game's preference store. Only interactive windowed runs use it: headless
// and scripted runs neither read nor write it, so they stay reproducible.
//
// The file is lines of key=value (x, y, width, height, fullscreen), written
// to a temporary file and renamed into place. A file that cannot be read as
// that is logged and ignored: the window opens at its defaults.

#include <filesystem>
#include <optional>
#include <string>

#include "app/command_line.h"
#include "engine/platform/environment.h"

namespace engine {
class Log;
}

namespace app {

struct WindowSettings {
    std::optional<std::pair<int, int>> position;
    int width = 0;
    int height = 0;
    bool fullscreen = false;
};

inline constexpr const char* kWindowSettingsFile = "window.conf";

// The settings file for this run, or none when the run does not remember
// its window (headless, scripted, or no home folder).
std::optional<std::filesystem::path> windowSettingsFileFor(const AppOptions& options,
                                                           const std::string& applicationId,
                                                           const engine::EnvLookup& env);

// None, silently, when there is no file yet; none with a warning when the
// file is there but unusable.
std::optional<WindowSettings> loadWindowSettings(const std::filesystem::path& file,
                                                 engine::Log& log);
// False, with a warning, when the file could not be written.
bool saveWindowSettings(const std::filesystem::path& file, const WindowSettings& settings,
                        engine::Log& log);

}  // namespace app
