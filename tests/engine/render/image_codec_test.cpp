// Picture codec: PNG round trips keep every pixel (alpha included), JPEG
// decodes, and bytes that are not a picture give nullopt.

#include "engine/render/image_codec.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include "render_fixture.h"

namespace engine::testing {
namespace {

// Feeds the codec pictures made in memory and compares what comes back. The gradient built here
// gives each channel its own formula, wrapping at 256, so swapped channels, shifted rows or lost
// alpha change some byte. Round trips go through encodePng and decodeImage, while the JPEG and BMP
// inputs are written by SDL into a memory buffer. The rejection tests start from a valid PNG and
// damage it, or pass bytes of another kind, and expect an empty optional.
Bitmap gradient(int width, int height) {
    Bitmap bitmap;
    bitmap.width = width;
    bitmap.height = height;
    // Widening the first factor makes the whole product std::size_t, so it is not computed in int.
    bitmap.pixels.resize(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = &bitmap.pixels[(static_cast<std::size_t>(y) * width + x) * 4];
            p[0] = std::uint8_t(x * 7);
            p[1] = std::uint8_t(y * 13);
            p[2] = std::uint8_t(x ^ y);
            // Alpha varies independently of colour, so some pixels are fully transparent yet
            // coloured: at (200, 56) alpha is 256 * 5 = 1280, which wraps to 0, while red is 120.
            // A codec that multiplied colour by alpha would lose them.
            p[3] = std::uint8_t((x + y) * 5);
        }
    }
    return bitmap;
}

TEST(ImageCodecTest, PngRoundTripKeepsEveryPixel) {
    for (const auto& [w, h] : std::vector<std::pair<int, int>>{{1, 1}, {37, 5}, {256, 128}}) {
        const Bitmap original = gradient(w, h);
        const auto png = encodePng(original);
        // The PNG signature takes 8 bytes, and its second byte is 'P'. Asserting the size first
        // keeps the index below in range.
        ASSERT_GT(png.size(), 8u);
        EXPECT_EQ(png[1], 'P');
        const auto decoded = decodeImage(png);
        ASSERT_TRUE(decoded) << w << "x" << h;
        EXPECT_EQ(decoded->width, w);
        EXPECT_EQ(decoded->height, h);
        EXPECT_EQ(decoded->pixels, original.pixels) << w << "x" << h;
    }
}

TEST(ImageCodecTest, EmptyOrInconsistentBitmapsEncodeToNothing) {
    EXPECT_TRUE(encodePng(Bitmap{}).empty());
    Bitmap broken = gradient(4, 4);
    // The header still says 4x4, which needs 64 bytes, but only 10 remain. An encoder that trusted
    // width and height would read past the end.
    broken.pixels.resize(10);
    EXPECT_TRUE(encodePng(broken).empty());
}

TEST(ImageCodecTest, JpegDecodes) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 16, 8, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_TRUE(surface);
    SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 200, 40, 40, 255));
    // SDL_RWFromMem writes into fixed memory and cannot grow it, so the buffer is made far larger
    // than a 16x8 picture needs and cut down afterwards.
    std::vector<std::uint8_t> buffer(64 * 1024);
    SDL_RWops* out = SDL_RWFromMem(buffer.data(), int(buffer.size()));
    ASSERT_EQ(IMG_SaveJPG_RW(surface, out, 0, 90), 0) << IMG_GetError();
    // The stream position is the number of bytes written. It has to be read before the close,
    // which is why the save call is passed 0 and leaves the stream open.
    buffer.resize(std::size_t(SDL_RWtell(out)));
    SDL_RWclose(out);
    SDL_FreeSurface(surface);

    const auto decoded = decodeImage(buffer);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->width, 16);
    EXPECT_EQ(decoded->height, 8);
    // JPEG is lossy, so the flat colour may come back slightly off; each channel is allowed a
    // difference of 6.
    EXPECT_TRUE(near(pixelAt(*decoded, 8, 4), {200, 40, 40, 255}, 6));
}

TEST(ImageCodecTest, BytesThatAreNoPictureGiveNothing) {
    const auto png = encodePng(gradient(20, 20));
    std::vector<std::uint8_t> truncated(png.begin(), png.begin() + png.size() / 2);
    std::vector<std::uint8_t> corrupt = png;
    // The signature and the header chunk end at byte 8 + 25 = 33, so they stay intact. The decoder
    // accepts the start and has to notice the damage further in.
    for (std::size_t i = 40; i < corrupt.size(); i += 3) corrupt[i] ^= 0x5a;
    const std::vector<std::vector<std::uint8_t>> cases = {
        {},
        {'h', 'e', 'l', 'l', 'o'},
        std::vector<std::uint8_t>(png.begin(), png.begin() + 8),  // the signature alone
        truncated,
        corrupt,
        std::vector<std::uint8_t>(4096, 0xff),
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_FALSE(decodeImage(cases[i])) << "case " << i;
    }
}

// Only PNG and JPEG are pictures here; and a header claiming a huge picture
// is refused before anything is allocated for it.
TEST(ImageCodecTest, OtherFormatsAndHugeClaimsGiveNothing) {
    auto bytesOf = [](const std::string& text) {
        return std::vector<std::uint8_t>(text.begin(), text.end());
    };
    std::vector<std::uint8_t> hugePng = encodePng(gradient(4, 4));
    // The width is a big-endian number after the 8-byte signature, the 4-byte chunk length and the
    // 4-byte chunk type, hence offset 16. 0x000186A0 is 65536 + 34304 + 160 = 100000.
    hugePng[16] = 0x00, hugePng[17] = 0x01, hugePng[18] = 0x86, hugePng[19] = 0xA0;  // 100000 wide
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_TRUE(surface);
    std::vector<std::uint8_t> bmp(4096);
    SDL_RWops* out = SDL_RWFromMem(bmp.data(), int(bmp.size()));
    ASSERT_EQ(SDL_SaveBMP_RW(surface, out, 0), 0);
    // As with the JPEG, the position is taken while the stream is open, so the case holds the
    // BMP's own bytes without the zeros behind them.
    bmp.resize(std::size_t(SDL_RWtell(out)));
    SDL_RWclose(out);
    SDL_FreeSurface(surface);
    const struct {
        const char* what;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"a BMP", bmp},
        {"SVG text", bytesOf("<svg xmlns='http://www.w3.org/2000/svg' width='9' height='9'/>")},
        {"a PNG claiming 100000 pixels across", hugePng},
        {"a JPEG start with no frame", {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x02}},
    };
    for (const auto& c : cases) EXPECT_FALSE(decodeImage(c.bytes)) << c.what;
}

}  // namespace
}  // namespace engine::testing
