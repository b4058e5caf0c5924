// Text: rendered lines are white glyphs with alpha, Chinese and Latin;
// lines are cached; wrapping breaks Chinese anywhere (but not before
// closing punctuation) and Latin at spaces; a missing font is logged once
// and gives empty results.

#include "engine/render/text_rasterizer.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/render/utf8.h"

namespace engine {
namespace {

class TextRasterizerTest : public ::testing::Test {
  protected:
    // The rasterizer receives the log's address, so log must stay declared before text. A default
    // FontFiles is used, and the tests need it to lead to fonts with both Latin and Chinese
    // glyphs.
    TextRasterizerTest() : text(FontFiles{}, &log) { log.setEchoToStderr(false); }
    Log log;
    TextRasterizer text;
};

TEST_F(TextRasterizerTest, RendersWhiteGlyphsWithAlphaCoverage) {
    for (const char* line : {"Hello", "你好，小镇！", "Map 3 地图"}) {
        const auto bitmap = text.render(line, 32, false);
        ASSERT_FALSE(bitmap->empty()) << line;
        // Layout relies on measure() agreeing exactly with the size of the rendered bitmap.
        EXPECT_EQ(Vec2(float(bitmap->width), float(bitmap->height)), text.measure(line, 32, false));
        int covered = 0, partial = 0;
        for (std::size_t i = 0; i < bitmap->pixels.size(); i += 4) {
            const std::uint8_t alpha = bitmap->pixels[i + 3];
            // Fully transparent pixels are skipped, so their colour is left unconstrained.
            if (alpha == 0) continue;
            ++covered;
            partial += alpha < 255;
            EXPECT_EQ(bitmap->pixels[i], 255);
            EXPECT_EQ(bitmap->pixels[i + 1], 255);
            EXPECT_EQ(bitmap->pixels[i + 2], 255);
        }
        EXPECT_GT(covered, 50) << line;
        EXPECT_GT(partial, 0) << line << ": anti-aliased edges";
    }
    // A font that failed to load would have left an entry here.
    EXPECT_TRUE(log.recent().empty());
}

TEST_F(TextRasterizerTest, ChineseGlyphsAreFullWidthAndSizesScale) {
    // Four full-width characters at size 40 come to 4 * 40 = 160 pixels, with a little slack for
    // the edges.
    const Vec2 four = text.measure("你好世界", 40, false);
    EXPECT_NEAR(four.x, 160, 4);
    EXPECT_NEAR(text.measure("你好世界", 20, false).x, 80, 3);
    EXPECT_GE(text.lineHeight(40, false), 40);
    EXPECT_NE(text.render("你好", 40, true)->pixels, text.render("你好", 40, false)->pixels);
}

TEST_F(TextRasterizerTest, RenderedLinesAreCachedBySizeAndWeight) {
    const auto a = text.render("Start", 24, false);
    // This compares pointers, so it passes only if the same bitmap is handed back, not an equal
    // one.
    EXPECT_EQ(text.render("Start", 24, false), a);
    EXPECT_NE(text.render("Start", 25, false), a);
    EXPECT_NE(text.render("Start", 24, true), a);
    // Empty text still gives a bitmap that can be dereferenced, just one without pixels.
    EXPECT_TRUE(text.render("", 24, false)->empty());
}

TEST_F(TextRasterizerTest, MalformedUtf8DoesNotBreakAnything) {
    // Mixes bytes that UTF-8 does not allow, a lead byte followed by an ordinary character, and a
    // sequence cut off by the end of the string.
    const std::string bad = "ok\xff\xfe\xc3(\xe4\xbd";
    EXPECT_FALSE(text.render(bad, 20, false)->empty());
    EXPECT_FALSE(text.wrap(bad, 20, false, 30).empty());
}

struct WrapCase {
    const char* name;
    const char* text;
    // Zero turns width wrapping off.
    float widthInEms;  // the line width in multiples of the pixel size
    std::vector<std::string> lines;
};

TEST_F(TextRasterizerTest, WrapsChineseAnywhereAndLatinAtSpaces) {
    constexpr int kSize = 20;
    // Holds the measured width of "brown fox", the wider line expected below, since Latin widths
    // depend on the font.
    const float spaceFor = [&] { return text.measure("brown fox", kSize, false).x; }();
    // At 3.5 ems the line is 70 pixels wide and holds three 20-pixel characters. In "一二三。四五" the
    // full stop would start the second line, so 三 moves down with it and the first line keeps only
    // two.
    const std::vector<WrapCase> cases = {
        {"Chinese breaks between any characters",
         "一二三四五六七",
         3.5f,
         {"一二三", "四五六", "七"}},
        {"closing punctuation stays with its character",
         "一二三。四五",
         3.5f,
         {"一二", "三。四", "五"}},
        {"opening punctuation stays with what follows", "一二《三", 3.5f, {"一二", "《三"}},
        {"newlines always break", "一\n二三", 10, {"一", "二三"}},
        {"a trailing newline leaves an empty line", "一\n", 10, {"一", ""}},
        {"no width: only newlines break", "一二三四五六七八九十", 0, {"一二三四五六七八九十"}},
        {"mixed scripts", "地图 map", 10, {"地图 map"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(text.wrap(c.text, kSize, false, c.widthInEms * kSize), c.lines) << c.name;
    }
    // Latin: widths measured, since letters differ in width.
    EXPECT_EQ(text.wrap("the quick brown fox", kSize, false, spaceFor + 1),
              (std::vector<std::string>{"the quick", "brown fox"}));
    // The limit is exactly the width of "   spaced", so a line that just fits must not be broken.
    // The spaces around "out" disappear.
    EXPECT_EQ(
        text.wrap("   spaced   out   ", kSize, false, text.measure("   spaced", kSize, false).x),
        (std::vector<std::string>{"   spaced", "out"}))
        << "leading spaces of a paragraph stay; a wrapped line drops them";
    // Sixty pixels without any space to break at, which forces breaks inside the word.
    const auto pieces = text.wrap("abcdefghijklmnop", kSize, false, 3 * kSize);
    ASSERT_GT(pieces.size(), 1u) << "a word wider than the line breaks between letters";
    std::string joined;
    for (const auto& p : pieces) {
        EXPECT_LE(text.measure(p, kSize, false).x, 3 * kSize) << p;
        joined += p;
    }
    // Joining the pieces shows that no letter was lost, repeated or replaced by a hyphen.
    EXPECT_EQ(joined, "abcdefghijklmnop");
    // Empty text gives no lines at all, unlike a trailing newline, which adds an empty one.
    EXPECT_TRUE(text.wrap("", kSize, false, 100).empty());
}

TEST(TextRasterizerMissingFontTest, IsLoggedOnceAndTextIsEmpty) {
    Log log;
    log.setEchoToStderr(false);
    TextRasterizer text(FontFiles{"/nonexistent/Regular.ttc", "/nonexistent/Bold.ttc", 0}, &log);
    EXPECT_TRUE(text.render("你好", 30, false)->empty());
    // A different text and size, so this cannot be answered from a cached line and would expose a
    // second log entry.
    EXPECT_TRUE(text.render("again", 24, false)->empty());
    EXPECT_EQ(text.measure("你好", 30, false), (Vec2{0, 0}));
    EXPECT_EQ(text.lineHeight(30, false), 0);
    // Without a font there are no widths to break by, so the text comes back as one line even at
    // width 10.
    EXPECT_EQ(text.wrap("一二三", 30, false, 10), (std::vector<std::string>{"一二三"}));
    // One entry after five calls; the assertion also guards the indexing below.
    ASSERT_EQ(log.recent().size(), 1u);
    EXPECT_EQ(log.recent()[0].level, LogLevel::Error);
    EXPECT_NE(log.recent()[0].text.find("/nonexistent/Regular.ttc"), std::string::npos);
}

TEST(Utf8Test, DecodesAndReplacesMalformedSequences) {
    struct Case {
        std::string bytes;
        std::vector<char32_t> expected;
    };
    // Each malformed byte becomes one U+FFFD and decoding resumes at the next byte. So a lead byte
    // followed by 'x' gives a replacement and then the 'x' itself, and a three-byte surrogate
    // gives three replacements.
    const std::vector<Case> cases = {
        {"aé你😀", {U'a', U'é', U'你', U'😀'}},
        {"\xff", {0xFFFD}},
        {"\xe4\xbd", {0xFFFD, 0xFFFD}},              // cut short
        {"\xc0\xaf", {0xFFFD, 0xFFFD}},              // overlong '/'
        {"\xed\xa0\x80", {0xFFFD, 0xFFFD, 0xFFFD}},  // a surrogate
        {"\xe4x", {0xFFFD, U'x'}},
    };
    for (const auto& c : cases) {
        std::vector<char32_t> decoded;
        // next() moves pos forward itself; the loop ends only because malformed input advances it
        // too.
        std::size_t pos = 0;
        while (pos < c.bytes.size()) decoded.push_back(utf8::next(c.bytes, pos));
        EXPECT_EQ(decoded, c.expected) << c.bytes;
    }
}

}  // namespace
}  // namespace engine
