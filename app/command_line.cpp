/*
 * Turns the program's arguments into an AppOptions and builds the help and version texts.
 * parseCommandLine walks the arguments from left to right: flags without a value are handled in
 * the loop itself, while an option with a value is looked up in a table of small functions. Each
 * of these checks its text, stores the result in the options and returns an empty string or the
 * message to show. The first message ends the walk, so later arguments are not read, while what
 * was stored before it stays in the result. A repeated option overwrites what the earlier one
 * stored.
 */
#include "app/command_line.h"

#include <charconv>
#include <functional>
#include <limits>
#include <map>

namespace app {

namespace {

// Reads the whole text as a T from min to max, both included, or gives none. from_chars skips no
// blanks and takes no plus sign, and it has to stop exactly at the end, so "12a" fails although 12
// was read. An empty text fails too, and a number too large for T is reported as an error instead
// of wrapping.
template <class T>
std::optional<T> wholeNumber(const std::string& text, T min, T max) {
    T value{};
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || value < min || value > max) return std::nullopt;
    return value;
}

// Splits at the first x or X, so "1280x720" gives 1280 and 720. The rest must be one number:
// "1280x720x2" fails on "720x2", and "x720" fails on its empty first half. Neither side can be
// zero or negative.
std::optional<std::pair<int, int>> size(const std::string& text) {
    const auto x = text.find_first_of("xX");
    if (x == std::string::npos) return std::nullopt;
    auto w = wholeNumber<int>(text.substr(0, x), 1, 16384);
    auto h = wholeNumber<int>(text.substr(x + 1), 1, 16384);
    if (!w || !h) return std::nullopt;
    return std::pair{*w, *h};
}

// A decimal number from min to max ("0.25"), or none.
std::optional<double> decimal(const std::string& text, double min, double max) {
    double value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The range is tested as "not inside" because from_chars also accepts "nan": comparisons with
    // NaN are false, so value < min || value > max would let it through.
    if (ec != std::errc() || ptr != end || !(value >= min && value <= max)) return std::nullopt;
    return value;
}

// Shared by the messages of both review options, so that they list the same codes.
std::string reviewCodes() {
    return "NoError, StoreNotFound, ErrorRequestingFlow or ErrorLaunchingFlow";
}

// Counts from 0 up to, but not including, Unknown. This relies on Unknown coming after the named
// languages; one placed behind it would be missing from the list.
std::string languageList() {
    std::string list;
    for (int i = 0; i < static_cast<int>(engine::SystemLanguage::Unknown); ++i) {
        if (!list.empty()) list += ", ";
        list += engine::systemLanguageName(static_cast<engine::SystemLanguage>(i));
    }
    return list;
}

using ValueOption = std::function<std::string(AppOptions&, const std::string& value)>;

// The map is built at the first call and kept, so the iterators parseCommandLine gets from two
// calls belong to the same map and can be compared. A new option with a value needs an entry here
// and its own lines in helpText.
const std::map<std::string, ValueOption>& valueOptions() {
    static const std::map<std::string, ValueOption> options = {
        {"--script",
         [](AppOptions& o, const std::string& v) {
             // Stored before it is checked, as in several entries below. After an error the
             // options can therefore hold the refused value, so a caller has to look at ok()
             // before using them.
             o.script = v;
             return v.empty() ? std::string("--script wants a script file") : std::string();
         }},
        {"--frames",
         [](AppOptions& o, const std::string& v) {
             // The upper bound is the type's own maximum, so the range test only refuses negative
             // counts; overflow already fails in from_chars. 0 is accepted and differs from an
             // absent --frames, which leaves the optional empty.
             o.frames = wholeNumber<std::int64_t>(v, 0, std::numeric_limits<std::int64_t>::max());
             return o.frames ? std::string() : "--frames wants a whole number of frames, not " + v;
         }},
        {"--size",
         [](AppOptions& o, const std::string& v) {
             auto s = size(v);
             if (!s) return "--size wants WIDTHxHEIGHT in pixels (e.g. 1280x720), not " + v;
             o.width = s->first;
             o.height = s->second;
             // Lets later code tell an explicit 1280x720 from the same default. A refused size
             // returns before this point and leaves all three fields as they were.
             o.sizeGiven = true;
             return std::string();
         }},
        {"--data-dir",
         [](AppOptions& o, const std::string& v) {
             o.dataFolder = v;
             return v.empty() ? std::string("--data-dir wants a folder") : std::string();
         }},
        {"--lang",
         [](AppOptions& o, const std::string& v) {
             o.language = engine::systemLanguageFromName(v);
             return o.language
                        ? std::string()
                        : "--lang: unknown language " + v + " (one of " + languageList() + ")";
         }},
        {"--device",
         [](AppOptions& o, const std::string& v) {
             // The device field is not optional, so the lookup is held aside and copied only when
             // it found a profile.
             auto device = engine::deviceProfileFromName(v);
             if (!device) return "--device wants desktop, android or ios, not " + v;
             o.device = *device;
             return std::string();
         }},
        {"--seed",
         [](AppOptions& o, const std::string& v) {
             // Parsed as an unsigned 32-bit number: 4294967295 is taken, 4294967296 is out of
             // range, and "-1" fails because from_chars reads no minus sign for unsigned types.
             // Seed 0 is a value of its own, not the same as no seed.
             o.seed = wholeNumber<std::uint32_t>(v, 0, std::numeric_limits<std::uint32_t>::max());
             return o.seed ? std::string()
                           : "--seed wants a whole number from 0 to 4294967295, not " + v;
         }},
        {"--scene",
         [](AppOptions& o, const std::string& v) {
             o.scene = v;
             return v.empty() ? std::string("--scene wants a scene name") : std::string();
         }},
        {"--assets",
         [](AppOptions& o, const std::string& v) {
             o.assetFolder = v;
             return v.empty() ? std::string("--assets wants a folder") : std::string();
         }},
        {"--promo-host",
         [](AppOptions& o, const std::string& v) {
             // rfind from position 0 can match only at the start, which makes it a prefix test.
             // The prefix has 8 characters, so the size test asks for at least one more, and the
             // search starts at 8 to pass over the scheme's own slashes. A path is refused, even a
             // lone trailing slash.
             const bool https = v.rfind("https://", 0) == 0 && v.size() > 8 &&
                                v.find_first_of(" /?#", 8) == std::string::npos;
             if (!https) return "--promo-host wants https://HOST[:PORT], not " + v;
             o.promoHost = v;
             return std::string();
         }},
        {"--ca-file",
         [](AppOptions& o, const std::string& v) {
             o.caFile = v;
             return v.empty() ? std::string("--ca-file wants a PEM file") : std::string();
         }},
        {"--ad-latency",
         [](AppOptions& o, const std::string& v) {
             auto seconds = decimal(v, 0, 60);
             if (!seconds) return "--ad-latency wants seconds from 0 to 60, not " + v;
             // One value sets the delay of both services; there is no separate option for the
             // review service.
             o.services.ads.latencySeconds = *seconds;
             o.services.review.latencySeconds = *seconds;
             return std::string();
         }},
        {"--ad-fill",
         [](AppOptions& o, const std::string& v) {
             // Both bounds are valid rates. "1.5" gives the message and leaves fillRate unchanged.
             auto rate = decimal(v, 0, 1);
             if (!rate) return "--ad-fill wants a fill rate from 0 to 1, not " + v;
             o.services.ads.fillRate = *rate;
             return std::string();
         }},
        {"--ad-error",
         [](AppOptions& o, const std::string& v) {
             o.services.ads.failure = engine::adErrorCodeFromName(v);
             return o.services.ads.failure ? std::string()
                                           : "--ad-error wants NoFill, NetworkError, "
                                             "InvalidRequest or InternalError, not " +
                                                 v;
         }},
        {"--review-error",
         [](AppOptions& o, const std::string& v) {
             // This option and the next write separate fields, so the request and the launch can
             // be made to fail independently of each other.
             auto code = engine::reviewErrorCodeFromName(v);
             if (!code) return "--review-error wants " + reviewCodes() + ", not " + v;
             o.services.review.requestError = *code;
             return std::string();
         }},
        {"--review-launch-error",
         [](AppOptions& o, const std::string& v) {
             auto code = engine::reviewErrorCodeFromName(v);
             if (!code) return "--review-launch-error wants " + reviewCodes() + ", not " + v;
             o.services.review.launchError = *code;
             return std::string();
         }},
    };
    return options;
}

}  // namespace

