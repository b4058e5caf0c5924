/*
 * Hands the dialog to SDL's simple message box.
 */
#include "engine/platform/error_box.h"

#include <SDL.h>

namespace engine {

void showErrorBox(const std::string& title, const std::string& text) {
    // Null parent: works before any window exists, even before SDL_Init.
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), nullptr);
}

}  // namespace engine
