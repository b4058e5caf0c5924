#pragma once
// Drains SDL's event queue once per frame in windowed runs: input events go
// to SdlInput, and what happened to the window comes back as a summary for
// the frame loop (close, going to the background and back, new size). F11
// toggles desktop fullscreen on the window that has the keyboard.

#include <optional>

namespace engine {

class SdlInput;

struct WindowEvents {
    bool quitRequested = false;
    // Last change of the frame: false when the window was minimised or lost
    // focus (or the app went to the background), true when it came back.
    std::optional<bool> foreground;
    // New size of the window in pixels, when it changed.
    std::optional<int> width;
    std::optional<int> height;
};

class SdlWindowEvents {
  public:
    explicit SdlWindowEvents(SdlInput& input) : input_(input) {}

    WindowEvents pump();

  private:
    SdlInput& input_;
};

}  // namespace engine
