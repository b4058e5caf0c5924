// The persistent data folder and the language from the environment.

#include "engine/platform/data_folder.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace engine {
namespace {

EnvLookup fakeEnvironment(std::map<std::string, std::string> values) {
    return [values](const char* name) -> std::optional<std::string> {
        auto it = values.find(name);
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
    EXPECT_TRUE(folder->is_absolute());
    EXPECT_EQ(folder->filename(), "dir");
}

TEST(LanguageFromEnvironment, LcAllThenLcMessagesThenLang) {
    EXPECT_EQ(languageFromEnvironment(fakeEnvironment(
                  {{"LC_ALL", "zh_TW.UTF-8"}, {"LC_MESSAGES", "ja_JP"}, {"LANG", "en_US"}})),
              SystemLanguage::ChineseTraditional);
    EXPECT_EQ(languageFromEnvironment(fakeEnvironment({{"LC_MESSAGES", "ja_JP"}, {"LANG", "zh"}})),
              SystemLanguage::Japanese);
    EXPECT_EQ(languageFromEnvironment(fakeEnvironment({{"LANG", "zh_CN.UTF-8"}})),
              SystemLanguage::ChineseSimplified);
    EXPECT_EQ(languageFromEnvironment(fakeEnvironment({})), SystemLanguage::English);
}

}  // namespace
}  // namespace engine
