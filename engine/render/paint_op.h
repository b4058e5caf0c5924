#pragma once
// One SDL drawing call of the backend with everything that decides its
// pixels (texture and its upload, rectangles, angle, mirroring, tint or
// colour, clip), so that two calls can be compared: equal calls on equal
// pixels give equal pixels. PaintRunner makes the calls on a renderer and
// sets the clip each one needs.

#include <SDL.h>

#include <cstdint>

namespace engine {

struct PaintOp {
    enum class Kind : std::uint8_t { Clear, FillRect, FillGeometry, Copy, CopyRotated, Geometry };

    Kind kind = Kind::Clear;
    SDL_Texture* texture = nullptr;
    // The texture's upload (see TextureCache): a texture made again at the
    // same address is a different picture.
    std::uint64_t upload = 0;
    SDL_Color color{};  // tint of a copy, colour of a fill or clear
    SDL_RendererFlip flip = SDL_FLIP_NONE;
    bool clipped = false;
    SDL_Rect clip{};            // when clipped; a clear ignores it
    SDL_Rect source{};          // Copy, CopyRotated
    SDL_Rect target{};          // Copy, FillRect
    SDL_FRect rotatedTarget{};  // CopyRotated
    double angle = 0;           // CopyRotated, degrees clockwise
    SDL_Vertex vertices[4]{};   // FillGeometry, Geometry: a quad of two triangles

    bool operator==(const PaintOp& other) const;
};

class PaintRunner {
  public:
    explicit PaintRunner(SDL_Renderer* renderer);

    void run(const PaintOp& op);
    // The same, onto `screen`, the surface the renderer draws into now: an
    // untinted 1:1 copy from a texture whose pixels can be reached is
    // blended here (see blend.h), the rest goes through SDL.
    void run(const PaintOp& op, SDL_Surface* screen);
    // Copies blended here rather than by SDL, so far.
    std::uint64_t ownBlends() const { return ownBlends_; }
    void setOwnBlend(bool own) { ownBlend_ = own; }
    // After a change of render target: SDL keeps a clip per target, so the
    // next call sets its clip again.
    void forgetClip() { clipKnown_ = false; }

  private:
    void applyClip(const PaintOp& op);
    bool blendCopy(const PaintOp& op, SDL_Surface* screen);

    SDL_Renderer* renderer_;
    void (*blendRow_)(std::uint32_t*, const std::uint32_t*, int);
    std::uint64_t ownBlends_ = 0;
    bool ownBlend_ = true;
    bool clipKnown_ = false;
    bool clipped_ = false;
    SDL_Rect clip_{};
};

}  // namespace engine
