/*
 * Translates between key names and Key values by scanning one table in both directions, so its row
 * order decides which spelling comes back.
 */
#include "engine/input/key_names.h"

#include <utility>

#include "engine/core/ascii_case.h"

namespace engine {

namespace {

// The first name of a key is its own; later ones are accepted spellings.
constexpr std::pair<std::string_view, Key> kNames[] = {
    {"Escape", Key::Escape},  {"Home", Key::Home},    {"Menu", Key::Menu},   {"Back", Key::Back},
    {"Backspace", Key::Back}, {"F11", Key::F11},      {"Space", Key::Space}, {"Enter", Key::Enter},
    {"Return", Key::Enter},   {"Left", Key::Left},    {"Right", Key::Right}, {"Up", Key::Up},
    {"Down", Key::Down},      {"F12", Key::F12},      {"Z", Key::Z},         {"Y", Key::Y},
    {"Ctrl", Key::Ctrl},      {"Control", Key::Ctrl}, {"Shift", Key::Shift},
};

}  // namespace

std::optional<Key> keyFromName(std::string_view name) {
    for (const auto& [n, key] : kNames) {
        if (equalsIgnoringAsciiCase(n, name)) return key;
    }
    // Key::Other has no row, so "Other" finds nothing here even though keyName() returns it.
    return std::nullopt;
}

const char* keyName(Key key) {
    for (const auto& [n, k] : kNames) {
        // Enter gives "Enter", not "Return"; data() is null-terminated because the names view
        // whole literals.
        if (k == key) return n.data();
    }
    return "Other";
}

}  // namespace engine
