// The SDL painter behind both backends: clipping, fills, offscreen images,
// and the texture cache noticing changed and vanished pictures.

#include <SDL.h>
#include <gtest/gtest.h>

#include "render_fixture.h"

namespace engine::testing {
namespace {

// Corners run from (x0, y0) along the y axis first, then around. Swapping 0 with 3 and 1 with 2
// therefore mirrors a picture horizontally.
void quad(Vec2 out[4], float x0, float y0, float x1, float y1) {
    out[0] = {x0, y0};
    out[1] = {x0, y1};
    out[2] = {x1, y1};
    out[3] = {x1, y0};
}

class BackendTest : public ::testing::Test {
  protected:
    BackendTest() : backend(100, 80, context.log()) { context.log().setEchoToStderr(false); }

    void fill(float x0, float y0, float x1, float y1, Color c) {
        Vec2 corners[4];
        quad(corners, x0, y0, x1, y1);
        backend.fillQuad(corners, c);
    }
    // The quad has the bitmap's own size and the colour is all ones, so pixels land 1:1 and
    // untinted.
    void drawAt(const Bitmap& bitmap, float x, float y) {
        Vec2 corners[4];
        quad(corners, x, y, x + bitmap.width, y + bitmap.height);
        backend.drawBitmap(bitmap, {0, 0, float(bitmap.width), float(bitmap.height)}, corners,
                           {1, 1, 1, 1});
    }
    // Returns a copy, so a test can keep one frame while drawing the next.
    Bitmap present() {
        backend.present();
        return *backend.presentedFrame();
    }

