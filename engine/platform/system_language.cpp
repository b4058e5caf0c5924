/*
 * Converts between languages, their names and locale strings. Both name directions scan one table;
 * a locale is cut down to its language code and looked up in a second table, except "zh", which
 * goes to a helper that looks for the script. The fallbacks differ: an unrecognised name gives
 * none, while an unrecognised locale gives English.
 */
#include "engine/platform/system_language.h"

#include <cctype>
#include <string>
#include <utility>

#include "engine/core/ascii_case.h"

namespace engine {

namespace {

using L = SystemLanguage;

// A language needs a row here to be printed and to be parsed by name; the code table below serves
// locales only.
constexpr std::pair<L, const char*> kNames[] = {
    {L::Afrikaans, "Afrikaans"},
    {L::Arabic, "Arabic"},
    {L::Basque, "Basque"},
    {L::Belarusian, "Belarusian"},
    {L::Bulgarian, "Bulgarian"},
    {L::Catalan, "Catalan"},
    {L::Chinese, "Chinese"},
    {L::Czech, "Czech"},
    {L::Danish, "Danish"},
    {L::Dutch, "Dutch"},
    {L::English, "English"},
    {L::Estonian, "Estonian"},
    {L::Faroese, "Faroese"},
    {L::Finnish, "Finnish"},
    {L::French, "French"},
    {L::German, "German"},
    {L::Greek, "Greek"},
    {L::Hebrew, "Hebrew"},
    {L::Hungarian, "Hungarian"},
    {L::Icelandic, "Icelandic"},
    {L::Indonesian, "Indonesian"},
    {L::Italian, "Italian"},
    {L::Japanese, "Japanese"},
    {L::Korean, "Korean"},
    {L::Latvian, "Latvian"},
    {L::Lithuanian, "Lithuanian"},
    {L::Norwegian, "Norwegian"},
    {L::Polish, "Polish"},
    {L::Portuguese, "Portuguese"},
    {L::Romanian, "Romanian"},
    {L::Russian, "Russian"},
    {L::SerboCroatian, "SerboCroatian"},
    {L::Slovak, "Slovak"},
    {L::Slovenian, "Slovenian"},
    {L::Spanish, "Spanish"},
    {L::Swedish, "Swedish"},
    {L::Thai, "Thai"},
    {L::Turkish, "Turkish"},
    {L::Ukrainian, "Ukrainian"},
    {L::Vietnamese, "Vietnamese"},
    {L::ChineseSimplified, "ChineseSimplified"},
    {L::ChineseTraditional, "ChineseTraditional"},
    {L::Unknown, "Unknown"},
};

// ISO 639-1 codes (and the old codes some systems still use).
constexpr std::pair<std::string_view, L> kCodes[] = {
    {"af", L::Afrikaans},     {"ar", L::Arabic},        {"eu", L::Basque},
    {"be", L::Belarusian},    {"bg", L::Bulgarian},     {"ca", L::Catalan},
    {"cs", L::Czech},         {"da", L::Danish},        {"nl", L::Dutch},
    {"en", L::English},       {"et", L::Estonian},      {"fo", L::Faroese},
    {"fi", L::Finnish},       {"fr", L::French},        {"de", L::German},
    {"el", L::Greek},         {"he", L::Hebrew},        {"iw", L::Hebrew},
    {"hu", L::Hungarian},     {"is", L::Icelandic},     {"id", L::Indonesian},
    {"in", L::Indonesian},    {"it", L::Italian},       {"ja", L::Japanese},
    {"ko", L::Korean},        {"lv", L::Latvian},       {"lt", L::Lithuanian},
    {"no", L::Norwegian},     {"nb", L::Norwegian},     {"nn", L::Norwegian},
    {"pl", L::Polish},        {"pt", L::Portuguese},    {"ro", L::Romanian},
    {"ru", L::Russian},       {"sh", L::SerboCroatian}, {"sr", L::SerboCroatian},
    {"hr", L::SerboCroatian}, {"bs", L::SerboCroatian}, {"sk", L::Slovak},
    {"sl", L::Slovenian},     {"es", L::Spanish},       {"sv", L::Swedish},
    {"th", L::Thai},          {"tr", L::Turkish},       {"uk", L::Ukrainian},
    {"vi", L::Vietnamese},
};

// Looks for script and region markers anywhere in the lower-cased text, so "_TW" and "-Hant-TW"
// both give ChineseTraditional.
SystemLanguage chineseOf(std::string_view rest) {
    // rest is what follows "zh": "", "_CN", "-Hant-TW", "_TW.UTF-8", ...
    const std::string tail = toAsciiLower(rest);
    // This list is tested before the simplified one, so it decides when both have a match:
    // "-hant-cn" is ChineseTraditional.
    for (std::string_view traditional : {"hant", "tw", "hk", "mo"}) {
        if (tail.find(traditional) != std::string::npos) return L::ChineseTraditional;
    }
    for (std::string_view simplified : {"hans", "cn", "sg"}) {
        if (tail.find(simplified) != std::string::npos) return L::ChineseSimplified;
    }
    // No marker, as with a bare "zh", leaves the script open.
    return L::Chinese;
}

}  // namespace

const char* systemLanguageName(SystemLanguage language) {
    for (const auto& [l, name] : kNames) {
        if (l == language) return name;
    }
    // Reached only for a value without a row, since Unknown has its own.
    return "Unknown";
}

// Ignores ASCII letter case, so "chinesesimplified" is found. "unknown" is a row too and gives
// Unknown, not none.
std::optional<SystemLanguage> systemLanguageFromName(std::string_view name) {
    const std::string wanted = toAsciiLower(name);
    for (const auto& [l, n] : kNames) {
        if (toAsciiLower(n) == wanted) return l;
    }
    return std::nullopt;
}

// "pt_BR.UTF-8" is cut at index 2 to "pt" and gives Portuguese; the region matters only for
// Chinese.
SystemLanguage systemLanguageFromLocale(std::string_view locale) {
    // Language code first: letters up to "_", "-", "." or "@".
    const auto end = locale.find_first_of("_-.@");
    // With no separator `end` is npos and the whole text is the code. An empty locale gives an
    // empty code, which ends as English.
    const std::string code = toAsciiLower(locale.substr(0, end));
    if (code == "zh") {
        // substr(npos) would throw, so a bare "zh" gets an empty rest. "zh_TW.UTF-8" leaves
        // "_TW.UTF-8", which is cut to "_TW" below.
        const std::string_view rest = end == std::string_view::npos ? "" : locale.substr(end);
        // An encoding or modifier alone ("zh.UTF-8") says nothing about the script.
        return chineseOf(rest.substr(0, rest.find_first_of(".@")));
    }
    for (const auto& [c, l] : kCodes) {
        if (c == code) return l;
    }
    // Also the answer for "C" and "POSIX", whose codes match no row.
    return L::English;
}

}  // namespace engine
