#include "engine/platform/sdl_window_events.h"

#include <SDL.h>

#include "engine/input/sdl_input.h"

namespace engine {

namespace {

void toggleFullscreen(Uint32 windowId) {
    SDL_Window* window = SDL_GetWindowFromID(windowId);
    if (!window) return;
    const bool fullscreen = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window, fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void windowEvent(const SDL_WindowEvent& event, WindowEvents& out) {
    switch (event.event) {
        case SDL_WINDOWEVENT_CLOSE:
            out.quitRequested = true;
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
        case SDL_WINDOWEVENT_FOCUS_LOST:
            out.foreground = false;
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            out.foreground = true;
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            out.width = event.data1;
            out.height = event.data2;
            break;
        default:
            break;
    }
}

}  // namespace

WindowEvents SdlWindowEvents::pump() {
    WindowEvents out;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
            case SDL_QUIT:
            case SDL_APP_TERMINATING:
                out.quitRequested = true;
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                out.foreground = false;
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                out.foreground = true;
                break;
            case SDL_WINDOWEVENT:
                windowEvent(event.window, out);
                if (out.width && out.height) input_.setWindowSize(*out.width, *out.height);
                break;
            case SDL_KEYDOWN:
                if (event.key.keysym.sym == SDLK_F11 && !event.key.repeat)
                    toggleFullscreen(event.key.windowID);
                input_.handle(event);
                break;
            default:
                input_.handle(event);
                break;
        }
    }
    return out;
}

}  // namespace engine
