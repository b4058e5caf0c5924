/*
 * Compares drawing calls and carries them out. Equality looks at the fields that matter for the
 * kind of call, so that a caller can tell when a repeated call would give the same pixels.
 * PaintRunner has two ways to draw: blendCopy writes plain copies straight into the screen
 * surface, and whatever it declines goes to SDL through run. The two share the screen's pixels, so
 * SDL's queue is flushed before each direct blend to keep the calls in order.
 */
#include "engine/render/paint_op.h"

#include <algorithm>

#include "engine/render/blend.h"

namespace engine {

namespace {

// Both triangles share the diagonal from vertex 0 to vertex 2, so the four vertices must go round
// the quad in order.
constexpr int kQuadIndices[6] = {0, 1, 2, 0, 2, 3};

bool same(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}
bool same(const SDL_FRect& a, const SDL_FRect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}
bool same(const SDL_Color& a, const SDL_Color& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}
bool same(const SDL_Vertex& a, const SDL_Vertex& b) {
    return a.position.x == b.position.x && a.position.y == b.position.y &&
           same(a.color, b.color) && a.tex_coord.x == b.tex_coord.x &&
           a.tex_coord.y == b.tex_coord.y;
}
bool sameQuad(const SDL_Vertex (&a)[4], const SDL_Vertex (&b)[4]) {
    for (int i = 0; i < 4; ++i)
        if (!same(a[i], b[i])) return false;
    return true;
}

// SDL keeps these values on the texture, so they are set before each copy; otherwise the tint of
// an earlier call would carry over.
void setTint(SDL_Texture* texture, const SDL_Color& c) {
    SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(texture, c.a);
}

// Alpha (or a spare byte) on top, the same colour order in both.
bool blendableFormats(std::uint32_t picture, const SDL_PixelFormat& screen) {
    int bpp = 0;
    Uint32 r = 0, g = 0, b = 0, a = 0;
    if (!SDL_PixelFormatEnumToMasks(picture, &bpp, &r, &g, &b, &a) || bpp != 32) return false;
    // A screen without an alpha mask passes, its top byte being spare. Where a format has alpha in
    // another byte, the copy is left to SDL.
    return a == 0xff000000u && screen.BytesPerPixel == 4 && screen.Rmask == r &&
           screen.Gmask == g && screen.Bmask == b && (screen.Amask == a || screen.Amask == 0);
}

}  // namespace

// Floats are compared exactly, so the slightest move makes two calls differ. Texture and upload
// are compared for fills as well, although fills draw without them.
bool PaintOp::operator==(const PaintOp& o) const {
    if (kind != o.kind || !same(color, o.color)) return false;
    if (kind == Kind::Clear) return true;
    if (clipped != o.clipped || (clipped && !same(clip, o.clip))) return false;
    if (texture != o.texture || upload != o.upload) return false;
    switch (kind) {
        case Kind::Clear:
            return true;
        case Kind::FillRect:
            return same(target, o.target);
        case Kind::Copy:
            return flip == o.flip && same(source, o.source) && same(target, o.target);
        case Kind::CopyRotated:
            return flip == o.flip && angle == o.angle && same(source, o.source) &&
                   same(rotatedTarget, o.rotatedTarget);
        case Kind::FillGeometry:
        case Kind::Geometry:
            return sameQuad(vertices, o.vertices);
    }
    return false;
}

PaintRunner::PaintRunner(SDL_Renderer* renderer)
    : renderer_(renderer), blendRow_(blend::rowFunction(blend::fastest())) {}

// Returns true when the call is finished, even if nothing of it was visible, and false when no
// pixel was touched and SDL has to draw it.
bool PaintRunner::blendCopy(const PaintOp& op, SDL_Surface* screen) {
    const SDL_Color& c = op.color;
    if (op.kind != PaintOp::Kind::Copy || op.flip != SDL_FLIP_NONE ||
        op.source.w != op.target.w || op.source.h != op.target.h ||
        (c.r & c.g & c.b & c.a) != 255) {
        return false;
    }
    std::uint32_t format = 0;
    int width = 0, height = 0;
    if (SDL_QueryTexture(op.texture, &format, nullptr, &width, &height) != 0 ||
        !blendableFormats(format, *screen->format)) {
        return false;
    }
    SDL_Rect area = op.target;
    const SDL_Rect whole{0, 0, screen->w, screen->h};
    if (!SDL_IntersectRect(&area, &whole, &area)) return true;
    if (op.clipped && !SDL_IntersectRect(&area, &op.clip, &area)) return true;
    // The source moves by as much as clipping cut from the target's left and top: a target at x =
    // -10 with source x = 5 starts on screen at 0 and reads from 15.
    const int sx = op.source.x + (area.x - op.target.x), sy = op.source.y + (area.y - op.target.y);
    // The pixels are read directly from memory, so a source reaching outside the texture is not
    // handled here.
    if (sx < 0 || sy < 0 || sx + area.w > width || sy + area.h > height) return false;
    // Only streaming textures can be locked (on a software renderer that
    // hands out the texture's own pixels, no copy). Whatever SDL still has
    // queued lands first.
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(op.texture, nullptr, &pixels, &pitch) != 0) return false;
    // Flushing only after the lock has succeeded spares the queue when the copy falls back to SDL.
    // Without it, earlier calls still queued would land on top of this blend.
    SDL_RenderFlush(renderer_);
    auto* to = static_cast<std::uint8_t*>(screen->pixels) + std::ptrdiff_t(area.y) * screen->pitch +
               area.x * 4;
    const auto* from = static_cast<const std::uint8_t*>(pixels) + std::ptrdiff_t(sy) * pitch + sx * 4;
    blend::blendRect(to, screen->pitch, from, pitch, area.w, area.h, blendRow_);
    SDL_UnlockTexture(op.texture);
    ++ownBlends_;
    return true;
}

