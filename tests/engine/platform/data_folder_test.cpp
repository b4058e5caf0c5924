// The persistent data folder, the settings and pictures folders, and the
// language from the environment.

#include "engine/platform/data_folder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>

#include "tests/support/scratch_folder.h"

namespace engine {
namespace {

// Checks how folders and the language are chosen from environment variables, without reading the
// real environment. Each test builds a map of variables, wraps it in a lookup function and passes
// that to the function under test. Most cases set several sources at once, so the result shows
// which one wins and what an unusable one falls back to. The pictures test also writes a real
// user-dirs file in a scratch folder.
EnvLookup fakeEnvironment(std::map<std::string, std::string> values) {
    // The map is captured by value, since the lookup is used after this function has returned.
    return [values](const char* name) -> std::optional<std::string> {
        auto it = values.find(name);
        // An empty value is reported as unset, so the "empty xdg" row arrives as no value at all.
        if (it == values.end() || it->second.empty()) return std::nullopt;
        return it->second;
    };
}

struct FolderCase {
    const char* name;
    std::optional<std::filesystem::path> override;
    std::map<std::string, std::string> env;
    std::filesystem::path expected;
};

TEST(PersistentDataFolder, OverrideThenXdgThenHome) {
    // The trailing slash in "/x/" must not double up in the result. A relative "rel" is passed
    // over, so the path is built from HOME instead.
    const FolderCase cases[] = {
        {"override wins", "/tmp/run1", {{"XDG_DATA_HOME", "/x"}, {"HOME", "/h"}}, "/tmp/run1"},
        {"xdg data home", std::nullopt, {{"XDG_DATA_HOME", "/x/"}, {"HOME", "/h"}}, "/x/app.id"},
        {"relative xdg is ignored",
         std::nullopt,
         {{"XDG_DATA_HOME", "rel"}, {"HOME", "/h"}},
         "/h/.local/share/app.id"},
        {"empty xdg is unset",
         std::nullopt,
         {{"XDG_DATA_HOME", ""}, {"HOME", "/h"}},
         "/h/.local/share/app.id"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(persistentDataFolder("app.id", c.override, fakeEnvironment(c.env)), c.expected)
            << c.name;
    }
}

TEST(PersistentDataFolder, RelativeOverrideBecomesAbsolute) {
    auto folder =
        persistentDataFolder("app.id", std::filesystem::path("some/dir"), fakeEnvironment({}));
    ASSERT_TRUE(folder);
    // The leading part depends on the working directory, so only absoluteness and the last
    // component are checked.
    EXPECT_TRUE(folder->is_absolute());
    EXPECT_EQ(folder->filename(), "dir");
}

TEST(UserConfigFolder, XdgConfigHomeThenHome) {
    const std::map<std::string, std::string> withXdg = {{"XDG_CONFIG_HOME", "/c"}, {"HOME", "/h"}};
    const std::map<std::string, std::string> relative = {{"XDG_CONFIG_HOME", "c"}, {"HOME", "/h"}};
    EXPECT_EQ(userConfigFolder("app.id", fakeEnvironment(withXdg)), "/c/app.id");
    // The relative "c" is skipped, leaving HOME with .config added.
    EXPECT_EQ(userConfigFolder("app.id", fakeEnvironment(relative)), "/h/.config/app.id");
    EXPECT_EQ(userConfigFolder("app.id", fakeEnvironment({{"HOME", "/h"}})), "/h/.config/app.id");
}

// The user-dirs file is where desktops keep a renamed or translated
// pictures folder; lines it cannot use fall through to ~/Pictures.
TEST(UserPicturesFolder, VariableThenUserDirsFileThenHomePictures) {
    testing::ScratchFolder scratch;
    const auto config = scratch.path() / "config";
    std::filesystem::create_directories(config);
    const auto writeUserDirs = [&](const std::string& text) {
        // The temporary stream truncates the file and closes it at the end of the statement, so
        // each row replaces the last one's text and it is on disk before the lookup.
        std::ofstream(config / "user-dirs.dirs") << text;
    };
    const std::map<std::string, std::string> env = {{"XDG_CONFIG_HOME", config.string()},
                                                    {"HOME", "/h"}};
    auto withPicturesVariable = env;
    withPicturesVariable["XDG_PICTURES_DIR"] = "/photos";
    struct Case {
        const char* name;
        std::string userDirs;
        std::map<std::string, std::string> env;
        std::filesystem::path expected;
    };
    // Read through, "$HOME/Bilder" with HOME at /h gives /h/Bilder, and the desktop line before it
    // is passed over. The "no file" row points XDG_CONFIG_HOME at a folder that is never made, so
    // the file written for it elsewhere plays no part.
    const Case cases[] = {
        {"the variable wins", "XDG_PICTURES_DIR=\"/elsewhere\"\n", withPicturesVariable, "/photos"},
        {"home-relative line",
         "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
         "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n",
         env, "/h/Bilder"},
        {"absolute line", "XDG_PICTURES_DIR=\"/srv/pics\"\n", env, "/srv/pics"},
        {"unusable line", "XDG_PICTURES_DIR=\"relative\"\nXDG_PICTURES_DIR=broken\n", env,
         "/h/Pictures"},
        {"no file", "", {{"XDG_CONFIG_HOME", (scratch.path() / "none").string()}, {"HOME", "/h"}},
         "/h/Pictures"},
    };
    for (const auto& c : cases) {
        writeUserDirs(c.userDirs);
        EXPECT_EQ(userPicturesFolder(fakeEnvironment(c.env)), c.expected) << c.name;
    }
}

TEST(LanguageFromEnvironment, LcAllThenLcMessagesThenLang) {
    // All three variables are set to different languages, so only LC_ALL winning gives this
    // answer; the ".UTF-8" suffix must not get in the way.
    EXPECT_EQ(languageFromEnvironment(fakeEnvironment(
                  {{"LC_ALL", "zh_TW.UTF-8"}, {"LC_MESSAGES", "ja_JP"}, {"LANG", "en_US"}})),
              SystemLanguage::ChineseTraditional);
    EXPECT_EQ(languageFromEnvironment(fakeEnvironment({{"LC_MESSAGES", "ja_JP"}, {"LANG", "zh"}})),
              SystemLanguage::Japanese);
    // The region decides the script: CN gives simplified where TW above gave traditional.
    EXPECT_EQ(languageFromEnvironment(fakeEnvironment({{"LANG", "zh_CN.UTF-8"}})),
              SystemLanguage::ChineseSimplified);
    EXPECT_EQ(languageFromEnvironment(fakeEnvironment({})), SystemLanguage::English);
}

}  // namespace
}  // namespace engine
