// Resampling for pre-scaled textures: shrinking averages, transparent
// pixels do not darken their neighbours, growing keeps flat colour flat,
// mirroring reverses, and regions outside the bitmap give nothing.

#include "engine/render/image_scaler.h"

#include <gtest/gtest.h>

#include "render_fixture.h"

namespace engine::testing {
namespace {

// Resamples tiny bitmaps whose result can be worked out by hand and checks single pixels of it.
// resampleRegion returns bare RGBA bytes without a size, so this reader needs the width the caller
// asked for. Its rows count from the top, whereas setPixel counts them from the bottom, which
// matters wherever a test places one coloured pixel and looks for it again. Sizes are asserted
// before pixels are read, since a refused request gives an empty vector.
Rgba at(const std::vector<std::uint8_t>& pixels, int width, int x, int yFromTop) {
    const std::uint8_t* p = &pixels[(static_cast<std::size_t>(yFromTop) * width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

TEST(ImageScalerTest, ShrinkingAveragesTheCoveredPixels) {
    auto checker = solidBitmap(4, 4, kBlack);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            if ((x + y) % 2 == 0) setPixel(*checker, x, y, kWhite);
        }
    }
    const auto half = resampleRegion(*checker, {0, 0, 4, 4}, 2, 2);
    ASSERT_EQ(half.size(), 2u * 2 * 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(near(at(half, 2, i % 2, i / 2), {128, 128, 128, 255}, 1));
    // A third of the size: each pixel covers 4/3 source pixels, fractions weighted.
    const auto third = resampleRegion(*checker, {0, 0, 4, 4}, 3, 3);
    EXPECT_EQ(third.size(), 3u * 3 * 4);
    // The middle pixel spans 4/3 to 8/3 on both axes, so it takes 2/3 * 2/3 = 4/9 of each of the
    // four central pixels, two white and two black: again half of 255. A corner pixel would be
    // uneven, with 1 + 1/9 of its 16/9 from one colour, so it is no use for this check.
    EXPECT_TRUE(near(at(third, 3, 1, 1), {128, 128, 128, 255}, 2));
}

TEST(ImageScalerTest, TransparentPixelsDoNotDarkenEdges) {
    auto edge = solidBitmap(2, 1, {0, 0, 0, 0});
    setPixel(*edge, 0, 0, kRed);
    const auto shrunk = resampleRegion(*edge, {0, 0, 2, 1}, 1, 1);
    // Alpha averages to 127.5, but colour is weighted by alpha, so the clear pixel adds nothing to
    // it. A plain average would halve the red to about 128 as well.
    EXPECT_TRUE(near(at(shrunk, 1, 0, 0), {255, 0, 0, 128}, 1));
    const auto grown = resampleRegion(*edge, {0, 0, 2, 1}, 8, 1);
    for (int x = 0; x < 8; ++x) {
        const Rgba p = at(grown, 8, x, 0);
        // Colour does not show where alpha is 0, so such pixels may hold any value.
        if (p.a > 0) {
            EXPECT_EQ(p.r, 255) << x;
        }
    }
}

TEST(ImageScalerTest, GrowingKeepsFlatColourAndRegionsSelectPixels) {
    auto picture = solidBitmap(10, 10, kGreen);
    // The red column touches the region's left edge, so a filter that reached beyond the region
    // would mix red into the first output column.
    for (int y = 0; y < 10; ++y) setPixel(*picture, 0, y, kRed);
    // Rows from the top: the region skips the red first column.
    const auto grown = resampleRegion(*picture, {1, 2, 4, 4}, 9, 7);
    ASSERT_EQ(grown.size(), 9u * 7 * 4);
    for (int y = 0; y < 7; ++y) {
        // Neither 9 / 4 nor 7 / 4 is whole, so output pixels fall between source pixels; their
        // weights still have to add up to exactly the flat colour.
        for (int x = 0; x < 9; ++x) EXPECT_EQ(at(grown, 9, x, y), kGreen);
    }
}

TEST(ImageScalerTest, MirroringReversesTheAxes) {
    auto picture = solidBitmap(2, 2, kBlack);
    setPixel(*picture, 0, 1, kRed);  // top-left
    // The flags are horizontal, then vertical. The red pixel moves from column 0 to column 1 and
    // stays in the top row.
    const auto x = resampleRegion(*picture, {0, 0, 2, 2}, 2, 2, {true, false});
    EXPECT_EQ(at(x, 2, 1, 0), kRed);
    const auto y = resampleRegion(*picture, {0, 0, 2, 2}, 2, 2, {false, true});
    EXPECT_EQ(at(y, 2, 0, 1), kRed);
    // Mirroring and growing together: red fills towards the bottom-right, and the outermost pixel
    // is checked because it lies farthest from the black ones and has to be pure red.
    const auto both = resampleRegion(*picture, {0, 0, 2, 2}, 4, 4, {true, true});
    EXPECT_EQ(at(both, 4, 3, 3), kRed);
}

TEST(ImageScalerTest, BadSizesAndRegionsGiveNothing) {
    auto picture = solidBitmap(4, 4, kRed);
    EXPECT_TRUE(resampleRegion(*picture, {0, 0, 4, 4}, 0, 3).empty());
    EXPECT_TRUE(resampleRegion(*picture, {0, 0, 0, 4}, 3, 3).empty());
    // The region starts inside but ends at 2 + 4 = 6 in a bitmap 4 wide. It is refused as a whole,
    // not cut down to the part that fits.
    EXPECT_TRUE(resampleRegion(*picture, {2, 2, 4, 4}, 3, 3).empty());
    EXPECT_TRUE(resampleRegion(*picture, {-1, 0, 2, 2}, 3, 3).empty());
}

}  // namespace
}  // namespace engine::testing