void PaintRunner::run(const PaintOp& op, SDL_Surface* screen) {
    if (screen && ownBlend_ && blendCopy(op, screen)) return;
    run(op);
}

// Skips the SDL call when the clip already in force is the wanted one; two unclipped calls match
// whatever their clip rectangles hold. blendCopy clips by itself and leaves this state alone.
void PaintRunner::applyClip(const PaintOp& op) {
    if (clipKnown_ && clipped_ == op.clipped && (!op.clipped || same(clip_, op.clip))) return;
    SDL_RenderSetClipRect(renderer_, op.clipped ? &op.clip : nullptr);
    clipKnown_ = true;
    clipped_ = op.clipped;
    clip_ = op.clip;
}

void PaintRunner::run(const PaintOp& op) {
    const SDL_Color& c = op.color;
    // Returns before applyClip, so the clip remembered from the call before stays in force for the
    // next one.
    if (op.kind == PaintOp::Kind::Clear) {
        SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
        SDL_RenderClear(renderer_);
        return;
    }
    applyClip(op);
    switch (op.kind) {
        case PaintOp::Kind::Clear:
            return;
        case PaintOp::Kind::FillRect:
            SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
            SDL_RenderFillRect(renderer_, &op.target);
            return;
        // The colours come from the vertices here, not from op.color.
        case PaintOp::Kind::FillGeometry:
            SDL_RenderGeometry(renderer_, nullptr, op.vertices, 4, kQuadIndices, 6);
            return;
        case PaintOp::Kind::Copy:
            setTint(op.texture, c);
            if (op.flip == SDL_FLIP_NONE) {
                SDL_RenderCopy(renderer_, op.texture, &op.source, &op.target);
            } else {
                SDL_RenderCopyEx(renderer_, op.texture, &op.source, &op.target, 0.0, nullptr,
                                 op.flip);
            }
            return;
        case PaintOp::Kind::CopyRotated:
            setTint(op.texture, c);
            // The null centre makes SDL rotate about the middle of rotatedTarget.
            SDL_RenderCopyExF(renderer_, op.texture, &op.source, &op.rotatedTarget, op.angle,
                              nullptr, op.flip);
            return;
        case PaintOp::Kind::Geometry:
            setTint(op.texture, c);
            SDL_RenderGeometry(renderer_, op.texture, op.vertices, 4, kQuadIndices, 6);
            return;
    }
}

}  // namespace engine
