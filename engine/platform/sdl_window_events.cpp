/*
 * Hands each queued SDL event to the window handler, the input object or both, until the queue is
 * empty. Quit and background events go to the handler alone, and types without a case of their own
 * go to input alone.
 */
#include "engine/platform/sdl_window_events.h"

#include <SDL.h>

#include "engine/input/sdl_input.h"

namespace engine {

void SdlWindowEvents::pump(const WindowHandler& windowHandler) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
            case SDL_QUIT:
            case SDL_APP_TERMINATING:
            case SDL_APP_WILLENTERBACKGROUND:
            case SDL_APP_DIDENTERFOREGROUND:
                windowHandler(event);
                break;
            case SDL_WINDOWEVENT:
                // SDL sends this for size changes made by the program as well as by the user,
                // unlike SDL_WINDOWEVENT_RESIZED.
                if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                    input_.setWindowSize(event.window.data1, event.window.data2);
                windowHandler(event);
                break;
            case SDL_KEYDOWN:
                // The window picks out its fullscreen keys; they are keys all the same.
                windowHandler(event);
                input_.handle(event);
                break;
            default:
                input_.handle(event);
                break;
        }
    }
}

bool SdlWindowEvents::waitForEvent(int timeoutMs) {
    return SDL_WaitEventTimeout(nullptr, timeoutMs) == 1;
}

}  // namespace engine
