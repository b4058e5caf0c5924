// System language names and the language of a locale.

#include "engine/platform/system_language.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

struct LocaleCase {
    const char* locale;
    SystemLanguage language;
};

TEST(SystemLanguage, LocalesMapToTheFrameworksLanguages) {
    // For Chinese, the region or script picks the variant: CN, SG and Hans give simplified, TW,
    // HK, MO and Hant give traditional, and a bare "zh" stays plain Chinese. An encoding after the
    // dot or a modifier after the @ changes nothing. "C", "POSIX", an empty text and an
    // unrecognised code all fall back to English, not to Unknown.
    const LocaleCase cases[] = {
        {"zh_CN.UTF-8", SystemLanguage::ChineseSimplified},
        {"zh_SG", SystemLanguage::ChineseSimplified},
        {"zh-Hans", SystemLanguage::ChineseSimplified},
        {"zh_TW.UTF-8", SystemLanguage::ChineseTraditional},
        {"zh_HK", SystemLanguage::ChineseTraditional},
        {"zh_MO", SystemLanguage::ChineseTraditional},
        {"zh-Hant-TW", SystemLanguage::ChineseTraditional},
        {"zh", SystemLanguage::Chinese},
        {"zh.UTF-8", SystemLanguage::Chinese},
        {"en_US.UTF-8", SystemLanguage::English},
        {"ja_JP.UTF-8", SystemLanguage::Japanese},
        {"de_DE@euro", SystemLanguage::German},
        {"pt_BR", SystemLanguage::Portuguese},
        {"nb_NO", SystemLanguage::Norwegian},
        {"C", SystemLanguage::English},
        {"POSIX", SystemLanguage::English},
        {"", SystemLanguage::English},
        {"xx_YY", SystemLanguage::English},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(systemLanguageFromLocale(c.locale), c.language) << c.locale;
    }
}

TEST(SystemLanguage, NamesRoundTripAndIgnoreCase) {
    // The loop counts on the enum values running from 0 without gaps and on Unknown being last; a
    // value placed after Unknown would not be tested.
    for (int i = 0; i <= static_cast<int>(SystemLanguage::Unknown); ++i) {
        const auto language = static_cast<SystemLanguage>(i);
        EXPECT_EQ(systemLanguageFromName(systemLanguageName(language)), language)
            << systemLanguageName(language);
    }
    EXPECT_STREQ(systemLanguageName(SystemLanguage::ChineseTraditional), "ChineseTraditional");
    EXPECT_EQ(systemLanguageFromName("chinesesimplified"), SystemLanguage::ChineseSimplified);
    // A name that matches nothing gives nullopt, which stays distinct from Unknown, itself a name
    // that round-trips.
    EXPECT_EQ(systemLanguageFromName("Klingon"), std::nullopt);
}

}  // namespace
}  // namespace engine
