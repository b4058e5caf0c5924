// The road and water shape tables over every neighbour pattern, and the
// names of the shapes as resource names.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game/base/catalogue.h"
#include "game/tiles/road_shape.h"
#include "game/tiles/water_shape.h"

namespace town {
namespace {

// Up, down, left, right as "Y"/"-", the shape name and its value.
struct RoadRow {
    // The characters stand in the order in which the table function takes its arguments.
    const char* sides;
    const char* name;
    int value;
};
// The 16 patterns share 15 values, because a lone road and one with both up and down neighbours
// are drawn alike, as value 5.
const RoadRow kRoadRows[] = {
    {"----", "上下路", 5},       {"Y---", "上单向路", 11},    {"-Y--", "下单向路", 14},
    {"--Y-", "左单向路", 12},    {"---Y", "右单向路", 13},    {"YY--", "上下路", 5},
    {"--YY", "左右路", 6},       {"Y-Y-", "上左拐角", 7},     {"Y--Y", "上右拐角", 8},
    {"-YY-", "下左拐角", 9},     {"-Y-Y", "下右拐角", 10},    {"Y-YY", "上左右三岔路", 1},
    {"-YYY", "下左右三岔路", 2}, {"YYY-", "左上下三岔路", 3}, {"YY-Y", "右上下三岔路", 4},
    {"YYYY", "四岔路", 0},
};

TEST(RoadShapeTable, EverySidePatternGivesItsShape) {
    std::set<std::string> patterns;
    for (const RoadRow& row : kRoadRows) {
        const std::string s = row.sides;
        patterns.insert(s);
        // For example, "Y--Y" passes true, false, false, true and must give 上右拐角, value 8.
        const 岔路 shape = RoadShapeFromSides(s[0] == 'Y', s[1] == 'Y', s[2] == 'Y', s[3] == 'Y');
        EXPECT_EQ(static_cast<int>(shape), row.value) << s;
        EXPECT_EQ(toText(shape), row.name) << s;
    }
    // Four sides give 2^4 = 16 patterns, so 16 different strings mean the expected table has no
    // gap and no repeated row hiding one.
    EXPECT_EQ(patterns.size(), 16u);
}

TEST(RoadShapeTable, DeadEndsAndWhereTheyOpen) {
    struct Case {
        岔路 shape;
        bool deadEnd;
        // The step from the tile to the cell its open end faces: up is (1, 0), left is (0, -1).
        int dx, dy;
    };
    const Case cases[] = {
        {岔路::上单向路, true, 1, 0},  {岔路::下单向路, true, -1, 0}, {岔路::左单向路, true, 0, -1},
        {岔路::右单向路, true, 0, 1},  {岔路::上下路, false, 0, 0},   {岔路::四岔路, false, 0, 0},
        {岔路::下右拐角, false, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsDeadEnd(c.shape), c.deadEnd) << toText(c.shape);
        const auto opening = DeadEndOpening(c.shape);
        // This has to stop the test on a mismatch: after it, an empty opening can only belong to a
        // shape that is no dead end, so skipping such cases below cannot hide a failure.
        ASSERT_EQ(opening.has_value(), c.deadEnd) << toText(c.shape);
        if (!opening) continue;
        EXPECT_EQ(opening->dx, c.dx) << toText(c.shape);
        EXPECT_EQ(opening->dy, c.dy) << toText(c.shape);
    }
}

TEST(RoadShapeNames, ConvertBothWaysAndReadIgnoringCase) {
    std::set<std::string> names;
    for (int v = 0; v < kRoadShapeCount; ++v) {
        const std::string name = toText(static_cast<岔路>(v));
        names.insert(name);
        EXPECT_EQ(fromText<岔路>(name), static_cast<岔路>(v));
        EXPECT_EQ(fromTextIgnoringCase<岔路>(name), static_cast<岔路>(v));
    }
    // As many different names as values means no two shapes share a name, which would make reading
    // a name back ambiguous.
    EXPECT_EQ(names.size(), static_cast<std::size_t>(kRoadShapeCount));
    EXPECT_EQ(fromTextIgnoringCase<岔路>("no such shape"), std::nullopt);
    EXPECT_EQ(fromTextIgnoringCase<岔路>(""), std::nullopt);
}

// Up, down, left, right, up-right, up-left, down-left, down-right as
// "Y" (water), "-" (not water) or "." (does not matter), then the value and name.
struct WaterRow {
    // Position i describes the neighbour held in bit i of the pattern number used by the test.
    const char* pattern;
    int value;
    const char* name;
};
// A corner matters only when both sides next to it are water. With up and left water, only up-left
// counts, so "Y-Y-.Y.." and "Y-Y-.-.." settle all 16 corner combinations between them. With four
// water sides all four corners count, which takes 16 rows. A new row must keep to this, or some
// pattern will match two rows or none.
const WaterRow kWaterRows[] = {
    {"----....", 46, "单水"},
    {"Y---....", 44, "上单水"},
    {"-Y--....", 34, "下单水"},
    {"--Y-....", 16, "左单水"},
    {"---Y....", 28, "右单水"},
    {"YY--....", 42, "上下水"},
    {"--YY....", 2, "左右水"},
    {"Y-Y-.Y..", 13, "左上水"},
    {"Y-Y-.-..", 15, "左上点水"},
    {"Y--YY...", 25, "右上水"},
    {"Y--Y-...", 27, "右上点水"},
    {"-YY-..Y.", 5, "左下水"},
    {"-YY-..-.", 7, "左下点水"},
    {"-Y-Y...Y", 19, "右下水"},
    {"-Y-Y...-", 21, "右下点水"},
    {"Y-YYYY..", 36, "上左右水"},
    {"Y-YYY-..", 38, "上左右上点水"},
    {"Y-YY-Y..", 4, "左右上右单点水"},
    {"Y-YY--..", 37, "上左右双点水"},
    {"-YYY..YY", 0, "左右下水"},
    {"-YYY..Y-", 31, "下左右下单点水"},
    {"-YYY..-Y", 30, "下左右左单点水"},
    {"-YYY..--", 32, "下左右双点水"},
    {"YYY-.YY.", 9, "左上下水"},
    {"YYY-.Y-.", 8, "左上下左单点水"},
    {"YYY-.-Y.", 11, "左上下上单点水"},
    {"YYY-.--.", 10, "左上下双点水"},
    {"YY-YY..Y", 23, "右上下水"},
    {"YY-YY..-", 20, "右下上右单点水"},
    {"YY-Y-..Y", 22, "右上下右单点水"},
    {"YY-Y-..-", 24, "右上下双点水"},
    {"YYYYYYYY", 18, "中心水"},
    {"YYYYYYY-", 35, "下单点中心水"},
    {"YYYYYY-Y", 17, "左单点中心水"},
    {"YYYYYY--", 6, "左下双点中心水"},
    {"YYYYY-YY", 45, "上单点中心水"},
    {"YYYYY-Y-", 43, "上下双点中心水"},
    {"YYYYY--Y", 14, "左上双点中心水"},
    {"YYYYY---", 12, "左上下三点中心水"},
    {"YYYY-YYY", 29, "右单点中心水"},
    {"YYYY-YY-", 33, "下右双点中心水"},
    {"YYYY-Y-Y", 3, "左右双点中心水"},
    {"YYYY-Y--", 1, "左右下三点中心水"},
    {"YYYY--YY", 26, "右上双点中心水"},
    {"YYYY--Y-", 40, "上右下三点中心水"},
    {"YYYY---Y", 39, "上左右三点中心水"},
    {"YYYY----", 41, "上下左右四点中心水"},
};

// Bit i set means water at position i, and a "." passes either way. For example, bits 37 = 1 + 4 +
// 32 are up, left and up-left, which fits "Y-Y-.Y.." and so expects value 13.
bool matches(const char* pattern, int bits) {
    for (int i = 0; i < 8; ++i) {
        const bool water = (bits >> i) & 1;
        if (pattern[i] == 'Y' && !water) return false;
        if (pattern[i] == '-' && water) return false;
    }
    return true;
}

TEST(WaterShapeTable, EveryOneOf256PatternsGivesItsOneRow) {
    std::set<int> valuesSeen;
    for (int bits = 0; bits < 256; ++bits) {
        std::vector<const WaterRow*> rows;
        for (const WaterRow& row : kWaterRows) {
            if (matches(row.pattern, bits)) rows.push_back(&row);
        }
        // Exactly one match shows that the expected rows neither overlap nor leave a gap; it also
        // has to hold before the first row is used below.
        ASSERT_EQ(rows.size(), 1u) << "pattern " << bits;
        WaterNeighbours n;
        // The bits are handed out in the order of the pattern string, sides first and then corners
        // from up-right to down-right. Changing one order without the other would compare against
        // the wrong row.
        n.up = bits & 1;
        n.down = bits & 2;
        n.left = bits & 4;
        n.right = bits & 8;
        n.upRight = bits & 16;
        n.upLeft = bits & 32;
        n.downLeft = bits & 64;
        n.downRight = bits & 128;
        const 水 shape = WaterShapeFromNeighbours(n);
        EXPECT_EQ(static_cast<int>(shape), rows[0]->value) << "pattern " << bits;
        EXPECT_EQ(toText(shape), rows[0]->name) << "pattern " << bits;
        valuesSeen.insert(static_cast<int>(shape));
    }
    // Every value has to come up for some pattern, so a shape that no arrangement of neighbours
    // can reach fails here.
    EXPECT_EQ(valuesSeen.size(), static_cast<std::size_t>(kWaterShapeCount));
}

TEST(WaterShapeNames, ConvertBothWays) {
    std::set<std::string> names;
    for (int v = 0; v < kWaterShapeCount; ++v) {
        const std::string name = toText(static_cast<水>(v));
        names.insert(name);
        EXPECT_EQ(fromText<水>(name), static_cast<水>(v));
    }
    EXPECT_EQ(names.size(), static_cast<std::size_t>(kWaterShapeCount));
    // A building kind has this name, but no water shape does, so reading it as a shape must give
    // nothing.
    EXPECT_EQ(fromText<水>("湖海"), std::nullopt);
}

}  // namespace
}  // namespace town
