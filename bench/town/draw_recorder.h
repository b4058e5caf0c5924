#pragma once
// A render backend that passes every call on to the real one and keeps the
// screen frame's painting calls (pictures, fills, clips, clears) in order,
// so that the same frame can be drawn again straight through SDL. Painting
// into offscreen images (captures) is passed on but not kept.

#include <cstdint>
#include <vector>

#include "engine/render/render_backend.h"

namespace bench {

struct DrawCall {
    enum class Kind { Picture, Fill, PushClip, PopClip, Clear };
    Kind kind = Kind::Picture;
    const engine::Bitmap* bitmap = nullptr;  // Picture
    std::uint64_t version = 0;               // the bitmap's version when drawn
    engine::Rect rect;                       // Picture: source; PushClip: the clip
    engine::Vec2 corners[4];                 // Picture, Fill
    engine::Color color;                     // Picture: tint; Fill, Clear: colour
};

class DrawRecorder : public engine::RenderBackend {
  public:
    explicit DrawRecorder(engine::RenderBackend& inner) : inner_(inner) {}

    // The calls of the last screen frame (from its beginFrame on).
    const std::vector<DrawCall>& calls() const { return calls_; }
    std::size_t pictureCount() const;

    void drawBitmap(const engine::Bitmap& bitmap, const engine::Rect& source,
                    const engine::Vec2 corners[4], const engine::Color& tint) override;
    void fillQuad(const engine::Vec2 corners[4], const engine::Color& color) override;
    void pushClip(const engine::Rect& screenRect) override;
    void popClip() override;
    engine::Vec2 frameSize() const override { return inner_.frameSize(); }

    void beginFrame() override;
    void clear(const engine::Color& color) override;
    void present() override { inner_.present(); }
    engine::Vec2 screenSize() const override { return inner_.screenSize(); }
    void beginOffscreen(int width, int height) override;
    engine::Bitmap endOffscreen() override;
    std::optional<engine::Bitmap> presentedFrame() override { return inner_.presentedFrame(); }

  private:
    engine::RenderBackend& inner_;
    std::vector<DrawCall> calls_;
    bool offscreen_ = false;
};

}  // namespace bench