    // Must stay above backend: members are constructed in declaration order, and the backend is
    // given this context's log.
    Context context;
    HeadlessBackend backend;
};

TEST_F(BackendTest, PixelsOutsideTheClipAreUntouchedAndClipsNest) {
    backend.beginFrame();
    backend.clear({0, 0, 1, 1});
    // Clips are x, y, width and height, so this one covers x 10..60 and y 10..50.
    backend.pushClip({10, 10, 50, 40});
    backend.pushClip({30, 0, 100, 30});  // intersection: x 30..60, y 10..30
    fill(0, 0, 100, 80, {1, 0, 0, 1});
    backend.popClip();
    fill(0, 45, 100, 80, {0, 1, 0, 1});  // clipped to x 10..60, y 45..50
    backend.popClip();
    const Bitmap shot = present();

    // Bounds are start and end coordinates with the end excluded: 30..60 by 10..30 is the 30 * 20
    // pixels counted below.
    EXPECT_EQ(*boundsOf(shot, kRed), (PixelBounds{30, 10, 60, 30}));
    EXPECT_EQ(countOf(shot, kRed), 30 * 20);
    EXPECT_EQ(*boundsOf(shot, kGreen), (PixelBounds{10, 45, 60, 50}));
    // The red and green areas do not overlap, so both are simply subtracted: 8000 - 600 - 250 =
    // 7150.
    EXPECT_EQ(countOf(shot, kBlue), 100 * 80 - 30 * 20 - 50 * 5);
}

TEST_F(BackendTest, ClipsThatDoNotOverlapDrawNothing) {
    backend.beginFrame();
    backend.clear({0, 0, 0, 1});
    backend.pushClip({0, 0, 20, 20});
    // Covers 50..70 on both axes while the outer clip ends at 20. The empty intersection must
    // block drawing, not act as if no clip were set; a fill and a bitmap are both tried.
    backend.pushClip({50, 50, 20, 20});
    fill(0, 0, 100, 80, {1, 0, 0, 1});
    drawAt(*solidBitmap(100, 80, kRed), 0, 0);
    backend.popClip();
    backend.popClip();
    EXPECT_EQ(countOf(present(), kRed), 0);
}

TEST_F(BackendTest, FillsOfAnyShapeAndHalfPixelEdges) {
    backend.beginFrame();
    backend.clear({0, 0, 0, 1});
    fill(10.4f, 10.6f, 20.4f, 20.6f, {1, 0, 0, 1});  // snaps to 10..20, 11..21
    // The half-diagonals are 10, so the area is 2 * 10 * 10 = 200, half of the 20 x 20 box. The
    // point (62, 12) is 8 + 8 = 16 from the centre counted along the axes, more than 10, and so
    // lies outside. The tolerance on the count leaves room for edge pixels.
    const Vec2 diamond[4] = {{70, 10}, {60, 20}, {70, 30}, {80, 20}};
    backend.fillQuad(diamond, {0, 1, 0, 1});
    const Bitmap shot = present();
    EXPECT_EQ(*boundsOf(shot, kRed), (PixelBounds{10, 11, 20, 21}));
    EXPECT_EQ(pixelAt(shot, 70, 20), kGreen);
    EXPECT_EQ(pixelAt(shot, 62, 12), kBlack) << "outside the diamond";
    EXPECT_NEAR(countOf(shot, kGreen, 128), 200, 20) << "a diamond of half the box";
}

TEST_F(BackendTest, ASkewedQuadIsDrawnAsGeometry) {
    backend.beginFrame();
    backend.clear({0, 0, 0, 1});
    const auto picture = solidBitmap(8, 8, kWhite);
    // The sides lean by 20 over a height of 40. At y 45 the left edge is at 10 + 35 / 2 = 27.5, so
    // (12, 45) is inside the bounding box but outside the shape. Leaning does not change the area,
    // which stays 40 * 40.
    const Vec2 skewed[4] = {{10, 10}, {30, 50}, {70, 50}, {50, 10}};
    backend.drawBitmap(*picture, {0, 0, 8, 8}, skewed, {1, 1, 1, 1});
    const Bitmap shot = present();
    EXPECT_EQ(pixelAt(shot, 40, 30), kWhite);
    EXPECT_EQ(pixelAt(shot, 12, 45), kBlack);
    EXPECT_NEAR(countOf(shot, kWhite, 64), 40 * 40, 80);
}

TEST_F(BackendTest, ChangedPicturesAreUploadedAgain) {
    auto picture = solidBitmap(10, 10, kRed);
    const auto drawFrame = [&] {
        backend.beginFrame();
        backend.clear({0, 0, 0, 1});
        drawAt(*picture, 0, 0);
        return present();
    };
    EXPECT_EQ(pixelAt(drawFrame(), 5, 5), kRed);
    EXPECT_EQ(pixelAt(drawFrame(), 5, 5), kRed);
    EXPECT_EQ(backend.textures()->uploads(), 1u) << "unchanged: drawn from the cached texture";

    // New pixels announced by a new version.
    *picture = *solidBitmap(10, 10, kGreen);
    picture->version = 1;
    EXPECT_EQ(pixelAt(drawFrame(), 5, 5), kGreen);

    // A different picture in the same place with the same version (as when
    // a bitmap dies and a new one takes its address) is noticed too.
    picture->pixels.assign(picture->pixels.size(), 0);
    for (std::size_t i = 2; i < picture->pixels.size(); i += 4) picture->pixels[i] = 255;
    for (std::size_t i = 3; i < picture->pixels.size(); i += 4) picture->pixels[i] = 255;
    EXPECT_EQ(pixelAt(drawFrame(), 5, 5), kBlue);
    // One upload each for red, green and blue; the repeated red frame added none.
    EXPECT_EQ(backend.textures()->uploads(), 3u);
}

TEST_F(BackendTest, TexturesOfPicturesNoLongerDrawnAreDropped) {
    auto kept = solidBitmap(4, 4, kRed);
    auto dropped = solidBitmap(4, 4, kGreen);
    backend.beginFrame();
    drawAt(*kept, 0, 0);
    drawAt(*dropped, 10, 0);
    backend.present();
    EXPECT_EQ(backend.textures()->textureCount(), 2u);
    // Frees the bitmap while its texture is still cached, so dropping the texture must not depend
    // on the picture being alive.
    dropped.reset();
    // Runs for twice the keep span so that the exact frame of the drop does not matter. The kept
    // picture is drawn in each frame and so does not age.
    for (std::uint64_t i = 0; i < 2 * TextureCache::kKeepFrames; ++i) {
        backend.beginFrame();
        drawAt(*kept, 0, 0);
        backend.present();
    }
    EXPECT_EQ(backend.textures()->textureCount(), 1u);
}

TEST(TextureCacheTest, OverTheLimitTheCopiesDrawnLongestAgoGoFirst) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    {
        // Room for three 16 x 16 copies.
        TextureCache cache(renderer, SDL_PIXELFORMAT_RGBA32, false, 3 * 16 * 16 * 4);
        // A 16 x 16 copy takes 1024 bytes and the limit is 3072. The four mirrorings need four
        // separate copies, one more than fits.
        const auto picture = solidBitmap(8, 8, kRed);
        const PixelRect all{0, 0, 8, 8};
        const Mirror mirrors[] = {{false, false}, {true, false}, {false, true}, {true, true}};
        for (const Mirror& m : mirrors) {
            ASSERT_TRUE(cache.scaledTexture(*picture, all, 16, 16, m).texture);
            // Ending the frame after each copy gives the copies different ages, which makes the
            // first one the oldest.
            cache.endFrame();
        }
        EXPECT_EQ(cache.scaledCount(), 3u) << "only the copy drawn first is dropped";
        const std::size_t uploads = cache.uploads();
        cache.scaledTexture(*picture, all, 16, 16, mirrors[1]);
        cache.scaledTexture(*picture, all, 16, 16, mirrors[3]);
        EXPECT_EQ(cache.uploads(), uploads) << "the recent copies are kept";
        // Asked for last, because making this copy again exceeds the limit once more and could
        // push out one of those checked above.
        cache.scaledTexture(*picture, all, 16, 16, mirrors[0]);
        EXPECT_EQ(cache.uploads(), uploads + 1) << "the dropped copy is made again";
    }
    // The inner block has already destroyed the cache. SDL_DestroyRenderer also frees the
    // renderer's textures, so a cache that outlived it would hold dangling pointers.
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}

// A picture whose margins are fully transparent: red in its top half,
// away from the sides.
std::shared_ptr<Bitmap> framedPicture() {
    auto picture = solidBitmap(8, 8, {0, 0, 0, 0});
    // Fills columns 2..5 and rows 4..7. As y counts upwards here, the high rows are the top half.
    for (int y = 4; y < 8; ++y)
        for (int x = 2; x < 6; ++x) setPixel(*picture, x, y, kRed);
    return picture;
}

TEST(TextureCacheTest, TrimmedCopiesHoldOnlyTheirContent) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    {
        TextureCache cache(renderer, SDL_PIXELFORMAT_RGBA32, false);
        const PixelRect all{0, 0, 8, 8};
        const auto framed = framedPicture();
        // Halving the size maps columns 2..6 to 1..3, hence x 1 and width 2. The copy's rows count
        // from the top, so the top half starts at row 0 with height 2.
        EXPECT_EQ(cache.scaledTexture(*framed, all, 4, 4, {}, Trim::ToContent).part,
                  (PixelRect{1, 0, 2, 2}));
        EXPECT_EQ(cache.scaledTexture(*framed, all, 4, 4, {}, Trim::Whole).part,
                  (PixelRect{0, 0, 4, 4}));
        const auto clear = solidBitmap(8, 8, {0, 0, 0, 0});
        // A fully clear picture has no content to keep, so the result has no texture and there is
        // nothing to draw.
        EXPECT_EQ(cache.scaledTexture(*clear, all, 4, 4, {}, Trim::ToContent).texture, nullptr);
        const std::size_t uploads = cache.uploads();
        cache.endFrame();
        // Asking again in a later frame must not cause new work, even for the picture that
        // produced no texture.
        EXPECT_EQ(cache.scaledTexture(*clear, all, 4, 4, {}, Trim::ToContent).texture, nullptr);
        EXPECT_EQ(cache.scaledTexture(*framed, all, 4, 4, {}, Trim::ToContent).upload, 1u);
        EXPECT_EQ(cache.uploads(), uploads) << "nothing made again";
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}

// Trimming only leaves out pixels that change nothing: the scaled picture
// comes out as its resampled pixels copied 1:1 would.
TEST_F(BackendTest, AScaledPictureWithClearMarginsDrawsItsResampledPixels) {
    const auto framed = framedPicture();
    for (const bool mirrored : {false, true}) {
        // From a picture of 8 pixels, 5 shrinks it while 12 and 21 enlarge it.
        for (const int size : {5, 12, 21}) {
            Bitmap resampled;
            resampled.width = resampled.height = size;
            resampled.pixels = resampleRegion(*framed, {0, 0, 8, 8}, size, size, {mirrored, false});
            const auto drawFrame = [&](const Bitmap& picture, float width) {
                backend.beginFrame();
                backend.clear({0, 0, 1, 1});
                Vec2 corners[4];
                quad(corners, 30, 20, 30 + width, 20 + float(size));
                // A width that differs from size marks the scaled draw. The resampled bitmap was
                // already mirrored when it was made, so swapping its corners too would undo that.
                if (mirrored && width != float(size)) std::swap(corners[0], corners[3]);
                if (mirrored && width != float(size)) std::swap(corners[1], corners[2]);
                backend.drawBitmap(picture, {0, 0, float(picture.width), float(picture.height)},
                                   corners, {1, 1, 1, 0.8f});
                return present();
            };
            // The extra 0.001 is too small to show in the result but makes the width differ from
            // size, which selects the corner swap above.
            const Bitmap scaled = drawFrame(*framed, float(size) + 0.001f);
            const Bitmap copied = drawFrame(resampled, float(size));
            EXPECT_TRUE(scaled.pixels == copied.pixels)
                << "size " << size << (mirrored ? ", mirrored" : "");
            // More blue than the area outside the square means that some pixels inside it stayed
            // background. This proves the clear margins were really part of the comparison.
            EXPECT_GT(countOf(scaled, kBlue), 100 * 80 - size * size);
        }
    }
}

TEST_F(BackendTest, OffscreenDrawingLeavesTheScreenAndItsClipAlone) {
    backend.beginFrame();
    backend.clear({0, 0, 1, 1});
    // Left in force across the offscreen drawing; it would cut the offscreen fill to x 0..8, y
    // 0..8 or less of any larger shape, and must return afterwards.
    backend.pushClip({0, 0, 10, 10});

    backend.beginOffscreen(16, 8);
    EXPECT_EQ(backend.frameSize(), (Vec2{16, 8}));
    backend.clear({0, 0, 0, 0});
    fill(0, 0, 8, 8, {1, 0, 0, 1});  // no clip offscreen: all of it lands
    // Hands back the captured image and makes the screen the target again, with its size and clip.
    const Bitmap capture = backend.endOffscreen();

    EXPECT_EQ(backend.frameSize(), (Vec2{100, 80}));
    fill(0, 0, 100, 80, {0, 1, 0, 1});  // the screen clip is back
    backend.popClip();
    const Bitmap shot = present();

    ASSERT_EQ(capture.width, 16);
    ASSERT_EQ(capture.height, 8);
    // The fill covers 8 * 8 of the 16 * 8 pixels; the rest keeps the transparent clear.
    EXPECT_EQ(countOf(capture, kRed), 64);
    EXPECT_EQ(pixelAt(capture, 12, 4), (Rgba{0, 0, 0, 0})) << "offscreen alpha is kept";
    EXPECT_EQ(countOf(shot, kGreen), 100);
    EXPECT_EQ(countOf(shot, kBlue), 100 * 80 - 100);
}

TEST_F(BackendTest, ResizingGivesANewFrameAndPicturesStillDraw) {
    auto picture = solidBitmap(4, 4, kRed);
    backend.beginFrame();
    drawAt(*picture, 0, 0);
    // Draws once before resizing so that the picture may already have a texture when the frame
    // changes.
    backend.present();
    backend.resize(30, 20);
    EXPECT_EQ(backend.screenSize(), (Vec2{30, 20}));
    backend.beginFrame();
    backend.clear({0, 0, 0, 1});
    // Ends at 26 + 4 = 30 and 16 + 4 = 20, exactly the far corner of the new frame, so a wrong
    // size or offset would cut or shift it.
    drawAt(*picture, 26, 16);
    const Bitmap shot = present();
    EXPECT_EQ(shot.width, 30);
    EXPECT_EQ(*boundsOf(shot, kRed), (PixelBounds{26, 16, 30, 20}));
}

}  // namespace
}  // namespace engine::testing
