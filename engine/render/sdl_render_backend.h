#pragma once
// The painting shared by the window and the headless backend: both draw
// through an SDL renderer (accelerated, or SDL's software renderer on a
// window or on a bitmap in memory), so a frame comes out the same in both.
//
// Pictures are drawn as 1:1 copies wherever the destination is the picture's
// own size; axis-aligned rectangles snap to whole pixels so that tiles
// meet without seams. On software renderers a scaled or mirrored picture is
// drawn from a pre-resampled texture of the destination size (see
// TextureCache); accelerated renderers scale with linear filtering.
// Rotated rectangles go through SDL_RenderCopyEx, anything else through
// SDL_RenderGeometry.
//
// Where the screen is a surface in memory (the headless frame, a window
// drawn by SDL's software renderer), screen frames reuse their unchanged
// first part from the frame before (see FrameReuse); the pixels come out
// the same.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/image_scaler.h"
#include "engine/render/quad_shape.h"
#include "engine/render/render_backend.h"
#include "engine/render/texture_cache.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace engine {

class FrameReuse;
class Log;
class PaintRunner;
struct PaintOp;

class SdlRenderBackend : public RenderBackend {
  public:
    ~SdlRenderBackend() override;

    void drawBitmap(const Bitmap& bitmap, const Rect& source, const Vec2 corners[4],
                    const Color& tint) override;
    void fillQuad(const Vec2 corners[4], const Color& color) override;
    void pushClip(const Rect& screenRect) override;
    void popClip() override;
    Vec2 frameSize() const override;

    void beginFrame() override;
    void clear(const Color& color) override;
    void present() override;
    void beginOffscreen(int width, int height) override;
    Bitmap endOffscreen() override;

    // Facts for diagnostics and benchmarks.
    std::string rendererName() const;
    bool prescales() const { return prescale_; }
    const TextureCache* textures() const { return cache_.get(); }
    // Drawing calls of the last screen frame taken from the frame before.
    std::size_t reusedCalls() const;
    // Picture copies blended by the engine's own blend (blend.h), so far.
    std::uint64_t ownBlends() const;
    // Whether 1:1 copies onto the screen use the engine's own blend rather
    // than SDL's (on by default; off only to measure what it saves).
    void setOwnBlend(bool own);

  protected:
    explicit SdlRenderBackend(Log& log);
    // Takes ownership of `renderer`. `textureFormat` is the format pictures
    // are uploaded in; `prescale` turns on pre-resampled textures (software).
    // `screen`, when given, is the surface the renderer draws the screen
    // into, whose pixels may be read and written directly (frame reuse).
    void attachRenderer(SDL_Renderer* renderer, std::uint32_t textureFormat, bool prescale,
                        SDL_Surface* screen = nullptr);
    // The surface screen frames are drawn into from the next frame on (null:
    // none whose pixels can be reached); with `reuseFrames`, frames reuse the
    // frame before on it, else they are drawn whole.
    void setScreen(SDL_Surface* screen, bool reuseFrames);
    // The screen surface is gone or about to go (SDL replaces a window's
    // surface when its size changes): nothing reads or writes it any more,
    // and the frame in progress is drawn whole.
    void screenLost();
    // Called when a frame whose screen was lost ends: the backend takes the
    // surface the renderer draws into now (setScreen), if it can reach it.
    virtual void screenReplaced() {}
    // Destroys the textures, then the renderer; derived classes call it
    // before they free the window or surface the renderer draws into.
    void releaseRenderer();
    SDL_Renderer* renderer() const { return renderer_; }
    Log& log() const { return log_; }

  private:
    struct Clip {
        int x0, y0, x1, y1;  // target pixels, y down, exclusive ends
        bool empty() const { return x1 <= x0 || y1 <= y0; }
    };

    // A texture to copy from: its source rectangle, the part of the
    // width x height destination it covers (all of it unless the texture is
    // trimmed to its content), and the mirroring the copy still has to do
    // (none when a resampled copy is mirrored already).
    struct Picture {
        CachedTexture texture;
        PixelRect source;
        PixelRect covers;
        Mirror flip;
    };
    Picture pictureFor(const Bitmap& bitmap, const PixelRect& region, int width, int height,
                       Mirror mirror, Trim trim);
    void drawAxisAligned(const Bitmap& bitmap, const PixelRect& region, const Rect& bounds,
                         Mirror mirror, const Color& tint);
    void drawRotated(const Bitmap& bitmap, const PixelRect& region, const QuadShape& shape,
                     const Color& tint);
    void drawGeometry(const Bitmap& bitmap, const PixelRect& region, const Vec2 corners[4],
                      const Color& tint);
    bool visible(const Rect& bounds) const;
    // Draws `op` with the current clip, through the frame reuse on screen frames.
    void paint(PaintOp& op);

    Log& log_;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<TextureCache> cache_;
    std::unique_ptr<PaintRunner> runner_;
    std::unique_ptr<FrameReuse> reuse_;
    SDL_Surface* screen_ = nullptr;  // see setScreen
    std::uint32_t textureFormat_ = 0;
    bool prescale_ = false;
    std::vector<Clip> clips_;
    // Offscreen drawing: the target texture (kept for the next capture of
    // the same size) and the screen's clip stack, restored afterwards.
    SDL_Texture* offscreen_ = nullptr;
    int offscreenWidth_ = 0, offscreenHeight_ = 0;
    bool inOffscreen_ = false;
    std::vector<Clip> screenClips_;
};

}  // namespace engine
