#pragma once
// A window run that cannot start says why in a small dialog: a game started
// from a desktop icon has no terminal where its stderr line would be seen.

#include <string>

namespace engine {

// Shows `text` in a modal error dialog titled `title` and returns when it is
// closed; does nothing where no dialog can be shown (no display).
void showErrorBox(const std::string& title, const std::string& text);

}  // namespace engine
