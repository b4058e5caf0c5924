#pragma once
// Automation scripts: one command per line; blank lines and lines starting
// with # are skipped. The whole script is checked before anything runs, so
// a typo on the last line costs no run. Commands and their arguments:
//   frames N                  tap PATH           key NAME
//   wait SECONDS              press PATH         pause
//   drag X1 Y1 X2 Y2 SECONDS  release            resume
//   tapat X Y                 resize W H         screenshot FILE
//   pinch X Y D1 D2 SECONDS   dump FILE
// PATH and FILE are the rest of the line (names may contain spaces). A key
// NAME may be a chord, keys joined by "+": all but the last are held while
// the last is pressed (Ctrl+Shift+Z).

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/input.h"

namespace app {

struct Command {
    enum class Kind {
        Frames,
        Wait,
        Tap,
        Press,
        Release,
        Drag,
        TapAt,
        Key,
        Pause,
        Resume,
        Resize,
        Screenshot,
        Dump,
        Pinch
    };
    Kind kind = Kind::Frames;
    int line = 0;
    std::string text;             // the line as written, for messages
    std::string path;             // object path or file
    std::vector<double> numbers;  // numeric arguments in order
    engine::Key key = engine::Key::Other;
    std::vector<engine::Key> held;  // a chord's keys before the last, in order
};

struct Script {
    std::string name;  // file name, for messages
    std::vector<Command> commands;
};

struct ParsedScript {
    Script script;
    std::string error;  // "FILE:LINE: message"; empty when the script is good
    bool ok() const { return error.empty(); }
};

struct ParsedLine {
    std::optional<Command> command;  // none for a blank line or a comment
    std::string error;               // "NAME:NUMBER: message"; empty when the line is good
    bool ok() const { return error.empty(); }
};

ParsedScript parseScript(const std::string& text, const std::string& name);
// One line of a script, line `number` of the script `name` (for messages).
ParsedLine parseScriptLine(const std::string& line, int number, const std::string& name);
// Reads and parses FILE; a folder or an unreadable file is an error.
ParsedScript loadScript(const std::filesystem::path& file);

// `text` safe to print in an error line: control characters and bytes that
// are not UTF-8 become \xNN, so a script full of binary cannot write escape
// sequences to a terminal or break a log line; UTF-8 text stays as it is.
std::string printable(std::string_view text);

}  // namespace app
