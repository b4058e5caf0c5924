/*
 * Turns script text into checked Command values. loadScript reads a file and hands its text to
 * parseScript, which feeds it line by line to parseScriptLine; that one trims the line, skips
 * blanks and comments, and lets parseCommand look the first word up in the syntax table. The table
 * row decides how the rest of the line is read. Inside the parser a reason travels as a string,
 * empty for success, and parseScriptLine adds the script name and line number to it.
 */
#include "app/script.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/input/key_names.h"
#include "engine/render/utf8.h"

namespace app {

namespace {

using Kind = Command::Kind;

// The largest frame count a double holds exactly: a bigger `frames N` would
// not run the number of frames written.
constexpr double kMostFrames = 9007199254740992.0;  // 2^53

// What follows the command word: numbers, a rest-of-line text, a key, or nothing.
enum class Arguments { None, Numbers, Text, KeyName };

// numberCount is compared only for Arguments::Numbers; usage ends up in the error messages.
struct Syntax {
    Kind kind;
    Arguments arguments;
    int numberCount = 0;
    const char* usage;
};

// The counts must cover the indices checkNumbers reads: it takes n[4] for drag and pinch, so their
// rows need 5 numbers.
const std::map<std::string, Syntax, std::less<>>& syntaxes() {
    static const std::map<std::string, Syntax, std::less<>> table = {
        {"frames", {Kind::Frames, Arguments::Numbers, 1, "frames N"}},
        {"wait", {Kind::Wait, Arguments::Numbers, 1, "wait SECONDS"}},
        {"tap", {Kind::Tap, Arguments::Text, 0, "tap PATH"}},
        {"press", {Kind::Press, Arguments::Text, 0, "press PATH"}},
        {"release", {Kind::Release, Arguments::None, 0, "release"}},
        {"drag", {Kind::Drag, Arguments::Numbers, 5, "drag X1 Y1 X2 Y2 SECONDS"}},
        {"tapat", {Kind::TapAt, Arguments::Numbers, 2, "tapat X Y"}},
        {"key", {Kind::Key, Arguments::KeyName, 0, "key NAME"}},
        {"pause", {Kind::Pause, Arguments::None, 0, "pause"}},
        {"resume", {Kind::Resume, Arguments::None, 0, "resume"}},
        {"resize", {Kind::Resize, Arguments::Numbers, 2, "resize W H"}},
        {"screenshot", {Kind::Screenshot, Arguments::Text, 0, "screenshot FILE"}},
        {"dump", {Kind::Dump, Arguments::Text, 0, "dump FILE"}},
        {"pinch", {Kind::Pinch, Arguments::Numbers, 5, "pinch X Y D1 D2 SECONDS"}},
    };
    return table;
}

// Stripping "\r" lets scripts with CRLF line ends parse. Blanks inside the text stay, so "  tap A
// B \r" becomes "tap A B".
std::string trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// The whole word must be consumed, so "12px" fails although it starts with a number, while "1e3"
// passes. from_chars also accepts "inf" and "nan", which isfinite turns away.
bool parseNumber(const std::string& word, double& value) {
    const char* end = word.data() + word.size();
    auto [ptr, ec] = std::from_chars(word.data(), end, value);
    return ec == std::errc() && ptr == end && std::isfinite(value);
}

// Range rules beyond "is a number"; empty when the numbers are acceptable.
std::string checkNumbers(const Command& c) {
    const auto& n = c.numbers;
    auto whole = [](double v) { return v == std::floor(v); };
    switch (c.kind) {
        case Kind::Frames:
            if (n[0] < 0 || !whole(n[0])) return "frames wants a whole number of frames, 0 or more";
            return n[0] <= kMostFrames ? "" : "frames wants at most 9007199254740992 frames";
        case Kind::Wait:
            return n[0] >= 0 ? "" : "wait wants seconds, 0 or more";
        case Kind::Drag:
        case Kind::Pinch:
            return n[4] >= 0 ? "" : "the duration must be 0 seconds or more";
        case Kind::Resize:
            return n[0] >= 1 && n[1] >= 1 && whole(n[0]) && whole(n[1]) && n[0] <= 16384 &&
                           n[1] <= 16384
                       ? ""
                       : "resize wants a width and a height of 1 to 16384 pixels";
        // tapat has no range rule: any two finite numbers pass, negative ones included.
        default:
            return "";
    }
}

// A key name, or a chord of names joined by "+" whose last key is pressed
// while the others are held.
std::string parseKeys(const std::string& text, Command& command, const std::string& usage) {
    std::vector<engine::Key> keys;
    // For "Ctrl+Shift+Z" the names start at 0, 5 and 11. The last search finds no "+", so the loop
    // ends with three keys: Z becomes the key, and Ctrl and Shift the held ones.
    for (std::size_t start = 0;;) {
        const std::size_t plus = text.find('+', start);
        const std::string name =
            text.substr(start, plus == std::string::npos ? plus : plus - start);
        const auto key = engine::keyFromName(name);
        // A leading, doubled or trailing "+" gives an empty name; if that is refused, the message
        // quotes the whole chord, since an empty name would tell the reader nothing.
        if (!key) return "unknown key \"" + (name.empty() ? text : name) + "\"" + usage;
        keys.push_back(*key);
        if (plus == std::string::npos) break;
        start = plus + 1;
    }
    // The loop stores a key before it can break, so back() always has an element here.
    command.key = keys.back();
    keys.pop_back();
    command.held = std::move(keys);
    return "";
}

// Parses one command line; returns the reason when it is not a command.
std::string parseCommand(const std::string& line, Command& command) {
    std::istringstream words(line);
    std::string word;
    words >> word;
    auto it = syntaxes().find(word);
    if (it == syntaxes().end()) return "unknown command \"" + word + "\"";
    const Syntax& syntax = it->second;
    command.kind = syntax.kind;
    // Cutting at word.size() relies on the line starting with its command word, which holds
    // because parseScriptLine trims it first.
    const std::string rest = trim(line.substr(word.size()));
    const std::string usage = std::string(" (usage: ") + syntax.usage + ")";
    switch (syntax.arguments) {
        case Arguments::None:
            return rest.empty() ? "" : word + " takes no arguments" + usage;
        case Arguments::Text:
            command.path = rest;
            if (rest.empty()) return word + " wants an argument" + usage;
            // A path stops at a NUL for the file system: refuse it rather than
            // act on a shorter path than the one written.
            return rest.find('\0') == std::string::npos ? "" : word + " argument holds a NUL byte";
        case Arguments::KeyName:
            return parseKeys(rest, command, usage);
        case Arguments::Numbers:
            break;
    }
    std::istringstream numbers(rest);
    while (numbers >> word) {
        double value = 0;
        if (!parseNumber(word, value)) return "\"" + word + "\" is not a number" + usage;
        command.numbers.push_back(value);
    }
    // This must come before checkNumbers, which indexes the vector without looking at its size.
    if (static_cast<int>(command.numbers.size()) != syntax.numberCount)
        return (static_cast<int>(command.numbers.size()) < syntax.numberCount ? "too few"
                                                                              : "too many") +
               std::string(" arguments") + usage;
    return checkNumbers(command);
}

}  // namespace

ParsedLine parseScriptLine(const std::string& raw, int number, const std::string& name) {
    ParsedLine parsed;
    const std::string line = trim(raw);
    if (line.empty() || line[0] == '#') return parsed;
    Command command;
    command.line = number;
    command.text = line;
    const std::string reason = parseCommand(line, command);
    if (!reason.empty()) {
        // The complete message is escaped at once, because both the script name and the quoted
        // line may hold arbitrary bytes.
        parsed.error = printable(name + ":" + std::to_string(number) + ": " + line + ": " + reason);
        return parsed;
    }
    parsed.command = std::move(command);
    return parsed;
}

// Stops at the first bad line. Commands parsed before it remain in the result, so callers must
// test ok() before using the script. Skipped lines still count, which keeps the numbers in
// messages equal to those in the file.
ParsedScript parseScript(const std::string& text, const std::string& name) {
    ParsedScript parsed;
    parsed.script.name = name;
    std::istringstream lines(text);
    std::string raw;
    for (int number = 1; std::getline(lines, raw); ++number) {
        ParsedLine line = parseScriptLine(raw, number, name);
        if (!line.ok()) {
            parsed.error = std::move(line.error);
            return parsed;
        }
        if (line.command) parsed.script.commands.push_back(std::move(*line.command));
    }
    return parsed;
}

ParsedScript loadScript(const std::filesystem::path& file) {
    ParsedScript failed;
    std::error_code error;
    // Opening a folder as a stream can succeed on Linux, so it is ruled out before the open.
    if (std::filesystem::is_directory(file, error)) {
        failed.error = printable(file.string()) + ": a folder, not a script";
        return failed;
    }
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    // An empty file sets the fail bit on `text`, not on `in`, and so parses as a script without
    // commands.
    if (in) text << in.rdbuf();
    if (!in || in.bad()) {
        failed.error = printable(file.string()) + ": the script cannot be read";
        return failed;
    }
    return parseScript(text.str(), file.string());
}

std::string printable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    auto escape = [&out](unsigned char byte) {
        // Four characters and the terminating NUL, as in \x1B.
        char hex[5];
        std::snprintf(hex, sizeof hex, "\\x%02X", byte);
        out += hex;
    };
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x20 || byte == 0x7F) {
            escape(byte);
            ++i;
            continue;
        }
        std::size_t next = i;
        const char32_t c = engine::utf8::next(text, next);
        // A replacement character that used up one byte marks an invalid byte. A real U+FFFD in
        // the text takes three bytes in UTF-8 and is kept.
        if (c == 0xFFFD && next == i + 1) {
            escape(byte);
        } else {
            out.append(text.substr(i, next - i));
        }
        i = next;
    }
    return out;
}

}  // namespace app
