#pragma once
// The reference of the town benchmark: a recorded frame drawn again straight
// through SDL onto a software renderer of its own, in the same order, with
// the same destination rectangles, tints, clips and clears.
//
// Which pixels are copied is a choice:
//   DrawnSize: every picture at the size it lands on screen (resampled once,
//              outside the timing), so each copy is a 1:1 SDL_RenderCopy;
//              straight copies leave out their fully transparent margins
//              (which a copy leaves unchanged anyway). These are the copies
//              the engine's software path makes, so the difference to the
//              engine frame is the engine's own work;
//   Original:  the pictures as loaded, scaled and mirrored by SDL itself
//              (what a program without pre-scaled pictures would do).

#include <SDL.h>

#include <cstdint>
#include <map>
#include <tuple>
#include <vector>

#include "bench/town/draw_recorder.h"

namespace bench {

class SdlReplay {
  public:
    enum class Pixels { DrawnSize, Original };

    SdlReplay(int width, int height, Pixels pixels);
    ~SdlReplay();
    SdlReplay(const SdlReplay&) = delete;
    SdlReplay& operator=(const SdlReplay&) = delete;

    // Turns the recorded calls into SDL calls with their textures uploaded;
    // not part of the timing.
    void prepare(const std::vector<DrawCall>& calls);
    // Draws the prepared frame and presents it: the timed part.
    void draw();
    // Picture copies in the prepared frame (pictures off screen are left out,
    // as the engine leaves them out).
    std::size_t copies() const { return copies_; }
    // The last drawn frame, rows from the top.
    engine::Bitmap frame() const;

  private:
    struct Op {
        enum class Kind { Copy, CopyEx, Geometry, FillRect, FillGeometry, Clip, NoClip, Clear };
        Kind kind;
        SDL_Texture* texture = nullptr;
        SDL_Rect source{}, target{};
        SDL_FRect targetF{};
        double angle = 0;
        SDL_RendererFlip flip = SDL_FLIP_NONE;
        SDL_Color color{};
        SDL_Vertex vertices[4]{};
    };
    struct Clip {
        int x0, y0, x1, y1;
    };

    void preparePicture(const DrawCall& call);
    void prepareFill(const DrawCall& call);
    void pushClip(const engine::Rect& rect);
    void popClip();
    bool visible(const engine::Rect& bounds) const;
    SDL_Texture* fullTexture(const engine::Bitmap& bitmap, std::uint64_t version);
    // A resampled copy: its texture and where in the width x height picture
    // its pixels sit (all of it unless trimmed; no texture when nothing shows).
    struct Resampled {
        SDL_Texture* texture = nullptr;
        SDL_Rect part{};
    };
    Resampled resampledTexture(const engine::Bitmap& bitmap, std::uint64_t version,
                               const SDL_Rect& region, int width, int height, bool mirrorX,
                               bool mirrorY, bool trim);
    SDL_Texture* upload(const std::uint8_t* rgba, int width, int height, int pitch = 0);

    int width_, height_;
    Pixels pixels_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::vector<Op> ops_;
    std::vector<Clip> clips_;
    std::size_t copies_ = 0;
    using FullKey = std::tuple<const engine::Bitmap*, std::uint64_t, int, int>;
    using ResampledKey = std::tuple<const engine::Bitmap*, std::uint64_t, int, int, int, int, int,
                                    int, bool, bool, bool>;
    std::map<FullKey, SDL_Texture*> full_;
    std::map<ResampledKey, Resampled> resampled_;
};

}  // namespace bench
