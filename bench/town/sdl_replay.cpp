/*
 * Turns a list of recorded draw calls into a flat list of SDL operations and plays that list on a
 * software renderer drawing into a memory surface. The preparing half does the culling, clip
 * intersection, coordinate flipping, resampling and texture upload, so the drawing half only walks
 * the list. Recorded coordinates have y pointing up and are flipped once, on the way in; each
 * stored operation is in SDL's top-down pixels. Textures sit in two caches that outlive a frame,
 * so preparing has to come before drawing, but repeated pictures cost their upload once.
 */
#include "bench/town/sdl_replay.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/image_scaler.h"
#include "engine/render/quad_shape.h"

namespace bench {

namespace {

// The engine's limit above which it copies a picture scaled instead of
// resampling it first.
constexpr long kMaxPrescaledArea = 4096L * 4096L;

// Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
int roundToInt(float v) { return static_cast<int>(std::lround(v)); }

std::uint8_t channel(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

SDL_Color sdlColor(const engine::Color& c) {
    return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
}

// The source rectangle (bitmap pixels, origin bottom-left) as rows from the
// top, clamped to the bitmap: the engine's reading of a picture's region.
SDL_Rect regionOf(const engine::Bitmap& bitmap, const engine::Rect& source) {
    const int x0 = std::clamp(roundToInt(source.x), 0, bitmap.width);
    const int x1 = std::clamp(roundToInt(source.xMax()), 0, bitmap.width);
    // Flipping swaps the ends: the upper edge yMax gives the first row. In a bitmap 64 high, a
    // source from y 0 to 16 becomes rows 48 to 64.
    const int top = std::clamp(bitmap.height - roundToInt(source.yMax()), 0, bitmap.height);
    const int bottom = std::clamp(bitmap.height - roundToInt(source.y), 0, bitmap.height);
    return {x0, top, x1 - x0, bottom - top};
}

SDL_RendererFlip flipOf(bool x, bool y) {
    return static_cast<SDL_RendererFlip>((x ? SDL_FLIP_HORIZONTAL : 0) |
                                         (y ? SDL_FLIP_VERTICAL : 0));
}

// The smallest rectangle outside which every pixel is fully transparent;
// empty when all are.
SDL_Rect contentOf(const std::vector<std::uint8_t>& rgba, int width, int height) {
    // The box starts inside out, so the first pixel that shows sets all four sides, and x1 still
    // at -1 afterwards means none was found.
    int x0 = width, y0 = height, x1 = -1, y1 = -1;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (rgba[(std::size_t(y) * width + x) * 4 + 3] == 0) continue;
            x0 = std::min(x0, x);
            x1 = std::max(x1, x);
            y0 = std::min(y0, y);
            y1 = std::max(y1, y);
        }
    }
    if (x1 < 0) return {};
    // x1 and y1 are the last pixels inside the box, hence the + 1: columns 3 to 5 are 3 wide.
    return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

// The tint is state of the texture, and cached textures are shared by several operations, so it
// has to be set again before each textured draw or the previous picture's colour would carry over.
void setTint(SDL_Texture* texture, const SDL_Color& c) {
    SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(texture, c.a);
}

}  // namespace

SdlReplay::SdlReplay(int width, int height, Pixels pixels)
    : width_(width), height_(height), pixels_(pixels) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    // This mode governs fills and untextured geometry; textures carry a blend mode of their own,
    // set in upload().
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

// Textures belong to the renderer and the renderer draws into the surface, so they are released in
// that order. A resampled entry may hold no texture, when nothing of the picture showed.
SdlReplay::~SdlReplay() {
    for (auto& [key, texture] : full_) SDL_DestroyTexture(texture);
    for (auto& [key, copy] : resampled_)
        if (copy.texture) SDL_DestroyTexture(copy.texture);
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
}

SDL_Texture* SdlReplay::upload(const std::uint8_t* rgba, int width, int height, int pitch) {
    SDL_Texture* texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32,
                                             SDL_TEXTUREACCESS_STATIC, width, height);
    if (!texture) return nullptr;
    // A pitch of 0 means tightly packed rows. A trimmed copy passes the row length of the picture
    // it is cut from, so that SDL steps over the margins.
    SDL_UpdateTexture(texture, nullptr, rgba, pitch > 0 ? pitch : width * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    return texture;
}

SDL_Texture* SdlReplay::fullTexture(const engine::Bitmap& bitmap, std::uint64_t version) {
    // The reference points into the map, so the upload below fills the cache entry itself. The
    // version is part of the key: a bitmap changed in place under a new version gets a new
    // texture, and the old one stays until the destructor.
    SDL_Texture*& texture = full_[{&bitmap, version, bitmap.width, bitmap.height}];
    if (!texture) texture = upload(bitmap.pixels.data(), bitmap.width, bitmap.height);
    return texture;
}

SdlReplay::Resampled SdlReplay::resampledTexture(const engine::Bitmap& bitmap,
                                                 std::uint64_t version, const SDL_Rect& region,
                                                 int width, int height, bool mirrorX,
                                                 bool mirrorY, bool trim) {
    const ResampledKey key{&bitmap, version, region.x, region.y, region.w, region.h,
                           width,   height,  mirrorX,  mirrorY,  trim};
    if (auto found = resampled_.find(key); found != resampled_.end()) return found->second;
    // The entry is made before the resampling, so a picture that turns out empty or fully
    // transparent is remembered too and not resampled again on the next frame.
    Resampled& copy = resampled_[key];
    const auto pixels = engine::resampleRegion(bitmap, {region.x, region.y, region.w, region.h},
                                               width, height, {mirrorX, mirrorY});
    if (pixels.empty()) return copy;
    copy.part = trim ? contentOf(pixels, width, height) : SDL_Rect{0, 0, width, height};
    if (copy.part.w <= 0) return copy;
    // Byte offset of the first kept pixel: in a picture 100 wide with its part at (10, 5) this is
    // (5 * 100 + 10) * 4 = 2040.
    const std::size_t at = (std::size_t(copy.part.y) * width + copy.part.x) * 4;
    copy.texture = upload(pixels.data() + at, copy.part.w, copy.part.h, width * 4);
    return copy;
}

// Tests top-down bounds against the innermost clip, or the whole frame when there is none. The
// comparisons are strict, so a shape that merely touches an edge counts as outside.
bool SdlReplay::visible(const engine::Rect& bounds) const {
    Clip area{0, 0, width_, height_};
    if (!clips_.empty()) area = clips_.back();
    if (area.x1 <= area.x0 || area.y1 <= area.y0) return false;
    return bounds.xMax() > area.x0 && bounds.x < area.x1 && bounds.yMax() > area.y0 &&
           bounds.y < area.y1;
}

// Calls are handled strictly in order because visible() reads the clip stack as it stands at that
// call. Operations, clips and the count start afresh for each frame; the texture caches are kept.
void SdlReplay::prepare(const std::vector<DrawCall>& calls) {
    ops_.clear();
    clips_.clear();
    copies_ = 0;
    for (const DrawCall& call : calls) {
        switch (call.kind) {
            case DrawCall::Kind::Picture:
                preparePicture(call);
                break;
            case DrawCall::Kind::Fill:
                prepareFill(call);
                break;
            case DrawCall::Kind::PushClip:
                pushClip(call.rect);
                break;
            case DrawCall::Kind::PopClip:
                popClip();
                break;
            case DrawCall::Kind::Clear:
                ops_.push_back({Op::Kind::Clear});
                ops_.back().color = sdlColor(call.color);
                break;
        }
    }
}

void SdlReplay::preparePicture(const DrawCall& call) {
    const engine::Bitmap& bitmap = *call.bitmap;
    if (bitmap.empty() || call.color.a <= 0.0f) return;
    const SDL_Rect region = regionOf(bitmap, call.rect);
    if (region.w <= 0 || region.h <= 0) return;
    engine::Vec2 target[4];
    // The corners start at the picture's bottom left and go on through top left and top right to
    // bottom right, the order the texture coordinates below rely on.
    for (int i = 0; i < 4; ++i) target[i] = {call.corners[i].x, height_ - call.corners[i].y};
    const engine::QuadShape shape = engine::analyseQuad(target);
    if (!visible(shape.bounds)) return;

    Op op{Op::Kind::Copy};
    op.color = sdlColor(call.color);
    op.source = region;
    if (shape.kind == engine::QuadShape::Kind::General) {
        op.kind = Op::Kind::Geometry;
        op.texture = fullTexture(bitmap, call.version);
        // Texture coordinates are fractions of the whole bitmap, since the full texture is used: a
        // region 100 wide at x 50 of a 200 wide bitmap runs from 0.25 to 0.75.
        const float u0 = float(region.x) / bitmap.width;
        const float u1 = float(region.x + region.w) / bitmap.width;
        const float vTop = float(region.y) / bitmap.height;
        const float vBottom = float(region.y + region.h) / bitmap.height;
        const SDL_FPoint uv[4] = {{u0, vBottom}, {u0, vTop}, {u1, vTop}, {u1, vBottom}};
        for (int i = 0; i < 4; ++i) op.vertices[i] = {{target[i].x, target[i].y}, op.color, uv[i]};
        // The vertices already carry the colour; white keeps the texture's own tint neutral.
        op.color = {255, 255, 255, 255};
    } else if (shape.kind == engine::QuadShape::Kind::Rotated) {
        op.kind = Op::Kind::CopyEx;
        const int w = std::max(1, roundToInt(shape.width));
        const int h = std::max(1, roundToInt(shape.height));
        // The rectangle is in floats to keep the centre exact: a width of 31 around x 100 starts
        // at 84.5.
        op.targetF = {shape.centre.x - w * 0.5f, shape.centre.y - h * 0.5f, float(w), float(h)};
        op.angle = shape.angleDegrees;
        if (pixels_ == Pixels::DrawnSize && long(w) * h <= kMaxPrescaledArea) {
            // Whole, as the engine keeps turned copies: a trimmed one would
            // turn about another centre.
            op.texture = resampledTexture(bitmap, call.version, region, w, h, shape.mirrorX, false,
                                          false)
                             .texture;
            // The copy already has its final size and mirroring, so the region no longer applies
            // and the flip stays at none.
            op.source = {0, 0, w, h};
        } else {
            op.texture = fullTexture(bitmap, call.version);
            op.flip = flipOf(shape.mirrorX, false);
        }
    } else {
        // Edges snap to whole pixels; a size within half a pixel of the
        // picture's own is a 1:1 copy (as the engine draws it).
        const engine::Rect& b = shape.bounds;
        // Each edge is rounded by itself, so pictures sharing an edge still meet without a gap.
        // From 10.4 to 20.6 this gives 10 to 21, a width of 11; if the region is 10 wide, the
        // check below sees 10.2 against 10 and sets the width back to 10.
        const int x0 = roundToInt(b.x), y0 = roundToInt(b.y);
        int w = roundToInt(b.xMax()) - x0, h = roundToInt(b.yMax()) - y0;
        if (std::fabs(b.width - region.w) < 0.5f) w = region.w;
        if (std::fabs(b.height - region.h) < 0.5f) h = region.h;
        // A picture thinner than a pixel can vanish here: 10.1 to 10.4 rounds to 10 at both ends.
        if (w <= 0 || h <= 0) return;
        op.target = {x0, y0, w, h};
        const bool mirrored = shape.mirrorX || shape.mirrorY;
        const bool sameSize = w == region.w && h == region.h;
        // Mirroring needs a resampled copy even at the same size, as a plain SDL_RenderCopy cannot
        // flip. An unmirrored picture of its own size takes the full texture with the region as
        // its source.
        if (pixels_ == Pixels::DrawnSize && (!sameSize || mirrored) &&
            long(w) * h <= kMaxPrescaledArea) {
            const Resampled copy = resampledTexture(bitmap, call.version, region, w, h,
                                                    shape.mirrorX, shape.mirrorY, true);
            op.texture = copy.texture;
            op.source = {0, 0, copy.part.w, copy.part.h};
            // The target moves in by the trimmed margin: with x0 at 100 and a part starting at
            // column 3, the copy lands at 103.
            op.target = {x0 + copy.part.x, y0 + copy.part.y, copy.part.w, copy.part.h};
        } else {
            op.texture = fullTexture(bitmap, call.version);
            op.flip = flipOf(shape.mirrorX, shape.mirrorY);
            if (mirrored) op.kind = Op::Kind::CopyEx;
        }
    }
    // Without a texture there is nothing to draw, as when trimming found only transparent pixels,
    // and the picture is not counted as a copy.
    if (!op.texture) return;
    ops_.push_back(op);
    ++copies_;
}

void SdlReplay::prepareFill(const DrawCall& call) {
    if (call.color.a <= 0.0f) return;
    engine::Vec2 target[4];
    for (int i = 0; i < 4; ++i) target[i] = {call.corners[i].x, height_ - call.corners[i].y};
    const engine::QuadShape shape = engine::analyseQuad(target);
    if (!visible(shape.bounds)) return;
    Op op{Op::Kind::FillRect};
    op.color = sdlColor(call.color);
    if (shape.kind == engine::QuadShape::Kind::AxisAligned) {
        const int x0 = roundToInt(shape.bounds.x), y0 = roundToInt(shape.bounds.y);
        op.target = {x0, y0, roundToInt(shape.bounds.xMax()) - x0,
                     roundToInt(shape.bounds.yMax()) - y0};
    } else {
        // Rotated and general shapes alike go out as two triangles; without a texture the texture
        // coordinates have no effect.
        op.kind = Op::Kind::FillGeometry;
        for (int i = 0; i < 4; ++i) op.vertices[i] = {{target[i].x, target[i].y}, op.color, {0, 0}};
    }
    ops_.push_back(op);
}

// Each stacked clip is already cut to the one around it, so the top entry alone is the clip in
// force. Clips that don't overlap leave an inverted entry, such as x0 120 and x1 100, which
// visible() rejects and the operation turns into a width of 0.
void SdlReplay::pushClip(const engine::Rect& rect) {
    Clip clip{roundToInt(rect.x), roundToInt(height_ - rect.yMax()), roundToInt(rect.xMax()),
              roundToInt(height_ - rect.y)};
    if (!clips_.empty()) {
        const Clip& outer = clips_.back();
        clip = {std::max(clip.x0, outer.x0), std::max(clip.y0, outer.y0),
                std::min(clip.x1, outer.x1), std::min(clip.y1, outer.y1)};
    }
    clips_.push_back(clip);
    Op op{Op::Kind::Clip};
    op.target = {clip.x0, clip.y0, std::max(0, clip.x1 - clip.x0), std::max(0, clip.y1 - clip.y0)};
    ops_.push_back(op);
}

// SDL holds a single clip rectangle, so leaving an inner clip means setting the outer one again;
// leaving the last one switches clipping off. A pop without a push is ignored.
void SdlReplay::popClip() {
    if (clips_.empty()) return;
    clips_.pop_back();
    if (clips_.empty()) {
        ops_.push_back({Op::Kind::NoClip});
        return;
    }
    const Clip& c = clips_.back();
    Op op{Op::Kind::Clip};
    op.target = {c.x0, c.y0, std::max(0, c.x1 - c.x0), std::max(0, c.y1 - c.y0)};
    ops_.push_back(op);
}

engine::Bitmap SdlReplay::frame() const {
    engine::Bitmap frame;
    frame.width = width_;
    frame.height = height_;
    frame.pixels.resize(static_cast<std::size_t>(width_) * height_ * 4);
    SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, frame.pixels.data(),
                         width_ * 4);
    return frame;
}

