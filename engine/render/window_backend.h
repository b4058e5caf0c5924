#pragma once
// The desktop backend: a resizable SDL window with an SDL renderer,
// accelerated where the system has one (with vsync), else SDL's software
// renderer (then without the framebuffer acceleration that would route its
// frames through OpenGL and make them slower). A machine without any
// graphics device goes straight to the software renderer, without starting
// OpenGL to find out. handleEvent() takes the
// window's SDL events from the event loop and reports what the app must
// react to: minimising and losing focus pause the game; F11 and Alt+Enter
// toggle fullscreen. It keeps the window's last place and size outside
// fullscreen, so that they can be remembered between runs.
//
// On the software renderer the window's surface is the screen frame, kept
// by SDL between frames: frames reuse their unchanged part (see FrameReuse)
// and the presented frame can be read back from it. SDL replaces that
// surface when the window changes size (a resize, fullscreen); an event
// watch hears it the moment it happens, the old surface is never touched
// again and the next frame starts over on the new one.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "engine/render/sdl_render_backend.h"

struct SDL_Surface;
struct SDL_Window;
union SDL_Event;

namespace engine {

enum class WindowEvent {
    None,
    Resized,
    Minimized,
    Restored,
    FocusLost,
    FocusGained,
    CloseRequested,
    FullscreenToggled
};

// A window's place on the desktop (the outer corner of its frame, where it
// has one) and the size of its inside, in screen coordinates.
struct WindowPlacement {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

struct WindowOptions {
    std::string title = "Town";
    int width = 1280;
    int height = 720;
    // Where the window goes; centred when none, or when no display shows
    // its middle any more (a monitor that was unplugged).
    std::optional<std::pair<int, int>> position;
    int minimumWidth = 0;
    int minimumHeight = 0;
    bool preferSoftware = false;  // skip the accelerated renderer
    bool vsync = true;
    bool fullscreen = false;
    // Software renderer: frames reuse their unchanged part from the frame
    // before. Off only to measure what that saves.
    bool reuseFrames = true;
};

class WindowBackend final : public SdlRenderBackend {
  public:
    // Opens the window; null, with a log line naming the failure, when no
    // window or renderer can be had.
    static std::unique_ptr<WindowBackend> open(const WindowOptions& options, Log& log);
    ~WindowBackend() override;

    WindowEvent handleEvent(const SDL_Event& event);
    void toggleFullscreen();
    bool fullscreen() const { return fullscreen_; }
    void setWindowSize(int width, int height);
    // Brings the window to the front, out of the task bar when minimised.
    void raise();
    bool accelerated() const { return !prescales(); }
    // Between frames: whether frames reuse the frame before (software renderer).
    void setReuseFrames(bool reuse);
    std::uint32_t windowId() const;
    // Where the window was last while neither fullscreen nor minimised.
    WindowPlacement windowedPlacement() const { return windowed_; }
    // Whether the key event is one of the fullscreen keys.
    static bool isFullscreenKey(const SDL_Event& event);

    Vec2 screenSize() const override;
    void beginFrame() override;
    // The window surface's pixels on the software renderer; nullopt on an
    // accelerated one (its frame is gone once presented) and between a
    // change of the window's size and the next frame.
    std::optional<Bitmap> presentedFrame() override;

  private:
    WindowBackend(SDL_Window* window, Log& log);
    bool createRenderer(const WindowOptions& options);
    static int watchEvents(void* self, SDL_Event* event);
    // Takes the window surface the software renderer draws into now.
    void takeScreen();
    void screenReplaced() override { takeScreen(); }
    void noteWindowedPlacement();

    SDL_Window* window_ = nullptr;
    bool fullscreen_ = false;
    bool reuseFrames_ = true;
    bool watching_ = false;
    // The window surface the software renderer draws into, once a frame
    // has begun on it; null when not known (yet, or no longer).
    SDL_Surface* screen_ = nullptr;
    WindowPlacement windowed_;
};

}  // namespace engine
