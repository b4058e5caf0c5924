#pragma once
// Where frames are drawn: a window on the desktop or a bitmap in memory for
// headless runs and tests. A backend is a Painter (see drawable.h) plus the
// frame around the painting: clear, present, offscreen images for captures
// and read-back. The render step (RenderSystem) drives it; nothing else
// needs to know which backend is in use.

#include <optional>

#include "engine/core/assets.h"
#include "engine/render/drawable.h"

namespace engine {

class RenderBackend : public Painter {
  public:
    // The screen frame: beginFrame, any painting, present.
    virtual void beginFrame() = 0;
    // Fills the whole current frame or offscreen image with `color` (alpha
    // included, no blending), ignoring clip rectangles.
    virtual void clear(const Color& color) = 0;
    virtual void present() = 0;
    // Size of the screen frame in pixels (frameSize() is the size of
    // whatever is drawn into right now: the screen or an offscreen image).
    virtual Vec2 screenSize() const = 0;

    // Painting between these two goes into an offscreen image of the given
    // size instead of the screen; endOffscreen reads it back (rows from the
    // top, alpha as drawn) and painting returns to the screen frame.
    virtual void beginOffscreen(int width, int height) = 0;
    virtual Bitmap endOffscreen() = 0;

    // The last presented frame when the backend keeps it in memory; nullopt
    // when it is gone after presenting (a window), in which case the caller
    // draws the frame again offscreen.
    virtual std::optional<Bitmap> presentedFrame() = 0;
};

}  // namespace engine