// Expects the arguments without the program name, since the first element is read as an option
// like the others. --help and --version only set their flags and the walk goes on, so a bad option
// after them still gives an error.
ParsedCommandLine parseCommandLine(const std::vector<std::string>& arguments) {
    ParsedCommandLine parsed;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--headless") {
            parsed.options.headless = true;
            continue;
        }
        if (argument == "--script-stdin") {
            parsed.options.scriptFromStdin = true;
            continue;
        }
        if (argument == "--run-in-background") {
            parsed.options.runInBackground = true;
            continue;
        }
        if (argument == "--version") {
            parsed.options.version = true;
            continue;
        }
        if (argument == "--help" || argument == "-h") {
            parsed.options.help = true;
            continue;
        }
        // The whole argument is the key, so "--seed=5" is unknown; the value has to be the next
        // argument.
        auto option = valueOptions().find(argument);
        if (option == valueOptions().end()) {
            parsed.error = "unknown option " + argument + " (see --help)";
            return parsed;
        }
        if (i + 1 >= arguments.size()) {
            parsed.error = argument + " wants a value (see --help)";
            return parsed;
        }
        // ++i steps onto the value and the loop's own ++i then passes it. The value is taken as it
        // stands, even with leading dashes: "--script --headless" names a script file "--headless"
        // and does not set headless.
        parsed.error = option->second(parsed.options, arguments[++i]);
        if (!parsed.ok()) return parsed;
    }
    // Tested after the loop because the two options can come in either order. Errors from the loop
    // have returned by now, so none is overwritten here.
    if (parsed.options.script && parsed.options.scriptFromStdin)
        parsed.error = "--script and --script-stdin: one script at a time";
    return parsed;
}

