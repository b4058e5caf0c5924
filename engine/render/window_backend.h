#pragma once
// The desktop backend: a resizable SDL window with an SDL renderer,
// accelerated where the system has one (with vsync), else SDL's software
// renderer (then without the framebuffer acceleration that would route its
// frames through OpenGL and make them slower). handleEvent() takes the
// window's SDL events from the event loop and reports what the app must
// react to: minimising and losing focus pause the game; F11 toggles
// fullscreen.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/render/sdl_render_backend.h"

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

struct WindowOptions {
    std::string title = "Town";
    int width = 1280;
    int height = 720;
    bool preferSoftware = false;  // skip the accelerated renderer
    bool vsync = true;
    bool fullscreen = false;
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
    bool accelerated() const { return !prescales(); }
    std::uint32_t windowId() const;

    Vec2 screenSize() const override;
    // A window's frame is gone once presented.
    std::optional<Bitmap> presentedFrame() override { return std::nullopt; }

  private:
    WindowBackend(SDL_Window* window, Log& log);
    bool createRenderer(const WindowOptions& options);

    SDL_Window* window_ = nullptr;
    bool fullscreen_ = false;
};

}  // namespace engine
