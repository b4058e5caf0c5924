#pragma once
// Reuse of the unchanged first part of a screen frame on a software renderer.
//
// Most frames of a town repeat the previous one for most of their drawing
// calls (ground, roads and buildings come first and stand still; cars,
// animals and the interface come later). Blending those pictures again is
// most of the frame's cost. So the screen's pixels are kept as they were
// right before the first call that differed from the frame before; while a
// new frame's calls match the previous frame's up to that point, they are
// not drawn, and the kept pixels are put back instead when the first call
// beyond it arrives. The frame comes out pixel for pixel as if every call
// had been drawn: a call matches only when it is the same SDL call with
// the same rectangles, tint, clip and texture upload (see PaintOp), and a
// frame is only reused from its start when it starts by clearing the
// whole screen.
//
// Putting the kept pixels back copies only the parts of the screen drawn
// since they were kept (the moving pictures of the frame before), or the
// whole screen when those cover much of it.
//
// When a call inside the kept part differs, the calls before it are drawn
// after all and the kept pixels move back to that point. Frames that change
// early (a pan or zoom of the map) thus cost one copy of the screen more.
// The kept point moves forward only once frames have departed later than it
// for kFramesToMoveOn frames running: a frame that happens to repeat more
// (no physics step, so no car moved) must not make the next one redraw all.

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/render/paint_op.h"

namespace engine {

class FrameReuse {
  public:
    static constexpr int kFramesToMoveOn = 3;

    // `screen` is the surface `runner`'s renderer draws the screen into.
    FrameReuse(SDL_Renderer* renderer, SDL_Surface* screen, PaintRunner& runner);

    void beginFrame();
    // Draws `op` now, or leaves it to the kept pixels. Calls outside a frame
    // are drawn at once.
    void paint(const PaintOp& op);
    // Before presenting: completes the frame's pixels.
    void endFrame();

    // Calls of the last frame that were not drawn but taken from the kept pixels.
    std::size_t reusedCalls() const { return reusedCalls_; }

  private:
    void resume(std::size_t index);
    void departsAt(std::size_t index);
    void keepPixels(std::size_t count);
    void restorePixels();
    void draw(const PaintOp& op);
    bool matchesPrevious(std::size_t index, const PaintOp& op) const;

    SDL_Renderer* renderer_;
    SDL_Surface* screen_;
    PaintRunner& runner_;
    std::vector<PaintOp> previous_, current_;
    std::vector<std::uint8_t> kept_;
    std::size_t keptCalls_ = 0;  // the kept pixels are the first keptCalls_ calls drawn
    // Where the screen may differ from the kept pixels.
    std::vector<SDL_Rect> drawnSinceKept_;
    bool wholeScreenDrawn_ = true;
    bool inFrame_ = false;
    bool skipping_ = false;  // no call of this frame drawn yet, all matched so far
    bool matching_ = false;  // every call of this frame so far matches the previous frame's
    int laterFrames_ = 0;    // frames in a row that departed after the kept point
    std::size_t reusedCalls_ = 0;
};

}  // namespace engine
