/*
 * Each painting call is appended to calls_ and then handed to the inner backend with the same
 * arguments, so the list keeps the paint order. beginFrame() empties the list, which therefore
 * stays readable after present() until the next frame begins. Between beginOffscreen() and
 * endOffscreen() a flag stops the appending while the forwarding goes on.
 */
#include "bench/town/draw_recorder.h"

#include <algorithm>

namespace bench {

// Counts draws, not distinct bitmaps: one bitmap drawn three times gives 3.
std::size_t DrawRecorder::pictureCount() const {
    return std::count_if(calls_.begin(), calls_.end(),
                         [](const DrawCall& c) { return c.kind == DrawCall::Kind::Picture; });
}

void DrawRecorder::drawBitmap(const engine::Bitmap& bitmap, const engine::Rect& source,
                              const engine::Vec2 corners[4], const engine::Color& tint) {
    if (!offscreen_) {
        DrawCall call;
        // Only the address is kept, so the bitmap must still exist when the list is replayed; kind
        // stays at its default, Picture.
        call.bitmap = &bitmap;
        call.version = bitmap.version;
        call.rect = source;
        call.color = tint;
        std::copy(corners, corners + 4, call.corners);
        calls_.push_back(call);
    }
    inner_.drawBitmap(bitmap, source, corners, tint);
}

void DrawRecorder::fillQuad(const engine::Vec2 corners[4], const engine::Color& color) {
    if (!offscreen_) {
        DrawCall call;
        call.kind = DrawCall::Kind::Fill;
        std::copy(corners, corners + 4, call.corners);
        call.color = color;
        calls_.push_back(call);
    }
    inner_.fillQuad(corners, color);
}

void DrawRecorder::pushClip(const engine::Rect& screenRect) {
    if (!offscreen_) {
        DrawCall call;
        call.kind = DrawCall::Kind::PushClip;
        call.rect = screenRect;
        calls_.push_back(call);
    }
    inner_.pushClip(screenRect);
}

void DrawRecorder::popClip() {
    if (!offscreen_) {
        DrawCall call;
        call.kind = DrawCall::Kind::PopClip;
        calls_.push_back(call);
    }
    inner_.popClip();
}

void DrawRecorder::beginFrame() {
    calls_.clear();
    inner_.beginFrame();
}

void DrawRecorder::clear(const engine::Color& color) {
    if (!offscreen_) {
        DrawCall call;
        call.kind = DrawCall::Kind::Clear;
        call.color = color;
        calls_.push_back(call);
    }
    inner_.clear(color);
}

void DrawRecorder::beginOffscreen(int width, int height) {
    // A flag, not a depth count, so captures must not nest: the first endOffscreen() resumes
    // recording.
    offscreen_ = true;
    inner_.beginOffscreen(width, height);
}

engine::Bitmap DrawRecorder::endOffscreen() {
    offscreen_ = false;
    return inner_.endOffscreen();
}

}  // namespace bench
