/*
 * Checks a dump of the running game, its data folder and its log for states that must not occur.
 * Each check returns a list of readable faults, empty when the rule holds, and changes nothing it
 * looks at. The two log checks differ only in how they gather level and text pairs; both hand them
 * to classify(), which lets through the lines described by expectedLogLines(). The cell and
 * thumbnail checks recognise their keys and file names through skipNumber().
 */
#include "tests/soak/invariants.h"

#include <cctype>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <utility>

#include "engine/render/image_codec.h"
#include "game/base/catalogue.h"
#include "game/base/map_keys.h"

namespace soak {

namespace {

using Json = nlohmann::json;

// A missing key and a stored empty string give the same result, and the grid check reads both as
// an empty cell.
std::string storedText(const Json& dump, const std::string& key) {
    const Json& strings = dump["prefs"]["strings"];
    const auto it = strings.find(key);
    return it == strings.end() ? std::string() : it->get<std::string>();
}

// Digits from `at` up to the next `_` or the end; where they stop, or npos.
std::size_t skipNumber(const std::string& text, std::size_t at) {
    const std::size_t start = at;
    while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) ++at;
    // No digit at the start is a failure, not an empty number. In "map_12_3", starting at 4, the
    // result is 6, the place of the next underscore.
    return at == start ? std::string::npos : at;
}

// "map_<n>_<x>_<y>": a cell entry (not a road shape, not a fused group).
bool isCellKey(const std::string& key) {
    if (key.rfind("map_", 0) != 0) return false;
    std::size_t at = 4;
    // Three numbers, with an underscore required after the first two. "map_1_8_8" passes;
    // "map_1_8" fails because the text ends where the second underscore should be.
    for (int number = 0; number < 3; ++number) {
        at = skipNumber(key, at);
        if (at == std::string::npos) return false;
        if (number < 2) {
            if (at >= key.size() || key[at] != '_') return false;
            ++at;
        }
    }
    // Anything after the third number, as in "map_1_8_8_2", makes it another sort of key.
    return at == key.size();
}

bool looksLikeFault(const std::string& level) { return level == "warning" || level == "error"; }

// Only the text is matched against the expected lines, so an expected text passes both as a
// warning and as an error. Info lines are skipped.
Faults classify(const std::vector<std::pair<std::string, std::string>>& lines) {
    Faults faults;
    for (const auto& [level, text] : lines) {
        if (!looksLikeFault(level)) continue;
        bool expected = false;
        for (const auto& line : expectedLogLines())
            expected = expected || line.matches(text);
        if (!expected) faults.push_back("unexpected " + level + " in the log: " + text);
    }
    return faults;
}

}  // namespace

Faults gridAgreesWithStore(const Json& dump) {
    Faults faults;
    const std::string map = dump.value("mapname", "");
    if (map.empty()) return {"the game scene is open but no map is being edited"};
    int cells = 0;
    for (const Json& object : dump["objects"]) {
        for (const Json& component : object["components"]) {
            if (component["type"] != "GameUnit") continue;
            ++cells;
            const Json& fields = component["fields"];
            const int x = fields["x"], y = fields["y"];
            const std::string inGrid = fields["jianzhu"];
            const std::string stored = storedText(dump, town::CellKey(map, x, y));
            // The store may hold nothing for an empty cell while the grid names it 空地, so the two
            // are brought to the same word before comparing.
            const std::string inStore = stored.empty() ? town::toText(town::建筑::空地) : stored;
            if (inGrid != inStore)
                faults.push_back("cell " + std::to_string(x) + "_" + std::to_string(y) + " of " +
                                 map + ": the grid holds " + inGrid + ", the store " +
                                 (stored.empty() ? "nothing" : stored));
        }
    }
    // Without this count, a dump with no GameUnit at all would compare nothing and pass.
    if (cells != 18 * 18)
        faults.push_back("the game scene has " + std::to_string(cells) + " cell records, not 324");
    return faults;
}

Faults storedCellsNameKinds(const Json& dump) {
    Faults faults;
    for (const auto& [key, value] : dump["prefs"]["strings"].items()) {
        if (!isCellKey(key)) continue;
        const std::string kind = value.get<std::string>();
        // An empty value stands for an empty cell and is allowed; any other text must convert to a
        // kind.
        if (!kind.empty() && !town::fromText<town::建筑>(kind))
            faults.push_back("stored cell " + key + " holds \"" + kind + "\", which is no kind");
    }
    return faults;
}

Faults thumbnailsAreWhole(const std::filesystem::path& dataFolder) {
    Faults faults;
    // With the error code, a folder that cannot be opened gives an empty listing and so no faults,
    // where the plain constructor would throw.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(dataFolder, error)) {
        const std::string name = entry.path().filename().string();
        // The length check asks for at least one digit, as "map_.png" has 8 characters. For
        // "map_3.png" the digits stop at 5, which is 9 - 4, so nothing else stands between the
        // number and the ending.
        const bool thumbnail = name.rfind("map_", 0) == 0 && name.size() > 8 &&
                               name.compare(name.size() - 4, 4, ".png") == 0 &&
                               skipNumber(name, 4) == name.size() - 4;
        if (!thumbnail) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                              std::istreambuf_iterator<char>());
        // Only a file with content that does not decode is a fault; one of zero bytes is passed
        // over.
        if (!bytes.empty() && !engine::decodeImage(bytes))
            faults.push_back("thumbnail " + name + " is not a whole picture (" +
                             std::to_string(bytes.size()) + " bytes)");
    }
    return faults;
}

