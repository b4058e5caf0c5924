// Screen frames that repeat the start of the frame before take those pixels
// from it instead of drawing them again. Whatever a frame changes, and
// wherever, it must come out exactly as if every call had been drawn: each
// frame is compared with the same calls drawn at once (outside any frame,
// where nothing is reused) on a backend of its own.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "render_fixture.h"

namespace engine::testing {
namespace {

constexpr int kWidth = 64, kHeight = 48;

// One painter call. Pictures are half transparent, so a picture drawn twice
// (or left out) shows in the pixels.
struct Call {
    enum class Kind { Clear, Picture, Fill, PushClip, PopClip } kind;
    int picture = 0;
    Rect place{};  // Picture, Fill: where; PushClip: the clip
    float alpha = 1;
    bool mirrored = false;
};
using Frame = std::vector<Call>;

Call clear() { return {Call::Kind::Clear}; }
Call picture(int index, float x, float y, float w = 8, float h = 8) {
    return {Call::Kind::Picture, index, {x, y, w, h}};
}
Call fill(float x, float y, float w, float h) { return {Call::Kind::Fill, 0, {x, y, w, h}}; }
Call pushClip(float x, float y, float w, float h) {
    return {Call::Kind::PushClip, 0, {x, y, w, h}};
}
Call popClip() { return {Call::Kind::PopClip}; }

void corners(const Rect& r, bool mirrored, Vec2 out[4]) {
    const float left = mirrored ? r.xMax() : r.x, right = mirrored ? r.x : r.xMax();
    out[0] = {left, r.y};
    out[1] = {left, r.yMax()};
    out[2] = {right, r.yMax()};
    out[3] = {right, r.y};
}

class FrameReuseTest : public ::testing::Test {
  protected:
    FrameReuseTest() : backend(kWidth, kHeight, context.log()) {
        context.log().setEchoToStderr(false);
        for (Rgba c : {Rgba{255, 0, 0, 128}, Rgba{0, 255, 0, 128}, Rgba{0, 0, 255, 128},
                       Rgba{255, 255, 0, 160}}) {
            pictures.push_back(solidBitmap(8, 8, c));
        }
    }

    void play(SdlRenderBackend& painter, const Frame& frame) {
        for (const Call& call : frame) {
            Vec2 quad[4];
            corners(call.place, call.mirrored, quad);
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
    }

    // Draws the frame as a screen frame (reuse allowed) and checks it
    // against every call so far drawn at once.
    void drawAndCompare(const Frame& frame, const std::string& what) {
        history.push_back(frame);
        backend.beginFrame();
        play(backend, frame);
        backend.present();
        const Bitmap shown = *backend.presentedFrame();

        HeadlessBackend reference(kWidth, kHeight, context.log());
        for (const Frame& f : history) play(reference, f);
        reference.present();
        EXPECT_TRUE(shown.pixels == reference.presentedFrame()->pixels)
            << what << ", frame " << history.size() - 1;
    }

    Context context;
    HeadlessBackend backend;
    std::vector<std::shared_ptr<Bitmap>> pictures;
    std::vector<Frame> history;
};

// A still town (ground, two scaled and mirrored buildings, a clipped sign),
// a car driving over it at x, the interface on top.
Frame town(float carX, float groundAlpha = 1) {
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

TEST_F(FrameReuseTest, AStillTownUnderAMovingCarIsReusedAndStaysExact) {
    for (int i = 0; i < 8; ++i) drawAndCompare(town(float(i * 3)), "car moving");
    EXPECT_EQ(backend.reusedCalls(), kStillCalls);
    drawAndCompare(town(21), "car standing");
    drawAndCompare(town(24), "car moving on after a frame that repeated all");
    EXPECT_EQ(backend.reusedCalls(), kStillCalls);
    drawAndCompare(town(24), "car standing");
    drawAndCompare(town(24), "car standing for a second frame");
    EXPECT_EQ(backend.reusedCalls(), kStillCalls);
    drawAndCompare(town(27), "car moving on after two frames that repeated all");
    EXPECT_EQ(backend.reusedCalls(), kStillCalls) << "the town taken from the pixels kept before";
    drawAndCompare(town(30), "car moving");
    EXPECT_EQ(backend.reusedCalls(), kStillCalls);
}

// Whatever differs inside the reused part: the frame is drawn from its start.
TEST_F(FrameReuseTest, ChangesBeforeTheMovingCarAreDrawn) {
    struct Case {
        const char* what;
        std::function<void(Frame&)> change;
    };
    const Case cases[] = {
        {"a tile's tint", [](Frame& f) { f[3].alpha = 0.5f; }},
        {"a tile moved", [](Frame& f) { f[3].place.x += 1; }},
        {"a tile left out", [](Frame& f) { f.erase(f.begin() + 3); }},
        {"a tile added", [](Frame& f) { f.insert(f.begin() + 3, picture(0, 50, 30)); }},
        {"another clip", [](Frame& f) { f[9].place.width = 6; }},
        {"no clear first", [](Frame& f) { f.erase(f.begin()); }},
        {"fewer calls than reused", [](Frame& f) { f.resize(4); }},
    };
    for (const Case& c : cases) {
        for (int i = 0; i < 6; ++i) drawAndCompare(town(float(i * 3)), "before");
        Frame changed = town(20);
        c.change(changed);
        drawAndCompare(changed, c.what);
        drawAndCompare(changed, std::string(c.what) + ", held");
        drawAndCompare(town(24), std::string(c.what) + ", undone");
    }
}

TEST_F(FrameReuseTest, APictureWithNewPixelsIsNotReused) {
    for (int i = 0; i < 6; ++i) drawAndCompare(town(float(i * 3)), "before");
    *pictures[0] = *solidBitmap(8, 8, {0, 255, 255, 200});
    pictures[0]->version = 1;
    drawAndCompare(town(20), "new pixels");
    EXPECT_EQ(backend.reusedCalls(), 0u) << "the changed tile comes right after the clear";
}

TEST_F(FrameReuseTest, FramesThatDoNotStartWithAClearAreNeverReused) {
    Frame overlay = town(5);
    overlay.erase(overlay.begin());
    for (int i = 0; i < 6; ++i) {
        drawAndCompare(overlay, "drawn over the frame before");
        EXPECT_EQ(backend.reusedCalls(), 0u);
    }
}

TEST_F(FrameReuseTest, DrawingBetweenFramesIsPaintedOver) {
    for (int i = 0; i < 6; ++i) drawAndCompare(town(float(i * 3)), "before");
    const Frame between = {picture(2, 2, 2, 30, 30)};
    history.push_back(between);
    play(backend, between);
    drawAndCompare(town(20), "after a picture drawn outside a frame");
    EXPECT_EQ(backend.reusedCalls(), kStillCalls);
}

}  // namespace
}  // namespace engine::testing
