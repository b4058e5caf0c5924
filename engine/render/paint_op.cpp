#include "engine/render/paint_op.h"

namespace engine {

namespace {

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

void setTint(SDL_Texture* texture, const SDL_Color& c) {
    SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(texture, c.a);
}

}  // namespace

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

void PaintRunner::applyClip(const PaintOp& op) {
    if (clipKnown_ && clipped_ == op.clipped && (!op.clipped || same(clip_, op.clip))) return;
    SDL_RenderSetClipRect(renderer_, op.clipped ? &op.clip : nullptr);
    clipKnown_ = true;
    clipped_ = op.clipped;
    clip_ = op.clip;
}

void PaintRunner::run(const PaintOp& op) {
    const SDL_Color& c = op.color;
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
