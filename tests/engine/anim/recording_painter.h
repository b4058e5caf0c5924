/*
 * Stands in for a real painter by appending each bitmap or filled quad to one list in draw order,
 * so tests can check what was drawn. Clips are ignored and the frame size is fixed.
 */
#pragma once
// A painter that records what it is asked to draw.

#include <vector>

#include "engine/render/drawable.h"

namespace engine::testing {

class RecordingPainter final : public Painter {
  public:
    struct Quad {
        const Bitmap* bitmap;  // null for filled quads
        Rect source;
        Vec2 corners[4];
        Color tint;
    };
    std::vector<Quad> quads;

    void drawBitmap(const Bitmap& bitmap, const Rect& source, const Vec2 corners[4],
                    const Color& tint) override {
        // Only the bitmap's address is kept, so the bitmap must outlive the record.
        quads.push_back({&bitmap, source, {corners[0], corners[1], corners[2], corners[3]}, tint});
    }
    void fillQuad(const Vec2 corners[4], const Color& color) override {
        quads.push_back({nullptr, {}, {corners[0], corners[1], corners[2], corners[3]}, color});
    }
    void pushClip(const Rect&) override {}
    void popClip() override {}
    Vec2 frameSize() const override { return {800, 600}; }
};

}  // namespace engine::testing