void SdlReplay::draw() {
    // Two triangles sharing the diagonal from corner 0 to corner 2, which works because the
    // corners go round the quad in order.
    static const int kQuad[6] = {0, 1, 2, 0, 2, 3};
    for (const Op& op : ops_) {
        switch (op.kind) {
            case Op::Kind::Copy:
                setTint(op.texture, op.color);
                SDL_RenderCopy(renderer_, op.texture, &op.source, &op.target);
                break;
            case Op::Kind::CopyEx:
                setTint(op.texture, op.color);
                // Two sorts of operation arrive here: turned pictures, placed by the float
                // rectangle, and straight mirrored ones, placed by the whole-pixel rectangle with
                // no angle. Whoever adds an operation must fill the rectangle that its angle
                // selects.
                if (op.angle != 0) {
                    SDL_RenderCopyExF(renderer_, op.texture, &op.source, &op.targetF, op.angle,
                                      nullptr, op.flip);
                } else {
                    SDL_RenderCopyEx(renderer_, op.texture, &op.source, &op.target, 0, nullptr,
                                     op.flip);
                }
                break;
            case Op::Kind::Geometry:
                setTint(op.texture, op.color);
                SDL_RenderGeometry(renderer_, op.texture, op.vertices, 4, kQuad, 6);
                break;
            case Op::Kind::FillRect:
                SDL_SetRenderDrawColor(renderer_, op.color.r, op.color.g, op.color.b, op.color.a);
                SDL_RenderFillRect(renderer_, &op.target);
                break;
            case Op::Kind::FillGeometry:
                SDL_RenderGeometry(renderer_, nullptr, op.vertices, 4, kQuad, 6);
                break;
            case Op::Kind::Clip:
                SDL_RenderSetClipRect(renderer_, &op.target);
                break;
            case Op::Kind::NoClip:
                SDL_RenderSetClipRect(renderer_, nullptr);
                break;
            case Op::Kind::Clear:
                SDL_SetRenderDrawColor(renderer_, op.color.r, op.color.g, op.color.b, op.color.a);
                SDL_RenderClear(renderer_);
                break;
        }
    }
    // SDL may queue render commands; presenting flushes them, so their work falls inside this
    // call.
    SDL_RenderPresent(renderer_);
}

}  // namespace bench
