// The engine's own blend of 1:1 copies: the scalar blend is the rounded
// formula, the SSE2 and AVX2 blends give the scalar's bytes exactly (the
// stated tolerance is 0), and a frame blended with them stays within 1 per
// channel and layer of the same calls blended by SDL (an offscreen image,
// which always goes through SDL): SDL rounds down where this rounds to nearest.

#include "engine/render/blend.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "paint_script.h"

namespace engine::testing {
namespace {

std::uint32_t pixel(std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a) {
    return a << 24 | b << 16 | g << 8 | r;
}

TEST(BlendTest, TheScalarBlendIsTheRoundedFormula) {
    const auto row = blend::rowFunction(blend::Kind::Scalar);
    for (std::uint32_t a = 0; a < 256; ++a) {
        for (std::uint32_t s = 0; s < 256; s += 3) {
            for (std::uint32_t d = 0; d < 256; d += 5) {
                std::uint32_t dst = pixel(d, 255 - d, d / 2, d);
                const std::uint32_t src = pixel(s, 255 - s, s / 3, a);
                row(&dst, &src, 1);
                const auto expect = [&](double sc, double dc) {
                    return std::uint32_t(std::lround((sc * a + dc * (255 - a)) / 255.0));
                };
                ASSERT_EQ(dst & 0xff, expect(s, d)) << a << " " << s << " " << d;
                ASSERT_EQ(dst >> 8 & 0xff, expect(255 - s, 255 - d));
                ASSERT_EQ(dst >> 16 & 0xff, expect(s / 3, d / 2));
                ASSERT_EQ(dst >> 24, expect(255, d)) << "alpha: a + dstA (255 - a) / 255";
            }
        }
    }
}

TEST(BlendTest, VectorBlendsGiveTheScalarBytes) {
    std::mt19937 random(7);
    const int lengths[] = {1, 3, 4, 5, 7, 8, 9, 15, 16, 17, 33, 257};
    for (blend::Kind kind : {blend::Kind::Sse2, blend::Kind::Avx2}) {
        const auto row = blend::rowFunction(kind);
        for (int length : lengths) {
            std::vector<std::uint32_t> src(length), dst(length);
            for (int i = 0; i < length; ++i) {
                src[i] = random();
                dst[i] = random();
                // Fully transparent and opaque pixels as well as partly.
                if (i % 5 == 1) src[i] &= 0x00ffffffu;
                if (i % 5 == 2) src[i] |= 0xff000000u;
            }
            std::vector<std::uint32_t> expected = dst;
            blend::rowFunction(blend::Kind::Scalar)(expected.data(), src.data(), length);
            row(dst.data(), src.data(), length);
            EXPECT_EQ(dst, expected) << blend::nameOf(kind) << ", " << length << " pixels";
        }
    }
}

// The town frame of the frame reuse tests, on the screen (blended here) and
// offscreen (blended by SDL); up to three half-transparent layers overlap.
TEST(BlendTest, AScreenFrameStaysWithinOnePerLayerOfSdlsBlend) {
    Context context;
    context.log().setEchoToStderr(false);
    HeadlessBackend backend(64, 48, context.log());
    PaintScript script;
    backend.beginFrame();
    script.play(backend, town(13, 0.6f));
    backend.present();
    const Bitmap screen = *backend.presentedFrame();
    EXPECT_GT(backend.ownBlends(), 0u) << "the untinted 1:1 copies are the engine's";

    backend.beginOffscreen(64, 48);
    script.play(backend, town(13, 0.6f));
    const Bitmap sdl = backend.endOffscreen();
    ASSERT_EQ(screen.pixels.size(), sdl.pixels.size());
    int largest = 0;
    for (std::size_t i = 0; i < screen.pixels.size(); ++i) {
        if (i % 4 == 3) continue;  // the screen's alpha is not shown
        largest = std::max(largest, std::abs(int(screen.pixels[i]) - int(sdl.pixels[i])));
    }
    EXPECT_LE(largest, 3);
}

}  // namespace
}  // namespace engine::testing
