#include "engine/platform/data_folder.h"

#include <pwd.h>
#include <unistd.h>

#include <vector>

namespace engine {

namespace {

std::optional<std::filesystem::path> homeFolder(const EnvLookup& env) {
    if (auto home = env("HOME")) return std::filesystem::path(*home);
    // No HOME (some service managers): the account database knows it.
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found ||
        !found->pw_dir || !*found->pw_dir)
        return std::nullopt;
    return std::filesystem::path(found->pw_dir);
}

}  // namespace

std::optional<std::filesystem::path> persistentDataFolder(
    const std::string& applicationId, const std::optional<std::filesystem::path>& override,
    const EnvLookup& env) {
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
        if (auto locale = env(name)) return systemLanguageFromLocale(*locale);
    }
    return SystemLanguage::English;
}

}  // namespace engine
