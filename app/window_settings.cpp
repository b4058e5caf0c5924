/*
 * Decides whether a run has a settings file, and reads and writes that file. Loading gathers all
 * key=value lines into a map before judging them, so their order is free and unknown keys are
 * ignored. Size and fullscreen are required, the position is optional. Failures never stop the
 * caller with an error: they come back as none or false.
 */
#include "app/window_settings.h"

#include <charconv>
#include <fstream>
#include <map>
#include <sstream>
#include <system_error>

#include "engine/core/log.h"
#include "engine/platform/data_folder.h"

namespace app {

namespace {

// Generous bounds: a window is never bigger than this, and a desktop of
// several monitors never reaches further out.
constexpr int kMaxSize = 16384;
constexpr int kMaxCoordinate = 100000;

// A missing key, trailing characters and a value out of range all give none: "800px" fails as a
// width, and so does "0", below the minimum of 1.
std::optional<int> number(const std::map<std::string, std::string>& values, const char* key,
                          int min, int max) {
    auto it = values.find(key);
    if (it == values.end()) return std::nullopt;
    int value = 0;
    const char* end = it->second.data() + it->second.size();
    auto [ptr, ec] = std::from_chars(it->second.data(), end, value);
    if (ec != std::errc() || ptr != end || value < min || value > max) return std::nullopt;
    return value;
}

}  // namespace

std::optional<std::filesystem::path> windowSettingsFileFor(const AppOptions& options,
                                                           const std::string& applicationId,
                                                           const engine::EnvLookup& env) {
    if (options.headless || options.scripted()) return std::nullopt;
    auto folder = engine::userConfigFolder(applicationId, env);
    if (!folder) return std::nullopt;
    return *folder / kWindowSettingsFile;
}

std::optional<WindowSettings> loadWindowSettings(const std::filesystem::path& file,
                                                 engine::Log& log) {
    std::error_code error;
    // A failed lookup also counts as no file here, because the error code is not examined.
    if (!std::filesystem::exists(file, error)) return std::nullopt;
    std::ifstream in(file);
    std::map<std::string, std::string> values;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        const auto equals = line.find('=');
        if (equals == std::string::npos) continue;
        // The split is at the first "=", and a repeated key keeps its last value.
        values[line.substr(0, equals)] = line.substr(equals + 1);
    }
    WindowSettings settings;
    const auto width = number(values, "width", 1, kMaxSize);
    const auto height = number(values, "height", 1, kMaxSize);
    const auto fullscreen = number(values, "fullscreen", 0, 1);
    // A file that did not open never reaches end of file, so the eof test catches it as well as a
    // read that broke off. An empty file does reach it, but fails on the missing keys.
    if (!in.eof() || !width || !height || !fullscreen) {
        log.warning("Window settings " + file.string() +
                    " are unreadable; the window opens at its defaults");
        return std::nullopt;
    }
    settings.width = *width;
    settings.height = *height;
    settings.fullscreen = *fullscreen == 1;
    const auto x = number(values, "x", -kMaxCoordinate, kMaxCoordinate);
    const auto y = number(values, "y", -kMaxCoordinate, kMaxCoordinate);
    // Half a position is useless, so one bad coordinate drops both while the size is kept.
    if (x && y) settings.position = std::pair{*x, *y};
    return settings;
}

bool saveWindowSettings(const std::filesystem::path& file, const WindowSettings& settings,
                        engine::Log& log) {
    std::ostringstream text;
    text << "# The Tiny Town window as it was last left.\n";
    if (settings.position)
        text << "x=" << settings.position->first << "\ny=" << settings.position->second << "\n";
    text << "width=" << settings.width << "\nheight=" << settings.height
         << "\nfullscreen=" << (settings.fullscreen ? 1 : 0) << "\n";

    std::error_code error;
    // The error is not tested: if the folder is missing, opening the temporary file below fails
    // and is logged.
    std::filesystem::create_directories(file.parent_path(), error);
    // Being in the same folder keeps the rename within one file system.
    const auto temporary = std::filesystem::path(file.string() + ".tmp");
    {
        std::ofstream out(temporary, std::ios::trunc);
        out << text.str();
        out.close();
        // Tested after close(), so a failed final flush cannot lead to renaming a cut-off file
        // over the good one.
        if (!out) {
            log.warning("Window settings could not be written to " + temporary.string());
            std::filesystem::remove(temporary, error);
            return false;
        }
    }
    std::filesystem::rename(temporary, file, error);
    if (error) {
        log.warning("Window settings could not be put in place at " + file.string() + " (" +
                    error.message() + ")");
        // This call overwrites `error`, so the warning has to be composed first.
        std::filesystem::remove(temporary, error);
        return false;
    }
    return true;
}

}  // namespace app
