#include "engine/render/frame_reuse.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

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
    : renderer_(renderer),
      screen_(screen),
      runner_(runner),
      tileColumns_((screen->w + kTile - 1) / kTile),
      tileRows_((screen->h + kTile - 1) / kTile),
      drawnTiles_(std::size_t(tileColumns_) * tileRows_, 1) {}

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
    moveOnAt_ = lastLateDeparture_;
    lastLateDeparture_ = kNowhere;
    reusedCalls_ = 0;
}

void FrameReuse::paint(const PaintOp& op) {
    if (lost_) {
        if (inFrame_) {
            current_.push_back(op);
        } else {
            runner_.run(op);
        }
        return;
    }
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
    if (same && index == moveOnAt_) {
        keepPixels(index);
        moveOnAt_ = kNowhere;
    }
    if (matching_ && !same) {
        matching_ = false;
        departsAt(index);
    }
    draw(op);
}

// The frame departs from the previous one before call `index` (all drawn
// so far): where the pixels are kept for the next frame.
void FrameReuse::departsAt(std::size_t index) {
    if (index < keptCalls_) {
        keepPixels(index);
    } else if (index > keptCalls_) {
        // The second frame in a row departing late: its departure is the
        // earlier one (the previous frame's would have been passed).
        if (moveOnAt_ != kNowhere) {
            keepPixels(index);
        } else {
            lastLateDeparture_ = index;
        }
    }
    moveOnAt_ = kNowhere;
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
    std::size_t from = 0;
    if (fallbackCalls_ > 0 && index >= fallbackCalls_) {
        restoreFallback();
        reusedCalls_ = from = fallbackCalls_;
    }
    for (std::size_t i = from; i < index; ++i) draw(current_[i]);
}

void FrameReuse::endFrame() {
    if (!inFrame_) return;
    inFrame_ = false;
    if (lost_) {
        for (const PaintOp& op : current_) runner_.run(op);
        current_.clear();
        return;
    }
    if (skipping_) resume(current_.size());
    if (matching_) departsAt(current_.size());
    previous_.swap(current_);
}

std::vector<PaintOp> FrameReuse::takeLostFrame() {
    inFrame_ = false;
    return std::exchange(current_, {});
}

void FrameReuse::screenLost() {
    lost_ = true;
    screen_ = nullptr;
    kept_.clear();
    fallback_.clear();
    keptCalls_ = fallbackCalls_ = 0;
    skipping_ = false;
}

void FrameReuse::draw(const PaintOp& op) {
    runner_.run(op, screen_);
    if (op.kind == PaintOp::Kind::Clear) {
        markDrawn({0, 0, screen_->w, screen_->h});
        return;
    }
    SDL_Rect reach = reachOf(op);
    if (op.clipped && !SDL_IntersectRect(&reach, &op.clip, &reach)) return;
    markDrawn(reach);
}

void FrameReuse::markDrawn(const SDL_Rect& area) {
    const int x0 = std::max(0, area.x / kTile), y0 = std::max(0, area.y / kTile);
    const int x1 = std::min(tileColumns_ - 1, (area.x + area.w - 1) / kTile);
    const int y1 = std::min(tileRows_ - 1, (area.y + area.h - 1) / kTile);
    if (area.w <= 0 || area.h <= 0 || x1 < x0 || y1 < y0) return;
    for (int y = y0; y <= y1; ++y) {
        std::uint8_t* row = &drawnTiles_[std::size_t(y) * tileColumns_];
        std::fill(row + x0, row + x1 + 1, std::uint8_t{1});
    }
}

void FrameReuse::keepPixels(std::size_t count) {
    if (keptCalls_ > 0 && count > keptCalls_) {
        // Moving on: the pixels kept so far become the fallback.
        fallback_.swap(kept_);
        fallbackCalls_ = keptCalls_;
    } else if (count < fallbackCalls_) {
        fallbackCalls_ = 0;
    }
    keptCalls_ = 0;
    // Clears alone are quicker drawn again than put back.
    const auto clearsOnly = [](const PaintOp& op) { return op.kind == PaintOp::Kind::Clear; };
    if (std::all_of(current_.begin(), current_.begin() + std::ptrdiff_t(count), clearsOnly)) return;
    SDL_RenderFlush(renderer_);
    const std::size_t bytes = static_cast<std::size_t>(screen_->pitch) * screen_->h;
    kept_.resize(bytes);
    std::memcpy(kept_.data(), screen_->pixels, bytes);
    keptCalls_ = count;
    std::fill(drawnTiles_.begin(), drawnTiles_.end(), std::uint8_t{0});
}

// The whole screen: it may differ from the fallback wherever the calls
// between the two kept points drew.
void FrameReuse::restoreFallback() {
    SDL_RenderFlush(renderer_);
    std::memcpy(screen_->pixels, fallback_.data(), fallback_.size());
    markDrawn({0, 0, screen_->w, screen_->h});
}

// Copies the drawn tiles back, a run of neighbouring tiles at a time.
void FrameReuse::restorePixels() {
    SDL_RenderFlush(renderer_);
    auto* pixels = static_cast<std::uint8_t*>(screen_->pixels);
    const std::size_t pixelBytes = screen_->format->BytesPerPixel;
    for (int ty = 0; ty < tileRows_; ++ty) {
        const std::uint8_t* row = &drawnTiles_[std::size_t(ty) * tileColumns_];
        for (int tx = 0; tx < tileColumns_;) {
            if (!row[tx]) {
                ++tx;
                continue;
            }
            const int start = tx;
            while (tx < tileColumns_ && row[tx]) ++tx;
            const int x0 = start * kTile, x1 = std::min(screen_->w, tx * kTile);
            const int y1 = std::min(screen_->h, (ty + 1) * kTile);
            for (int y = ty * kTile; y < y1; ++y) {
                const std::size_t at = std::size_t(y) * screen_->pitch + x0 * pixelBytes;
                std::memcpy(pixels + at, kept_.data() + at, (x1 - x0) * pixelBytes);
            }
        }
    }
    std::fill(drawnTiles_.begin(), drawnTiles_.end(), std::uint8_t{0});
}

}  // namespace engine
