#pragma once
// System languages by the names the framework gives them ("English",
// "Chinese", "ChineseSimplified", "ChineseTraditional", "Japanese", ...),
// and the language of a POSIX locale such as "zh_CN.UTF-8".

#include <optional>
#include <string_view>

namespace engine {

enum class SystemLanguage {
    Afrikaans,
    Arabic,
    Basque,
    Belarusian,
    Bulgarian,
    Catalan,
    Chinese,
    Czech,
    Danish,
    Dutch,
    English,
    Estonian,
    Faroese,
    Finnish,
    French,
    German,
    Greek,
    Hebrew,
    Hungarian,
    Icelandic,
    Indonesian,
    Italian,
    Japanese,
    Korean,
    Latvian,
    Lithuanian,
    Norwegian,
    Polish,
    Portuguese,
    Romanian,
    Russian,
    SerboCroatian,
    Slovak,
    Slovenian,
    Spanish,
    Swedish,
    Thai,
    Turkish,
    Ukrainian,
    Vietnamese,
    ChineseSimplified,
    ChineseTraditional,
    Unknown
};

const char* systemLanguageName(SystemLanguage language);
// The language of a name, ignoring letter case; none for a name no language has.
std::optional<SystemLanguage> systemLanguageFromName(std::string_view name);
// The language of a locale ("zh_CN.UTF-8", "zh_TW", "zh", "en_GB", "pt_BR@euro").
// Mainland and Singapore Chinese are simplified, Taiwan, Hong Kong and Macau
// traditional, Chinese without a region plain Chinese; "C", "POSIX", empty
// and unknown locales read as English.
SystemLanguage systemLanguageFromLocale(std::string_view locale);

}  // namespace engine
