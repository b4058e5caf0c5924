// Text: lines wrap to the rectangle's width at the size they take on the
// screen, Chinese between characters and Latin at spaces, and only while
// wrapping is on.

#include "engine/ui/text.h"

#include <gtest/gtest.h>

#include "engine/render/text_rasterizer.h"
#include "ui_world.h"

namespace engine::testing {
namespace {

// Checks how Text splits a string into lines for a given width and pixel scale. Every line that
// comes back is measured again with the world's own TextRasterizer, so the wrapping has to agree
// with the real glyph widths. An expectedLines of 0 asks only for more than one line, without
// fixing the count.
struct WrapCase {
    const char* name;
    const char* text;
    float width;
    float pixelsPerUnit;
    std::size_t expectedLines;
};

TEST(TextTest, LinesWrapInsideTheRectangle) {
    // Each Chinese character is about as wide as the font size, so two of 20 fit into 50 and six
    // make three lines. At scale 2 both sides double, 40 against 100, and the count stays.
    const std::vector<WrapCase> cases = {
        {"Latin breaks at spaces", "the little house by the lake", 120, 1, 0},
        {"Chinese breaks between characters", "小房子在湖边", 50, 1, 3},
        {"a wide rectangle keeps one line", "the little house by the lake", 1000, 1, 1},
        {"on a scaled canvas the screen width counts", "小房子在湖边", 50, 2, 3},
    };
    for (const auto& c : cases) {
        UiWorld world;
        Text& text = world.rect(world.canvas("Canvas"), "Label", centred({0, 0}, {c.width, 100}))
                         .addComponent<Text>();
        text.fontSize = 20;
        text.text = c.text;
        const auto lines = text.linesFor(c.pixelsPerUnit);
        if (c.expectedLines == 0) {
            EXPECT_GT(lines.size(), 1u) << c.name;
        } else {
            EXPECT_EQ(lines.size(), c.expectedLines) << c.name;
        }
        TextRasterizer& rasterizer = world.context.single<TextRasterizer>();
        // The 20 must match the fontSize set above, or the lines would be measured at another size
        // than they were wrapped for.
        const int pixelSize = static_cast<int>(20 * c.pixelsPerUnit);
        for (const std::string& line : lines) {
            EXPECT_LE(rasterizer.measure(line, pixelSize, false).x, c.width * c.pixelsPerUnit)
                << c.name << ": " << line;
        }
    }
}

TEST(TextTest, WithoutWrappingOnlyLineBreaksSplit) {
    UiWorld world;
    Text& text = world.rect(world.canvas("Canvas"), "Label", centred({0, 0}, {50, 100}))
                     .addComponent<Text>();
    // The 50-unit width no longer matters; the text splits at the newline, which is not kept in
    // either line.
    text.horizontalOverflow = HorizontalWrapMode::Overflow;
    text.text = "the little house by the lake\n湖边";
    EXPECT_EQ(text.linesFor(1), (std::vector<std::string>{"the little house by the lake", "湖边"}));
}

}  // namespace
}  // namespace engine::testing
