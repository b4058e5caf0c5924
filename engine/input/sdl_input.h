#pragma once
// Turns SDL events into Input feed calls: mouse motion, buttons and wheel,
// keys (the phone's back key reads as Escape) and finger events. SDL gives
// positions from the top-left of the window (fingers normalised to 0..1);
// Input wants pixels from the bottom-left, so y is flipped and fingers are
// scaled to the window size.
//
// SDL finger ids are arbitrary 64-bit numbers; each finger gets the smallest
// free small id while it is down, as phone platforms number touches. When
// touch is emulated from the mouse, finger 0 belongs to the mouse, real
// fingers count from 1, and the mouse events SDL synthesises from fingers
// are dropped so that one finger is not seen twice.

#include <cstdint>
#include <map>

union SDL_Event;

namespace engine {

class Input;

class SdlInput {
  public:
    explicit SdlInput(Input& input) : input_(input) {}

    // Window size in the units of SDL's mouse coordinates.
    void setWindowSize(int width, int height);
    // Feeds the event into Input; returns false for events that are not input.
    bool handle(const SDL_Event& event);

  private:
    bool handleMouse(const SDL_Event& event);
    bool handleKey(const SDL_Event& event);
    bool handleFinger(const SDL_Event& event);
    int fingerIdFor(std::int64_t sdlFinger);

    Input& input_;
    int width_ = 1;
    int height_ = 1;
    std::map<std::int64_t, int> fingers_;
};

}  // namespace engine
