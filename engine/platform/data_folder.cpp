/*
 * Works out the application's folders and the system language from the environment lookup the
 * caller passes in. Each folder function tries the most explicit choice first, then falls back to
 * a place under the home folder, and returns none when that is needed but cannot be found. Paths
 * are only computed here; no folder is created or checked for existence.
 */
#include "engine/platform/data_folder.h"

#include <pwd.h>
#include <unistd.h>

#include <fstream>
#include <string_view>
#include <vector>

namespace engine {

namespace {

std::optional<std::filesystem::path> homeFolder(const EnvLookup& env) {
    if (auto home = env("HOME")) return std::filesystem::path(*home);
    // No HOME (some service managers): the account database knows it.
    std::vector<char> buffer(16384);
    // The strings of the entry live in buffer, so the folder is returned as a path of its own.
    // getpwuid_r also returns 0 when the user has no record and then leaves found null, so both
    // are checked.
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found ||
        !found->pw_dir || !*found->pw_dir)
        return std::nullopt;
    return std::filesystem::path(found->pw_dir);
}

// An XDG base directory: the variable when it holds an absolute path (the
// standard says to ignore relative ones), else the fallback under $HOME.
std::optional<std::filesystem::path> baseFolder(const EnvLookup& env, const char* variable,
                                                const std::filesystem::path& underHome) {
    if (auto value = env(variable)) {
        const std::filesystem::path base(*value);
        if (base.is_absolute()) return base.lexically_normal();
    }
    auto home = homeFolder(env);
    if (!home) return std::nullopt;
    // HOME itself may be relative; absolute resolves it against the current directory.
    return (std::filesystem::absolute(*home) / underHome).lexically_normal();
}

// The folder an XDG_PICTURES_DIR="..." line of the user-dirs file names, in
// the file's own form: "$HOME/rest" or an absolute path.
std::optional<std::filesystem::path> picturesLine(const std::filesystem::path& file,
                                                  const std::filesystem::path& home) {
    // A missing or unreadable file makes the first getline fail, so the result is none and the
    // caller uses its default.
    std::ifstream in(file);
    std::string line;
    constexpr std::string_view kKey = "XDG_PICTURES_DIR=\"";
    while (std::getline(in, line)) {
        // The length check matters for a line that ends right after the key: its last character is
        // the opening quote, which would otherwise pass as the closing one.
        if (line.rfind(kKey, 0) != 0 || line.size() < kKey.size() + 1 || line.back() != '"')
            continue;
        const std::string value = line.substr(kKey.size(), line.size() - kKey.size() - 1);
        // substr(6) drops "$HOME/" with its slash, so "$HOME/Photos" under /home/user gives
        // /home/user/Photos. A remainder starting with a slash would be absolute and replace home
        // in the join.
        if (value.rfind("$HOME/", 0) == 0) return (home / value.substr(6)).lexically_normal();
        if (!value.empty() && value.front() == '/') return std::filesystem::path(value);
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::filesystem::path> userConfigFolder(const std::string& applicationId,
                                                      const EnvLookup& env) {
    auto base = baseFolder(env, "XDG_CONFIG_HOME", ".config");
    if (!base) return std::nullopt;
    return *base / applicationId;
}

std::optional<std::filesystem::path> userPicturesFolder(const EnvLookup& env) {
    // A relative value here is passed over, and the search goes on with the user-dirs file.
    if (auto pictures = env("XDG_PICTURES_DIR")) {
        const std::filesystem::path folder(*pictures);
        if (folder.is_absolute()) return folder.lexically_normal();
    }
    auto home = homeFolder(env);
    if (!home) return std::nullopt;
    const auto absoluteHome = std::filesystem::absolute(*home);
    if (auto config = baseFolder(env, "XDG_CONFIG_HOME", ".config")) {
        if (auto named = picturesLine(*config / "user-dirs.dirs", absoluteHome)) return named;
    }
    return (absoluteHome / "Pictures").lexically_normal();
}

std::optional<std::filesystem::path> persistentDataFolder(
    const std::string& applicationId, const std::optional<std::filesystem::path>& override,
    const EnvLookup& env) {
    // The override is the data folder itself: unlike the choices below, it gets no application id
    // appended.
    if (override) return std::filesystem::absolute(*override).lexically_normal();
    if (auto xdg = env("XDG_DATA_HOME")) {
        const std::filesystem::path base(*xdg);
        // XDG base directories given as relative paths are ignored.
        if (base.is_absolute()) return (base / applicationId).lexically_normal();
    }
    auto home = homeFolder(env);
    if (!home) return std::nullopt;
    return (std::filesystem::absolute(*home) / ".local" / "share" / applicationId)
        .lexically_normal();
}

SystemLanguage languageFromEnvironment(const EnvLookup& env) {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        // The first variable that is set decides, whatever its text maps to; later ones are not
        // consulted.
        if (auto locale = env(name)) return systemLanguageFromLocale(*locale);
    }
    return SystemLanguage::English;
}

}  // namespace engine