// The dump and the file must describe the same moment, since any preference changed between them
// is reported as a difference.
Faults storeFileMatches(const Json& dump, const engine::PreferenceEntries& onDisk) {
    Faults faults;
    std::map<std::string, engine::PreferenceValue> inMemory;
    for (const auto& [key, value] : dump["prefs"]["ints"].items())
        inMemory[key] = value.get<int>();
    for (const auto& [key, value] : dump["prefs"]["strings"].items())
        inMemory[key] = value.get<std::string>();
    // Text is quoted so that the number 1 and the string "1", which compare as different values,
    // also look different in the message.
    auto show = [](const engine::PreferenceValue& value) {
        if (const int* number = std::get_if<int>(&value)) return std::to_string(*number);
        return "\"" + std::get<std::string>(value) + "\"";
    };
    for (const auto& [key, value] : inMemory) {
        const auto it = onDisk.find(key);
        if (it == onDisk.end()) faults.push_back("the store file lacks " + key);
        else if (it->second != value)
            faults.push_back("the store file holds " + key + " = " + show(it->second) +
                             ", the game " + show(value));
    }
    // Values were compared in the first pass; this one only looks for keys the game no longer has.
    for (const auto& [key, value] : onDisk) {
        if (!inMemory.count(key))
            faults.push_back("the store file holds " + key + " = " + show(value) +
                             ", which the game does not");
    }
    return faults;
}

namespace {

ExpectedLine exactly(std::string text, const char* why) {
    return {[text](const std::string& line) { return line == text; }, why};
}

// The prefix must be followed by digits and nothing more: "BackIndex3" matches, while "BackIndex"
// and "BackIndex3x" stay faults.
ExpectedLine numbered(std::string prefix, const char* why) {
    return {[prefix](const std::string& line) {
                return line.compare(0, prefix.size(), prefix) == 0 &&
                       skipNumber(line, prefix.size()) == line.size();
            },
            why};
}

// "<side message>cell (X, Y) is outside the map", for a cell that is.
ExpectedLine outsideTheMap(std::string side, const char* why) {
    return {[side](const std::string& line) {
                int x = 0, y = 0;
                char rest[32] = {};
                const std::string prefix = side + "cell (";
                if (line.compare(0, prefix.size(), prefix) != 0) return false;
                // All three parts must be read. The last takes up to 31 characters, which with the
                // closing zero fills rest exactly, and it keeps its leading space for the
                // comparison below.
                if (std::sscanf(line.c_str() + prefix.size(), "%d, %d)%31[^\n]", &x, &y, rest) != 3)
                    return false;
                // Cells run from 0 to 17 both ways. (-1, 5) and (18, 0) are expected here, but the
                // same message about (17, 17) remains a fault.
                const bool outside = x < 0 || y < 0 || x >= 18 || y >= 18;
                return outside && std::string(rest) == " is outside the map";
            },
            why};
}

}  // namespace

const std::vector<ExpectedLine>& expectedLogLines() {
    static const char* counters =
        "the exits' interstitial counters are written to the error log each time they change";
    static const char* edge = "a road on the edge of the map logs its outer side at every refresh";
    // Built on the first call and kept for the rest of the program, so the returned reference
    // stays valid. One match is enough for a line, so the order has no effect.
    static const std::vector<ExpectedLine> lines = {
        numbered("BackIndex", counters),
        numbered("selectIndex", counters),
        numbered("tujianIndex", counters),
        exactly("LoadInterstitial: this run has no mobile-ads service",
                "a desktop run has no ads: the exits go on at once"),
        {[](const std::string& line) {
             // Only the start is compared, so whatever follows the comma is accepted.
             return line.rfind("##Error##:需要监听CPNSData.OnLogEvent,", 0) == 0;
         },
         "the parents' area logs its events and, with no analytics listener (the app registers "
         "none), asks for one on the error log"},
        exactly("Error! 需要监听 PromoIconManager.Instance.AnalyticsListener",
                "the promotion icons ask for an analytics listener the app does not register"),
        {[](const std::string& line) {
             const std::string tail = " not saved: the map was closed before it was drawn";
             // The size is compared before the subtraction, which would wrap round for a line
             // shorter than the tail.
             return line.rfind("Photo ", 0) == 0 && line.size() > tail.size() &&
                    line.compare(line.size() - tail.size(), tail.size(), tail) == 0;
         },
         "a town photo is drawn a band per frame; one still being drawn when the child leaves "
         "the map is dropped with this line"},
        exactly("Privacy policy: no web host",
                "a headless run reaches no server, so the parents' privacy link has no host"),
        outsideTheMap("左侧道路展开错误，错误原因为：", edge),
        outsideTheMap("右侧道路展开错误，错误原因为：", edge),
        outsideTheMap("上方道路展开错误，错误原因为：", edge),
        outsideTheMap("下侧道路展开错误，错误原因为：", edge),
    };
    return lines;
}

Faults unexpectedLogLines(const Json& dump) {
    std::vector<std::pair<std::string, std::string>> lines;
    for (const Json& line : dump["log"]) lines.emplace_back(line["level"], line["text"]);
    return classify(lines);
}

// Takes the log as text, where each entry starts with its level: "[warning] BackIndex3" becomes
// the pair warning and "BackIndex3". A line without such a mark, like the second line of a longer
// message, is left out.
Faults unexpectedLogFileLines(const std::string& logText) {
    std::vector<std::pair<std::string, std::string>> lines;
    std::istringstream in(logText);
    std::string raw;
    while (std::getline(in, raw)) {
        for (const char* level : {"info", "warning", "error"}) {
            const std::string mark = std::string("[") + level + "] ";
            if (raw.compare(0, mark.size(), mark) == 0) lines.emplace_back(level, raw.substr(mark.size()));
        }
    }
    return classify(lines);
}

}  // namespace soak
