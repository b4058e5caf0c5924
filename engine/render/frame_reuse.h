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
// Putting the kept pixels back copies only the tiles of the screen drawn
// since they were kept (where the moving pictures and the interface of the
// frame before were).
//
// Where the pixels are kept: when a call inside the kept part differs, the
// calls before it are drawn after all and the kept point moves back there
// (so a frame that changes early, a pan or a zoom of the map, costs one
// copy of the screen more, unless only clears come before: those are not
// kept). It moves forward once two frames in a row have
// departed after it, to the earlier of their two departures; the pixels
// at the point before stay as a fallback, so that a call there which
// changes after all (a car that stood for two frames and drives on) costs
// one copy of the screen and the few calls after that point, not a redraw.
//
// A window's surface is replaced when the window changes size (SDL frees
// the old one). From screenLost() on the old surface is never touched
// again: the rest of the frame is drawn whole, and the backend starts a new
// FrameReuse on the new surface for the next frame.

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/render/paint_op.h"

namespace engine {

class FrameReuse {
  public:
    // Side of the squares in which drawn parts of the screen are tracked.
    static constexpr int kTile = 32;

    // `screen` is the surface `runner`'s renderer draws the screen into; its
    // pixels are read and written directly, so it must not need locking.
    FrameReuse(SDL_Renderer* renderer, SDL_Surface* screen, PaintRunner& runner);

    void beginFrame();
    // Draws `op` now, or leaves it to the kept pixels. Calls outside a frame
    // are drawn at once.
    void paint(const PaintOp& op);
    // Before presenting: completes the frame's pixels.
    void endFrame();
    // The surface is gone (freed by SDL, or about to be). The calls of the
    // current frame, those drawn before included, are kept from then on
    // (takeLostFrame) to be drawn again in order, onto the new surface.
    void screenLost();
    bool lost() const { return lost_; }
    // Ends a frame after screenLost(): its calls, none of them drawn onto the new surface.
    std::vector<PaintOp> takeLostFrame();

    // Calls of the last frame that were not drawn but taken from the kept pixels.
    std::size_t reusedCalls() const { return reusedCalls_; }

  private:
    static constexpr std::size_t kNowhere = ~std::size_t{0};

    void resume(std::size_t index);
    void departsAt(std::size_t index);
    void keepPixels(std::size_t count);
    void restorePixels();
    void restoreFallback();
    void draw(const PaintOp& op);
    void markDrawn(const SDL_Rect& area);
    bool matchesPrevious(std::size_t index, const PaintOp& op) const;

    SDL_Renderer* renderer_;
    SDL_Surface* screen_;
    PaintRunner& runner_;
    std::vector<PaintOp> previous_, current_;
    std::vector<std::uint8_t> kept_;
    std::size_t keptCalls_ = 0;  // the kept pixels are the first keptCalls_ calls drawn
    std::vector<std::uint8_t> fallback_;
    std::size_t fallbackCalls_ = 0;  // the same for the point kept before, when earlier
    // Tiles where the screen may differ from the kept pixels, row by row.
    int tileColumns_, tileRows_;
    std::vector<std::uint8_t> drawnTiles_;
    bool inFrame_ = false;
    bool lost_ = false;
    bool skipping_ = false;  // no call of this frame drawn yet, all matched so far
    bool matching_ = false;  // every call of this frame so far matches the previous frame's
    // The previous frame departed after the kept point, at this call; the
    // kept point moves here (or to an earlier departure) in this frame.
    std::size_t moveOnAt_ = kNowhere;
    std::size_t lastLateDeparture_ = kNowhere;
    std::size_t reusedCalls_ = 0;
};

}  // namespace engine
