#include "engine/render/frame_reuse.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

namespace {

// Margin around computed bounds for SDL's rounding of rotated copies and
// triangle edges.
constexpr int kMargin = 2;

SDL_Rect boundsOfPoints(const SDL_FPoint* points, int count) {
    float x0 = points[0].x, x1 = points[0].x, y0 = points[0].y, y1 = points[0].y;
    for (int i = 1; i < count; ++i) {
        x0 = std::min(x0, points[i].x);
        x1 = std::max(x1, points[i].x);
        y0 = std::min(y0, points[i].y);
        y1 = std::max(y1, points[i].y);
    }
    const int left = int(std::floor(x0)) - kMargin, top = int(std::floor(y0)) - kMargin;
    return {left, top, int(std::ceil(x1)) + kMargin - left, int(std::ceil(y1)) + kMargin - top};
}

// The screen pixels `op` may change (before clipping), for ops other than a clear.
SDL_Rect reachOf(const PaintOp& op) {
    switch (op.kind) {
        case PaintOp::Kind::Clear:
        case PaintOp::Kind::FillRect:
        case PaintOp::Kind::Copy:
            return op.target;
        case PaintOp::Kind::CopyRotated: {
            const SDL_FRect& r = op.rotatedTarget;
            const double a = op.angle * M_PI / 180.0;
            const float c = float(std::fabs(std::cos(a))), s = float(std::fabs(std::sin(a)));
            const float hx = (r.w * c + r.h * s) / 2, hy = (r.w * s + r.h * c) / 2;
            const float cx = r.x + r.w / 2, cy = r.y + r.h / 2;
            const SDL_FPoint corners[2] = {{cx - hx, cy - hy}, {cx + hx, cy + hy}};
            return boundsOfPoints(corners, 2);
        }
        case PaintOp::Kind::FillGeometry:
        case PaintOp::Kind::Geometry: {
            SDL_FPoint points[4];
            for (int i = 0; i < 4; ++i) points[i] = op.vertices[i].position;
            return boundsOfPoints(points, 4);
        }
    }
    return op.target;
}

}  // namespace

FrameReuse::FrameReuse(SDL_Renderer* renderer, SDL_Surface* screen, PaintRunner& runner)
    : renderer_(renderer), screen_(screen), runner_(runner) {}

bool FrameReuse::matchesPrevious(std::size_t index, const PaintOp& op) const {
    if (index == 0 && op.kind != PaintOp::Kind::Clear) return false;
    return index < previous_.size() && previous_[index] == op;
}

void FrameReuse::beginFrame() {
    // A frame begun again without being presented still counts as drawn.
    endFrame();
    inFrame_ = true;
    current_.clear();
    skipping_ = keptCalls_ > 0;
    matching_ = true;
    reusedCalls_ = 0;
}

void FrameReuse::paint(const PaintOp& op) {
    if (!inFrame_) {
        draw(op);
        return;
    }
    const std::size_t index = current_.size();
    current_.push_back(op);
    const bool same = matching_ && matchesPrevious(index, op);
    if (skipping_) {
        if (same && index < keptCalls_) return;
        resume(index);
    }
    if (matching_ && !same) {
        matching_ = false;
        departsAt(index);
    }
    draw(op);
}

void FrameReuse::draw(const PaintOp& op) {
    runner_.run(op);
    if (wholeScreenDrawn_) return;
    if (op.kind == PaintOp::Kind::Clear) {
        wholeScreenDrawn_ = true;
        return;
    }
    SDL_Rect reach = reachOf(op);
    if (op.clipped && !SDL_IntersectRect(&reach, &op.clip, &reach)) return;
    const SDL_Rect screen{0, 0, screen_->w, screen_->h};
    if (SDL_IntersectRect(&reach, &screen, &reach)) drawnSinceKept_.push_back(reach);
}

// The frame departs from the previous one before call `index` (all drawn
// so far): where the pixels are kept for the next frame.
void FrameReuse::departsAt(std::size_t index) {
    if (index == keptCalls_) {
        laterFrames_ = 0;
    } else if (index < keptCalls_) {
        laterFrames_ = 0;
        keepPixels(index);
    } else if (++laterFrames_ >= kFramesToMoveOn) {
        laterFrames_ = 0;
        keepPixels(index);
    }
}

// The calls before `index` have not been drawn: take them from the kept
// pixels when those cover all of them, else draw them now.
void FrameReuse::resume(std::size_t index) {
    skipping_ = false;
    if (index == keptCalls_) {
        restorePixels();
        reusedCalls_ = keptCalls_;
        return;
    }
    for (std::size_t i = 0; i < index; ++i) draw(current_[i]);
}

void FrameReuse::endFrame() {
    if (!inFrame_) return;
    inFrame_ = false;
    if (skipping_) resume(current_.size());
    if (matching_) departsAt(current_.size());
    previous_.swap(current_);
}

void FrameReuse::keepPixels(std::size_t count) {
    keptCalls_ = 0;
    if (count == 0) return;
    SDL_RenderFlush(renderer_);
    const std::size_t bytes = static_cast<std::size_t>(screen_->pitch) * screen_->h;
    kept_.resize(bytes);
    if (SDL_LockSurface(screen_) != 0) return;
    std::memcpy(kept_.data(), screen_->pixels, bytes);
    SDL_UnlockSurface(screen_);
    keptCalls_ = count;
    drawnSinceKept_.clear();
    wholeScreenDrawn_ = false;
}

void FrameReuse::restorePixels() {
    SDL_RenderFlush(renderer_);
    if (SDL_LockSurface(screen_) != 0) return;
    long area = 0;
    for (const SDL_Rect& r : drawnSinceKept_) area += long(r.w) * r.h;
    auto* pixels = static_cast<std::uint8_t*>(screen_->pixels);
    if (wholeScreenDrawn_ || area * 2 > long(screen_->w) * screen_->h) {
        std::memcpy(pixels, kept_.data(), kept_.size());
    } else {
        const int bytesPerPixel = screen_->format->BytesPerPixel;
        for (const SDL_Rect& r : drawnSinceKept_) {
            for (int y = r.y; y < r.y + r.h; ++y) {
                const std::size_t at = std::size_t(y) * screen_->pitch + std::size_t(r.x) * bytesPerPixel;
                std::memcpy(pixels + at, kept_.data() + at, std::size_t(r.w) * bytesPerPixel);
            }
        }
    }
    SDL_UnlockSurface(screen_);
    drawnSinceKept_.clear();
    wholeScreenDrawn_ = false;
}

}  // namespace engine