// Starting from a std::string makes each + append text rather than add pointers.
std::string versionText() { return std::string("tinytown ") + TOWN_VERSION + "\n"; }

// Only the program name is filled in. The defaults, ranges and code names are written out by hand
// here, not taken from AppOptions or the option table, so a change there has to be repeated in
// this text.
std::string helpText(const std::string& program) {
    return "Usage: " + program +
           " [options]\n"
           "\n"
           "  --headless            run without a window (software frames in memory,\n"
           "                        fixed 1/60 s frames, no display needed)\n"
           "  --script FILE         run the automation script FILE, then quit\n"
           "                        (commands: docs/automation.md)\n"
           "  --script-stdin        read the script from standard input line by line\n"
           "                        as the run goes, answering each line on standard\n"
           "                        output (\"ok LINE\" or \"failed MESSAGE\")\n"
           "  --frames N            quit after N frames\n"
           "  --size WxH            screen size in pixels (default 1280x720)\n"
           "  --data-dir DIR        persistent data folder (default\n"
           "                        $XDG_DATA_HOME/<app id> or ~/.local/share/<app id>)\n"
           "  --lang NAME           system language: English, Chinese, ChineseSimplified,\n"
           "                        ChineseTraditional, Japanese, ... (default from\n"
           "                        LC_ALL / LC_MESSAGES / LANG)\n"
           "  --device PROFILE      desktop (mouse), android or ios (touch from the mouse)\n"
           "  --seed N              seed of the random generator (default 1 headless,\n"
           "                        from the clock in a window)\n"
           "  --scene NAME          open this scene first\n"
           "  --assets DIR          runtime asset folder (default: assets beside the\n"
           "                        binary's folder)\n"
           "  --promo-host URL      https://HOST[:PORT] serving the promotion area\n"
           "                        (default: the build's hosts; headless runs use\n"
           "                        none unless this is given)\n"
           "  --ca-file FILE        PEM file of the authorities to trust for HTTPS\n"
           "                        (default: the system's; certificates are always\n"
           "                        checked)\n"
           "  --run-in-background   keep running frames while the window is minimised\n"
           "                        or in the background (default: rest until it\n"
           "                        comes back)\n"
           "  --ad-latency SECONDS  how long the phone's ad and review services take to\n"
           "                        answer (default 0.5; ad and review services exist\n"
           "                        with --device android or ios only)\n"
           "  --ad-fill RATE        share of ad loads that are filled, 0 to 1 (default 1)\n"
           "  --ad-error CODE       every ad load fails with NoFill, NetworkError,\n"
           "                        InvalidRequest or InternalError\n"
           "  --review-error CODE   review requests fail with StoreNotFound,\n"
           "                        ErrorRequestingFlow or ErrorLaunchingFlow\n"
           "  --review-launch-error CODE  review launches fail with that code\n"
           "  --version             print the version\n"
           "  --help                this text\n"
           "\n"
           "Exit status: 0 when every script command succeeded, 1 when the run failed\n"
           "or a command failed, 2 for a bad command line.\n";
}

}  // namespace app
