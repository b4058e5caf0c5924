#pragma once
// Scripted frames for the frame reuse tests: painter calls as data, played
// onto any backend, and a small still town with a car driving over it.
// Pictures are half transparent, so a picture drawn twice (or left out)
// shows in the pixels.

#include <memory>
#include <vector>

#include "render_fixture.h"

namespace engine::testing {

// One painter call.
struct Call {
    enum class Kind { Clear, Picture, Fill, PushClip, PopClip } kind;
    int picture = 0;
    Rect place{};  // Picture, Fill: where; PushClip: the clip
    float alpha = 1;
    bool mirrored = false;
};
using Frame = std::vector<Call>;

inline Call clear() { return {Call::Kind::Clear}; }
inline Call picture(int index, float x, float y, float w = 8, float h = 8) {
    return {Call::Kind::Picture, index, {x, y, w, h}};
}
inline Call fill(float x, float y, float w, float h) {
    return {Call::Kind::Fill, 0, {x, y, w, h}};
}
inline Call pushClip(float x, float y, float w, float h) {
    return {Call::Kind::PushClip, 0, {x, y, w, h}};
}
inline Call popClip() { return {Call::Kind::PopClip}; }

class PaintScript {
  public:
    PaintScript() {
        for (Rgba c : {Rgba{255, 0, 0, 128}, Rgba{0, 255, 0, 128}, Rgba{0, 0, 255, 128},
                       Rgba{255, 255, 0, 160}}) {
            pictures.push_back(solidBitmap(8, 8, c));
        }
    }

    void play(RenderBackend& painter, const Frame& frame) const {
        for (const Call& call : frame) play(painter, call);
    }

    void play(RenderBackend& painter, const Call& call) const {
        Vec2 quad[4];
        const Rect& r = call.place;
        const float left = call.mirrored ? r.xMax() : r.x, right = call.mirrored ? r.x : r.xMax();
        quad[0] = {left, r.y};
        quad[1] = {left, r.yMax()};
        quad[2] = {right, r.yMax()};
        quad[3] = {right, r.y};
        switch (call.kind) {
            case Call::Kind::Clear:
                painter.clear({0.1f, 0.2f, 0.3f, 1});
                break;
            case Call::Kind::Picture: {
                const Bitmap& b = *pictures[call.picture];
                painter.drawBitmap(b, {0, 0, float(b.width), float(b.height)}, quad,
                                   {1, 1, 1, call.alpha});
                break;
            }
            case Call::Kind::Fill:
                painter.fillQuad(quad, {1, 1, 1, 0.5f});
                break;
            case Call::Kind::PushClip:
                painter.pushClip(call.place);
                break;
            case Call::Kind::PopClip:
                painter.popClip();
                break;
        }
    }

    std::vector<std::shared_ptr<Bitmap>> pictures;
};

// A still town (ground, two scaled and mirrored buildings, a clipped sign),
// a car driving over it at x, the interface on top.
inline Frame town(float carX, float groundAlpha = 1) {
    Frame f = {clear()};
    for (int i = 0; i < 6; ++i) {
        Call tile = picture(i % 3, float(i * 10), 4);
        tile.alpha = i == 2 ? groundAlpha : 1;
        f.push_back(tile);
    }
    f.push_back(picture(1, 4, 14, 12, 16));
    Call mirrored = picture(2, 30, 14, 16, 12);
    mirrored.mirrored = true;
    f.push_back(mirrored);
    f.push_back(pushClip(40, 30, 10, 10));
    f.push_back(picture(3, 36, 26, 12, 12));
    f.push_back(popClip());
    f.push_back(picture(3, carX, 8));
    f.push_back(fill(0, 40, 64, 8));
    return f;
}
constexpr std::size_t kStillCalls = 10;  // the clear and the still pictures before the car

}  // namespace engine::testing
