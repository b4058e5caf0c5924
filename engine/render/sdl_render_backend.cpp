/*
 * Turns painter calls into PaintOps for an SDL renderer. Bitmaps and fills arrive with y up; they
 * are flipped to y down, classified by analyseQuad and dropped when outside the frame or clip.
 * Every op then passes through paint(), which adds the innermost clip and picks the route: the
 * runner alone while offscreen, reuse_ when frames are reused, otherwise the runner with the
 * screen surface. attachRenderer must come first, since without a renderer the drawing calls
 * return at once.
 */
#include "engine/render/sdl_render_backend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/render/frame_reuse.h"
#include "engine/render/paint_op.h"

namespace engine {

namespace {

// Above this a pre-resampled copy costs more memory than it saves time.
constexpr long kMaxPrescaledArea = 4096L * 4096L;

int roundToInt(float v) { return static_cast<int>(std::lround(v)); }

// Clamped before scaling, because a colour above 1 would not fit the byte; 0.5 gives 127.5 and
// rounds to 128.
std::uint8_t channel(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

SDL_Color sdlColor(const Color& c) {
    return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
}

// The source rectangle (bitmap pixels, origin bottom-left) as rows from the
// top, clamped to the bitmap.
PixelRect regionOf(const Bitmap& bitmap, const Rect& source) {
    const int x0 = std::clamp(roundToInt(source.x), 0, bitmap.width);
    const int x1 = std::clamp(roundToInt(source.xMax()), 0, bitmap.width);
    // Turned over by the height: in a bitmap 100 high, a source from y 10 to 30 gives top 70 and
    // bottom 90, so 20 rows from row 70.
    const int top = std::clamp(bitmap.height - roundToInt(source.yMax()), 0, bitmap.height);
    const int bottom = std::clamp(bitmap.height - roundToInt(source.y), 0, bitmap.height);
    return {x0, top, x1 - x0, bottom - top};
}

SDL_RendererFlip flipOf(Mirror mirror) {
    return static_cast<SDL_RendererFlip>((mirror.x ? SDL_FLIP_HORIZONTAL : 0) |
                                         (mirror.y ? SDL_FLIP_VERTICAL : 0));
}

}  // namespace

SdlRenderBackend::SdlRenderBackend(Log& log) : log_(log) {}

SdlRenderBackend::~SdlRenderBackend() { releaseRenderer(); }

// Takes over the renderer, which releaseRenderer later destroys. The old one goes first, and the
// runner is made before setScreen, because setScreen hands it to FrameReuse.
void SdlRenderBackend::attachRenderer(SDL_Renderer* renderer, std::uint32_t textureFormat,
                                      bool prescale, SDL_Surface* screen) {
    releaseRenderer();
    renderer_ = renderer;
    textureFormat_ = textureFormat;
    prescale_ = prescale;
    cache_ = std::make_unique<TextureCache>(renderer, textureFormat, !prescale);
    runner_ = std::make_unique<PaintRunner>(renderer);
    setScreen(screen, true);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

// Earlier reuse is dropped first, as it was built on the old surface. A surface that SDL wants
// locked before its pixels are touched is not kept; screen_ is then null and frames are not
// reused.
void SdlRenderBackend::setScreen(SDL_Surface* screen, bool reuseFrames) {
    reuse_.reset();
    screen_ = renderer_ && screen && !SDL_MUSTLOCK(screen) ? screen : nullptr;
    if (screen_ && reuseFrames) reuse_ = std::make_unique<FrameReuse>(renderer_, screen_, *runner_);
}

// Keeps reuse_ alive, unlike setScreen, because present() still has to take the running frame's
// ops out of it and draw them again.
void SdlRenderBackend::screenLost() {
    screen_ = nullptr;
    if (reuse_) reuse_->screenLost();
}

void SdlRenderBackend::setOwnBlend(bool own) {
    if (runner_) runner_->setOwnBlend(own);
}

// Order matters: reuse_ refers to the runner, and textures go before the renderer, since
// SDL_DestroyRenderer frees its textures and destroying one afterwards would touch freed memory.
// Pointers are reset, so a second call finds nothing to release.
void SdlRenderBackend::releaseRenderer() {
    reuse_.reset();
    screen_ = nullptr;
    runner_.reset();
    cache_.reset();
    if (offscreen_) SDL_DestroyTexture(offscreen_);
    offscreen_ = nullptr;
    offscreenWidth_ = offscreenHeight_ = 0;
    inOffscreen_ = false;
    clips_.clear();
    screenClips_.clear();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
}

std::string SdlRenderBackend::rendererName() const {
    SDL_RendererInfo info{};
    if (!renderer_ || SDL_GetRendererInfo(renderer_, &info) != 0) return "none";
    return info.name ? info.name : "unknown";
}

std::size_t SdlRenderBackend::reusedCalls() const { return reuse_ ? reuse_->reusedCalls() : 0; }

std::uint64_t SdlRenderBackend::ownBlends() const { return runner_ ? runner_->ownBlends() : 0; }

void SdlRenderBackend::beginFrame() {
    if (reuse_) reuse_->beginFrame();
}

void SdlRenderBackend::present() {
    if (!renderer_) return;
    if (reuse_ && reuse_->lost()) {
        // The screen was replaced during the frame: all of it is drawn on the new one.
        const std::vector<PaintOp> frame = reuse_->takeLostFrame();
        reuse_.reset();
        screenReplaced();
        for (const PaintOp& op : frame) runner_->run(op, screen_);
    } else if (reuse_) {
        reuse_->endFrame();
    }
    SDL_RenderPresent(renderer_);
    // Comes after the frame's ops have run, because they carry texture pointers that came from the
    // cache.
    cache_->endFrame();
}

void SdlRenderBackend::paint(PaintOp& op) {
    if (!clips_.empty()) {
        const Clip& c = clips_.back();
        op.clipped = true;
        // Nested clips that do not overlap end up with x1 below x0, for example 60 to 50; the
        // width is then held at 0, so the op gets an empty clip.
        op.clip = {c.x0, c.y0, std::max(0, c.x1 - c.x0), std::max(0, c.y1 - c.y0)};
    }
    if (inOffscreen_) {
        runner_->run(op);
    } else if (reuse_) {
        reuse_->paint(op);
    } else {
        runner_->run(op, screen_);
    }
}

Vec2 SdlRenderBackend::frameSize() const {
    if (inOffscreen_) return {float(offscreenWidth_), float(offscreenHeight_)};
    return screenSize();
}

// Edges that merely touch do not count: a rectangle ending at x 0 is not visible in an area
// starting at 0. Testing the innermost clip is enough, since pushClip has already cut it to the
// outer ones.
bool SdlRenderBackend::visible(const Rect& bounds) const {
    const Vec2 size = frameSize();
    Clip area{0, 0, int(size.x), int(size.y)};
    if (!clips_.empty()) area = clips_.back();
    if (area.empty()) return false;
    return bounds.xMax() > area.x0 && bounds.x < area.x1 && bounds.yMax() > area.y0 &&
           bounds.y < area.y1;
}

// Picks between two ways to reach the wanted size. With prescaling, the cache supplies a copy
// already scaled and mirrored, so nothing is left to flip and `covers` is the part of the
// rectangle the copy fills. Otherwise the bitmap's own texture is used with `region` as source,
// leaving scaling and mirroring to the draw.
SdlRenderBackend::Picture SdlRenderBackend::pictureFor(const Bitmap& bitmap,
                                                       const PixelRect& region, int width,
                                                       int height, Mirror mirror, Trim trim) {
    const bool sameSize = width == region.width && height == region.height;
    const bool resample = prescale_ && (!sameSize || mirror.any()) &&
                          static_cast<long>(width) * height <= kMaxPrescaledArea;
    if (resample) {
        const CachedTexture texture =
            cache_->scaledTexture(bitmap, region, width, height, mirror, trim);
        return {texture, {0, 0, texture.part.width, texture.part.height}, texture.part, {}};
    }
    return {cache_->texture(bitmap), region, {0, 0, width, height}, mirror};
}

void SdlRenderBackend::drawAxisAligned(const Bitmap& bitmap, const PixelRect& region,
                                       const Rect& bounds, Mirror mirror, const Color& tint) {
    // Edges snap to whole pixels, so neighbouring rectangles share edges; a
    // size within half a pixel of the picture's own is drawn 1:1.
    const int x0 = roundToInt(bounds.x), y0 = roundToInt(bounds.y);
    // From x 10.4 to 42.7 the rounded edges 10 and 43 give 33 pixels; for a picture 32 wide the
    // check below compares 32.3 with 32 and takes 32.
    int width = roundToInt(bounds.xMax()) - x0;
    int height = roundToInt(bounds.yMax()) - y0;
    if (std::fabs(bounds.width - region.width) < 0.5f) width = region.width;
    if (std::fabs(bounds.height - region.height) < 0.5f) height = region.height;
    if (width <= 0 || height <= 0) return;

    const Picture picture = pictureFor(bitmap, region, width, height, mirror, Trim::ToContent);
    if (!picture.texture.texture) return;
    PaintOp op;
    op.kind = PaintOp::Kind::Copy;
    op.texture = picture.texture.texture;
    op.upload = picture.texture.upload;
    op.color = sdlColor(tint);
    op.flip = flipOf(picture.flip);
    op.source = {picture.source.x, picture.source.y, picture.source.width, picture.source.height};
    // A trimmed copy covers only part of the rectangle, so its offset is added: with x0 10 and
    // covers.x 4 it lands at 14.
    op.target = {x0 + picture.covers.x, y0 + picture.covers.y, picture.covers.width,
                 picture.covers.height};
    paint(op);
}

void SdlRenderBackend::drawRotated(const Bitmap& bitmap, const PixelRect& region,
                                   const QuadShape& shape, const Color& tint) {
    // At least one pixel, so a very thin rotated picture still gets a target.
    const int width = std::max(1, roundToInt(shape.width));
    const int height = std::max(1, roundToInt(shape.height));
    // Whole: a trimmed copy would turn about another centre.
    const Picture picture =
        pictureFor(bitmap, region, width, height, {shape.mirrorX, false}, Trim::Whole);
    if (!picture.texture.texture) return;
    PaintOp op;
    op.kind = PaintOp::Kind::CopyRotated;
    op.texture = picture.texture.texture;
    op.upload = picture.texture.upload;
    op.color = sdlColor(tint);
    // Rotated shapes carry no mirrorY: mirroring along y equals mirroring along x and turning by
    // 180 degrees, which analyseQuad puts into the angle.
    op.flip = flipOf({picture.flip.x, false});
    op.source = {picture.source.x, picture.source.y, picture.source.width, picture.source.height};
    op.rotatedTarget = {shape.centre.x - width * 0.5f, shape.centre.y - height * 0.5f,
                        float(width), float(height)};
    op.angle = shape.angleDegrees;
    paint(op);
}

void SdlRenderBackend::drawGeometry(const Bitmap& bitmap, const PixelRect& region,
                                    const Vec2 corners[4], const Color& tint) {
    const CachedTexture texture = cache_->texture(bitmap);
    if (!texture.texture) return;
    // Texture coordinates run from 0 to 1 over the whole bitmap: in one 200 high, rows 50 to 150
    // become 0.25 to 0.75.
    const float u0 = float(region.x) / bitmap.width;
    const float u1 = float(region.x + region.width) / bitmap.width;
    const float vTop = float(region.y) / bitmap.height;
    const float vBottom = float(region.y + region.height) / bitmap.height;
    const SDL_Color c = sdlColor(tint);
    // The tint goes with the vertices; the texture itself is drawn untinted.
    PaintOp op;
    op.kind = PaintOp::Kind::Geometry;
    op.texture = texture.texture;
    op.upload = texture.upload;
    op.color = {255, 255, 255, 255};
    // Same order as the corners. Rows count from the top, so vBottom is the larger value.
    const SDL_FPoint uv[4] = {{u0, vBottom}, {u0, vTop}, {u1, vTop}, {u1, vBottom}};
    for (int i = 0; i < 4; ++i) op.vertices[i] = {{corners[i].x, corners[i].y}, c, uv[i]};
    paint(op);
}

void SdlRenderBackend::drawBitmap(const Bitmap& bitmap, const Rect& source, const Vec2 corners[4],
                                  const Color& tint) {
    if (!renderer_ || bitmap.empty() || tint.a <= 0.0f) return;
    const PixelRect region = regionOf(bitmap, source);
    if (region.width <= 0 || region.height <= 0) return;
    const float frameHeight = frameSize().y;
    Vec2 target[4];
    // In a frame 600 high, y 100 becomes 500. The height follows the current target, so the same
    // code serves offscreen images.
    for (int i = 0; i < 4; ++i) target[i] = {corners[i].x, frameHeight - corners[i].y};
    const QuadShape shape = analyseQuad(target);
    // Tested before the draw functions ask the cache, so a picture out of sight costs no texture.
    if (!visible(shape.bounds)) return;
    switch (shape.kind) {
        case QuadShape::Kind::AxisAligned:
            drawAxisAligned(bitmap, region, shape.bounds, {shape.mirrorX, shape.mirrorY}, tint);
            return;
        case QuadShape::Kind::Rotated:
            drawRotated(bitmap, region, shape, tint);
            return;
        case QuadShape::Kind::General:
            drawGeometry(bitmap, region, target, tint);
            return;
    }
}

void SdlRenderBackend::fillQuad(const Vec2 corners[4], const Color& color) {
    if (!renderer_ || color.a <= 0.0f) return;
    const float frameHeight = frameSize().y;
    Vec2 target[4];
    for (int i = 0; i < 4; ++i) target[i] = {corners[i].x, frameHeight - corners[i].y};
    const QuadShape shape = analyseQuad(target);
    if (!visible(shape.bounds)) return;
    PaintOp op;
    op.color = sdlColor(color);
    if (shape.kind == QuadShape::Kind::AxisAligned) {
        // Edges are rounded, not sizes, so neighbours meet: one ending at 10.5 and one starting
        // there both use 11.
        const int x0 = roundToInt(shape.bounds.x), y0 = roundToInt(shape.bounds.y);
        op.kind = PaintOp::Kind::FillRect;
        op.target = {x0, y0, roundToInt(shape.bounds.xMax()) - x0,
                     roundToInt(shape.bounds.yMax()) - y0};
    } else {
        op.kind = PaintOp::Kind::FillGeometry;
        for (int i = 0; i < 4; ++i) op.vertices[i] = {{target[i].x, target[i].y}, op.color, {0, 0}};
    }
    paint(op);
}

void SdlRenderBackend::pushClip(const Rect& screenRect) {
    if (!renderer_) return;
    const float frameHeight = frameSize().y;
    Clip clip{roundToInt(screenRect.x), roundToInt(frameHeight - screenRect.yMax()),
              roundToInt(screenRect.xMax()), roundToInt(frameHeight - screenRect.y)};
    // Cut to the enclosing clip, so an inner clip can narrow the area but never widen it: 0 to 50
    // with 30 to 80 leaves 30 to 50.
    if (!clips_.empty()) {
        const Clip& outer = clips_.back();
        clip = {std::max(clip.x0, outer.x0), std::max(clip.y0, outer.y0),
                std::min(clip.x1, outer.x1), std::min(clip.y1, outer.y1)};
    }
    clips_.push_back(clip);
}

void SdlRenderBackend::popClip() {
    // pushClip also does nothing without a renderer, so pairs stay balanced; an extra pop is
    // ignored.
    if (!renderer_ || clips_.empty()) return;
    clips_.pop_back();
}

void SdlRenderBackend::clear(const Color& color) {
    if (!renderer_) return;
    PaintOp op;
    op.kind = PaintOp::Kind::Clear;
    op.color = sdlColor(color);
    paint(op);
}

void SdlRenderBackend::beginOffscreen(int width, int height) {
    if (!renderer_ || inOffscreen_ || width <= 0 || height <= 0) return;
    // The image is kept between captures and made anew only when the size changes.
    if (offscreen_ && (offscreenWidth_ != width || offscreenHeight_ != height)) {
        SDL_DestroyTexture(offscreen_);
        offscreen_ = nullptr;
    }
    if (!offscreen_) {
        offscreen_ =
            SDL_CreateTexture(renderer_, textureFormat_, SDL_TEXTUREACCESS_TARGET, width, height);
        if (!offscreen_) {
            log_.error(std::string("Render: no offscreen image of ") + std::to_string(width) + "x" +
                       std::to_string(height) + " (" + SDL_GetError() +
                       "); the capture stays empty");
            return;
        }
        offscreenWidth_ = width;
        offscreenHeight_ = height;
    }
    if (SDL_SetRenderTarget(renderer_, offscreen_) != 0) {
        log_.error(std::string("Render: cannot draw offscreen (") + SDL_GetError() +
                   "); the capture stays empty");
        return;
    }
    // These clips are in screen pixels and must not cut the offscreen image, so they wait in
    // screenClips_ until endOffscreen. The runner forgets its clip because the target has changed.
    screenClips_ = std::exchange(clips_, {});
    runner_->forgetClip();
    inOffscreen_ = true;
}

Bitmap SdlRenderBackend::endOffscreen() {
    Bitmap pixels;
    if (!inOffscreen_) return pixels;
    pixels.width = offscreenWidth_;
    pixels.height = offscreenHeight_;
    pixels.pixels.resize(static_cast<std::size_t>(pixels.width) * pixels.height * 4);
    // Must come before the target is reset, since SDL reads from the current one. RGBA32 means
    // bytes in the order r, g, b, a on any machine. A failure empties the bitmap but still falls
    // through, so the screen becomes the target again.
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.pixels.data(),
                             pixels.width * 4) != 0) {
        log_.error(std::string("Render: reading the offscreen image failed (") + SDL_GetError() +
                   "); the capture stays empty");
        pixels = {};
    }
    SDL_SetRenderTarget(renderer_, nullptr);
    inOffscreen_ = false;
    clips_ = std::exchange(screenClips_, {});
    runner_->forgetClip();
    return pixels;
}

}  // namespace engine
