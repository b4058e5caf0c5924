// Screen frames that repeat the start of the frame before take those pixels
// from it instead of drawing them again. Whatever a frame changes, and
// wherever, it must come out exactly as if every call had been drawn: each
// frame is compared with the same calls drawn at once (outside any frame,
// where nothing is reused) on a backend of its own.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "paint_script.h"

namespace engine::testing {
namespace {

constexpr int kWidth = 64, kHeight = 48;

class FrameReuseTest : public ::testing::Test {
  protected:
    FrameReuseTest() : backend(kWidth, kHeight, context.log()) {
        context.log().setEchoToStderr(false);
    }

    void play(SdlRenderBackend& painter, const Frame& frame) { script.play(painter, frame); }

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
    PaintScript script;
    std::vector<std::shared_ptr<Bitmap>>& pictures = script.pictures;
    std::vector<Frame> history;
};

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
