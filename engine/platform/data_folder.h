#pragma once
// Where the persistent data folder of the application lives, where the
// user's settings and pictures go, and what the system language is, from the
// command line's choices and the environment (the XDG base directories).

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

// $XDG_CONFIG_HOME/<application id> when that is an absolute path; else
// $HOME/.config/<application id>; none when no home folder can be found.
std::optional<std::filesystem::path> userConfigFolder(const std::string& applicationId,
                                                      const EnvLookup& env);

// The user's pictures folder: $XDG_PICTURES_DIR when set; else the
// XDG_PICTURES_DIR line of the user-dirs file ($XDG_CONFIG_HOME/user-dirs.dirs,
// else ~/.config/user-dirs.dirs) when it names an absolute folder or one
// under $HOME; else $HOME/Pictures.
std::optional<std::filesystem::path> userPicturesFolder(const EnvLookup& env);

// The language of the first of LC_ALL, LC_MESSAGES and LANG that is set.
SystemLanguage languageFromEnvironment(const EnvLookup& env);

}  // namespace engine
