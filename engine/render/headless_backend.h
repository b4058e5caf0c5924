#pragma once
// The backend of headless runs and tests: SDL's software renderer drawing
// into an RGBA bitmap in memory. No window, no display, no video driver
// needed; the frame is the same one the window backend's software renderer
// would show.

#include "engine/render/sdl_render_backend.h"

struct SDL_Surface;

namespace engine {

class HeadlessBackend : public SdlRenderBackend {
  public:
    HeadlessBackend(int width, int height, Log& log);
    ~HeadlessBackend() override;

    // A new frame size (the automation's resize); textures upload again.
    void resize(int width, int height);

    Vec2 screenSize() const override;
    std::optional<Bitmap> presentedFrame() override;

  private:
    void create(int width, int height);

    SDL_Surface* surface_ = nullptr;
};

}  // namespace engine
