#pragma once
// Drains SDL's event queue once per frame in windowed runs. Input events go
// to SdlInput; events about the window and the application (close, focus,
// minimise, size, going to the background) go to the window handler, which
// the window backend interprets, and so do key presses, among which it
// finds its fullscreen keys (they reach SdlInput too). A new window size
// also reaches SdlInput, which scales and flips positions by it. An app
// resting in the background sleeps in waitForEvent() instead of polling.

#include <functional>

union SDL_Event;

namespace engine {

class SdlInput;

class SdlWindowEvents {
  public:
    using WindowHandler = std::function<void(const SDL_Event&)>;

    explicit SdlWindowEvents(SdlInput& input) : input_(input) {}

    void pump(const WindowHandler& windowHandler);
    // Sleeps until an event is queued or `timeoutMs` have passed, taking
    // nothing off the queue (pump() does); true when an event is waiting.
    static bool waitForEvent(int timeoutMs);

  private:
    SdlInput& input_;
};

}  // namespace engine
