#pragma once
// Where the persistent data folder of the application lives and what the
// system language is, from the command line's choices and the environment.

#include <filesystem>
#include <optional>
#include <string>

#include "engine/platform/environment.h"
#include "engine/platform/system_language.h"

namespace engine {

// The override when given; else $XDG_DATA_HOME/<application id> when that is
// an absolute path; else $HOME/.local/share/<application id>. Always absolute;
// none when no home folder can be found.
std::optional<std::filesystem::path> persistentDataFolder(
    const std::string& applicationId, const std::optional<std::filesystem::path>& override,
    const EnvLookup& env);

// The language of the first of LC_ALL, LC_MESSAGES and LANG that is set.
SystemLanguage languageFromEnvironment(const EnvLookup& env);

}  // namespace engine
