// Checks the generated runtime asset folder: every picture and clip the game
// asks for exists and decodes, map tiles have the footprint the map's hit
// tests and joins rely on, and clips have sensible lengths.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <set>

#include "generated_files.h"
#include "tools/assetgen/cell_geometry.h"

namespace assetgen::test {
namespace {

// Pixel of a map tile (128 x 128, cell centred) at cell coordinates (u, v).
const uint8_t* tilePixel(const Image& tile, double u, double v) {
    // The cell's centre is the middle of the tile, so (0, 0) gives pixel (64, 64), and a u or v of
    // 0.5 lies on the cell's edge.
    const PixelPoint point = cellToPixel(kTileSize / 2.0, kTileSize / 2.0, u, v);
    return tile.pixel(int(std::floor(point.x)), int(std::floor(point.y)));
}

// Green must lead both red and blue by more than 25: (90, 140, 60) is grass, a greyish (120, 130,
// 110) is not. The bytes widen to int before the addition, so bright values do not wrap. Alpha is
// not looked at.
bool isGrass(const uint8_t* pixel) { return pixel[1] > pixel[0] + 25 && pixel[1] > pixel[2] + 25; }

// Needs a fully opaque pixel whose blue leads red by more than 60 and also exceeds green: (60,
// 140, 200) passes, while the same colour at alpha 254 does not.
bool looksLikeWater(const uint8_t* pixel) {
    return pixel[3] == 255 && pixel[2] > pixel[0] + 60 && pixel[2] > pixel[1];
}

// Collects the paths first, from a few fixed names and from the generator's own tables, then
// decodes them in one loop. A new table entry is therefore covered without a change here.
TEST(AssetFolder, every_table_entry_has_a_decodable_picture) {
    const Tables& tables = sourceTables();
    std::vector<std::string> paths = {
        "Sprite/Game/草地格", "Sprite/Game/透明草地", "FX/smoke", "FX/rain", "FX/snow", "FX/night"};
    for (const BuildingKind& building : tables.buildings) {
        paths.push_back("Buildings/1x1/" + building.kind);
        // Only kinds marked big need the second, larger picture.
        if (building.big) paths.push_back("Buildings/4x4/" + building.kind);
    }
    for (const ElementInfo& element : tables.elements) {
        paths.push_back("Sprite/Game/Select/" + element.name);
        paths.push_back("TuJian/Yuansu/" + element.name);
        paths.push_back("FX/" + element.name + "_spark");
    }
    for (const std::string& tab : tables.ui.bookTabs) {
        paths.push_back("TuJian/Select/" + tab);
        paths.push_back("TuJian/NoSelect/" + tab);
    }
    for (const UiPicture& entry : tables.ui.pictures) paths.push_back(entry.path);
    for (const Firework& firework : tables.effects.fireworks)
        paths.push_back("FX/" + firework.name);
    for (const std::string& path : paths) {
        auto image = picture(path);
        // Ends the test at the first missing picture, because the next line dereferences it;
        // pictures later in the list then go unreported.
        ASSERT_TRUE(image) << path;
        EXPECT_GT(image->width(), 0) << path;
    }
}

// Each UI picture is drawn by the painter of its type: none comes out blank.
TEST(AssetFolder, every_ui_picture_shows_something) {
    for (const UiPicture& entry : sourceTables().ui.pictures) {
        auto image = picture(entry.path);
        ASSERT_TRUE(image) << entry.path;
        int visible = 0;
        for (int y = 0; y < image->height(); ++y)
            for (int x = 0; x < image->width(); ++x) visible += image->pixel(x, y)[3] > 0;
        // More than one percent of the pixels must have some alpha: a 200 by 50 picture needs at
        // least 101. For a picture of fewer than 100 pixels the division gives 0, so a single
        // visible pixel is enough.
        EXPECT_GT(visible, image->width() * image->height() / 100)
            << entry.path << " (" << entry.type << ")";
    }
}

TEST(AssetFolder, the_sixty_four_building_kinds_have_one_cell_pictures) {
    // Spelled out here rather than read from the tables, so a kind dropped from the tables is
    // still looked for.
    const std::vector<std::string> kinds = {
        "水上乐园", "住房",     "学校",     "小马路",         "大马路",   "水",     "湖海",
        "风车",     "电话亭",   "草地",     "景观",           "健身房",   "体育馆", "车站",
        "飞机场",   "消防站",   "银行",     "隧道",           "喷泉",     "餐馆",   "小桥",
        "大桥",     "甜品店",   "医院",     "加油站",         "游乐场",   "天文台", "钓鱼台",
        "气象站",   "火车站",   "发电站",   "实验室",         "工厂",     "游泳馆", "花园",
        "花店",     "行道树",   "绿岛",     "水族馆",         "邮轮",     "小摊",   "博物馆",
        "长凳路灯", "园林景观", "树屋",     "琴行",           "雕塑公园", "山地",   "高森林",
        "动物园",   "高楼大厦", "山地森林", "外星人研究中心", "警察局",   "咖啡厅", "书店",
        "影院",     "人鱼雕像", "欧洲亭子", "高级餐厅",       "摩天轮",   "中国塔", "高级大楼",
        "卫星塔"};
    ASSERT_EQ(kinds.size(), 64u);
    for (const std::string& kind : kinds) {
        auto image = picture("Buildings/1x1/" + kind);
        ASSERT_TRUE(image) << kind;
        // A building fills its cell: ink reaches across most of the cell's width.
        int left = image->width(), right = -1;
        // Finds the leftmost and rightmost columns holding a pixel more than half opaque, so faint
        // shadows and soft edges do not count. A picture without such a pixel keeps left at its
        // width and right at -1, and the negative difference fails the check below.
        for (int y = 0; y < image->height(); ++y)
            for (int x = 0; x < image->width(); ++x)
                if (image->pixel(x, y)[3] > 128)
                    left = std::min(left, x), right = std::max(right, x);
        // The limit is in pixels, not a share of the picture: ink from column 20 to 101 gives 81
        // and passes, ink from 20 to 100 gives 80 and fails.
        EXPECT_GT(right - left, 80) << kind;
    }
}

// Reads the fusion pairs from the source folder and checks them against lists kept in this test,
// then looks for both pictures of each big kind.
TEST(AssetFolder, fusion_pairs_use_each_kind_once_and_big_kinds_have_both_pictures) {
    auto bytes = readBytes(sourceDir() / "fusion.json");
    ASSERT_TRUE(bytes);
    const auto pairs = nlohmann::json::parse(bytes->begin(), bytes->end());
    const std::set<std::string> neverFuse = {"水",   "小马路", "大马路", "行道树",
                                             "车站", "隧道",   "加油站"};
    const std::set<std::string> expectedBig = {"湖海",           "小桥",     "高楼大厦", "山地森林",
                                               "外星人研究中心", "警察局",   "咖啡厅",   "书店",
                                               "影院",           "人鱼雕像", "欧洲亭子", "高级餐厅",
                                               "摩天轮",         "中国塔",   "高级大楼", "卫星塔"};
    std::set<std::string> smalls, bigs;
    for (const auto& pair : pairs) {
        const std::string small = pair.at("small"), big = pair.at("big");
        // insert() reports false for a name already in the set, so a kind used as the small part
        // of two pairs fails here, and the next line does the same for big kinds.
        EXPECT_TRUE(smalls.insert(small).second) << small;
        EXPECT_TRUE(bigs.insert(big).second) << big;
        EXPECT_FALSE(neverFuse.count(small)) << small;
        // A kind made by fusion may not be the small part of another pair, so fusions never chain.
        EXPECT_FALSE(expectedBig.count(small)) << small;
        auto big1 = picture("Buildings/1x1/" + big), big2 = picture("Buildings/4x4/" + big);
        ASSERT_TRUE(big1 && big2) << big;
        // The 4x4 picture is twice as wide as the 1x1 one: 256 pixels against 128, for example.
        EXPECT_EQ(big2->width(), 2 * big1->width()) << big;
    }
    // Compares whole sets, so a missing big kind fails as well as an unexpected one.
    EXPECT_EQ(bigs, expectedBig);
}

TEST(AssetFolder, grass_cell_has_clear_corners_and_a_solid_centre) {
    for (const char* path : {"Sprite/Game/草地格", "Sprite/Game/透明草地"}) {
        auto grass = picture(path);
        ASSERT_TRUE(grass) << path;
        ASSERT_EQ(grass->width(), kTileSize);
        ASSERT_EQ(grass->height(), kTileSize);
        // The four corners and two points near the left and right borders, (8, 40) and (120, 88),
        // which mirror each other through the centre. All lie outside the diamond of the cell, and
        // even a trace of alpha there fails.
        for (auto [x, y] : {std::pair{0, 0}, {127, 0}, {0, 127}, {127, 127}, {8, 40}, {120, 88}})
            EXPECT_EQ(grass->pixel(x, y)[3], 0) << path << " at " << x << "," << y;
    }
    auto grass = picture("Sprite/Game/草地格");
    EXPECT_EQ(grass->pixel(64, 64)[3], 255);
    // The transparent grass stays above the cell's 0.05 tap threshold.
    auto clear = picture("Sprite/Game/透明草地");
    // 0.05 of 255 is 12.75, so together with the next line the alpha has to be between 13 and 31:
    // enough to be tapped, yet nearly invisible.
    EXPECT_GE(clear->pixel(64, 64)[3] / 255.0, 0.05);
    EXPECT_LT(clear->pixel(64, 64)[3], 32);
}

TEST(AssetFolder, map_pictures_carry_sixty_four_pixels_per_unit) {
    for (const char* path : {"Sprite/水/单水", "Tiles/Road/小马路/四岔路", "Buildings/1x1/住房",
                             "Buildings/4x4/高楼大厦", "Sprite/Car/car_up_0", "Animals/猫/zou_0"}) {
        // The suffix is added to the picture's path without extension, so each picture has its
        // description file beside it.
        auto bytes = readBytes(assetDir() / (std::string(path) + ".sprite.json"));
        ASSERT_TRUE(bytes) << path;
        const auto sidecar = nlohmann::json::parse(bytes->begin(), bytes->end());
        // At 64 pixels per unit a 128 pixel tile covers two units; another value would draw the
        // picture at the wrong size beside its neighbours.
        EXPECT_EQ(sidecar.at("ppu").get<double>(), 64) << path;
        // The second pivot number is the vertical one. It must lie strictly inside the picture, so
        // 0 and 1 themselves fail.
        const double py = sidecar.at("pivot")[1].get<double>();
        EXPECT_GT(py, 0.0) << path;
        EXPECT_LT(py, 1.0) << path;
    }
}

// Two tiles placed side by side as the map places them must leave no gap
// along their shared edge, and the road must carry on across it when it
// connects, but not when it does not.
struct JoinCase {
    // `shape` is the tile of cell a and `neighbour` the tile beyond the edge. `side` is "up" or
    // "right"; the test treats whatever is not "up" as right.
    std::string kind, shape, side, neighbour;
    // True when the edge should look alike on both sides. That includes two roads running side by
    // side with grass meeting grass, where no road crosses.
    bool connects;
};

class RoadJoin : public ::testing::TestWithParam<JoinCase> {};

// Paints both tiles into one picture at the offset the map uses, then walks along the shared edge.
// At each step it checks the pixel on the edge for a gap and compares one pixel in either cell to
// see whether grass meets grass or road meets road.
TEST_P(RoadJoin, shared_edge_is_covered_and_continuous_only_where_roads_meet) {
    const JoinCase& join = GetParam();
    auto tileA = picture("Tiles/Road/" + join.kind + "/" + join.shape);
    auto tileB = picture("Tiles/Road/" + join.kind + "/" + join.neighbour);
    ASSERT_TRUE(tileA && tileB);
    // Screen step from a cell to its neighbour, and the edge they share.
    const bool up = join.side == "up";
    // Tiles are pasted at whole pixels, so the step is rounded to the nearest one; cutting off the
    // fraction could shift the neighbour by a pixel and open a false gap.
    const int dx = int(std::lround(up ? kUx : kRx)), dy = int(std::lround(up ? kUy : kRy));
    // Leaves room in the 320 pixel square for a neighbour above or to the right: tile a covers x
    // 64 to 191 and y 128 to 255, so the second tile fits as long as it moves at most 128 pixels
    // right or up.
    const int originX = 64, originY = 128;
    Image composite(320, 320);
    // Tile a is painted first and its neighbour over it, so where they overlap the neighbour's
    // pixels are on top.
    for (const auto& [tile, atX, atY] :
         {std::tuple{&*tileA, originX, originY}, std::tuple{&*tileB, originX + dx, originY + dy}}) {
        for (int y = 0; y < tile->height(); ++y) {
            for (int x = 0; x < tile->width(); ++x) {
                const uint8_t* source = tile->pixel(x, y);
                uint8_t* target = composite.pixel(atX + x, atY + y);
                // Ordinary source-over blending: a source value of 200 at half cover over 100
                // gives about 150.
                const double alpha = source[3] / 255.0;
                for (int channel = 0; channel < 3; ++channel)
                    target[channel] = uint8_t(
                        std::lround(source[channel] * alpha + target[channel] * (1 - alpha)));
                // Cover adds up without reaching full from two halves: 128 over 128 gives 192, not
                // 255. Soft edges that merely meet therefore show up as a gap, while an opaque
                // pixel stays opaque under whatever is painted on it.
                target[3] = uint8_t(std::lround(source[3] + target[3] * (1 - alpha)));
            }
        }
    }
    int continuous = 0, samples = 0;
    // Stops at 0.4 to keep clear of the cell corners at 0.5. The step of 0.02 is not exact in
    // binary, so the loop may run 40 or 41 times; the samples are counted rather than assumed.
    for (double along = -0.4; along <= 0.4; along += 0.02) {
        // Point on the shared edge: u = 0.5 (up) or v = 0.5 (right) of cell a.
        const PixelPoint point = up ? cellToPixel(originX + 64, originY + 64, 0.5, along)
                                    : cellToPixel(originX + 64, originY + 64, along, 0.5);
        // A 64th of the way from one cell centre to the next. Moving 2.5 of these off the edge is
        // about 4 percent of that way, which lands just inside cell a on one side and just inside
        // its neighbour on the other.
        const double normalX = (up ? kUx : kRx) / 64, normalY = (up ? kUy : kRy) / 64;
        const uint8_t* on = composite.pixel(int(point.x), int(point.y));
        // Exactly 255 is required, so a seam that is only slightly see-through fails too.
        EXPECT_EQ(on[3], 255) << join.shape << " gap at " << along;
        const uint8_t* inA =
            composite.pixel(int(point.x - 2.5 * normalX), int(point.y - 2.5 * normalY));
        const uint8_t* inB =
            composite.pixel(int(point.x + 2.5 * normalX), int(point.y + 2.5 * normalY));
        // The grid bevel shades grass on either side differently, so compare
        // what the pixels show (grass or pavement), not their exact colours.
        continuous += isGrass(inA) == isGrass(inB);
        ++samples;
    }
    // With 40 or 41 samples the integer limits come out the same: a join needs at least 36
    // agreeing samples, a broken one fewer than 28. The space between keeps a doubtful result from
    // passing as either, and the few misses allowed leave room for soft road borders.
    if (join.connects)
        EXPECT_GE(continuous, samples * 90 / 100)
            << join.kind << " " << join.shape << " -> " << join.neighbour;
    else
        EXPECT_LT(continuous, samples * 70 / 100)
            << join.kind << " " << join.shape << " -> " << join.neighbour;
}

// The last two rows are the counter-examples: a road that runs into a neighbour whose near edge is
// grass, and a tile closed at the top below a road that comes down to it. Without them a test that
// called every edge continuous would pass.
const JoinCase kJoins[] = {
    {.kind = "小马路", .shape = "上下路", .side = "up", .neighbour = "上下路", .connects = true},
    {.kind = "小马路", .shape = "左右路", .side = "right", .neighbour = "左右路", .connects = true},
    {.kind = "小马路", .shape = "四岔路", .side = "up", .neighbour = "下左拐角", .connects = true},
    {.kind = "小马路",
     .shape = "上右拐角",
     .side = "right",
     .neighbour = "左上下三岔路",
     .connects = true},
    {.kind = "大马路", .shape = "上下路", .side = "up", .neighbour = "下单向路", .connects = true},
    {.kind = "大马路",
     .shape = "右上下三岔路",
     .side = "right",
     .neighbour = "左右路",
     .connects = true},
    {.kind = "行道树", .shape = "上下路", .side = "up", .neighbour = "上下路", .connects = true},
    {.kind = "小马路", .shape = "左右路", .side = "up", .neighbour = "左右路", .connects = true},
    {.kind = "小马路", .shape = "上下路", .side = "up", .neighbour = "左右路", .connects = false},
    {.kind = "大马路", .shape = "下单向路", .side = "up", .neighbour = "上下路", .connects = false},
};

INSTANTIATE_TEST_SUITE_P(Tiles, RoadJoin, ::testing::ValuesIn(kJoins),
                         [](const ::testing::TestParamInfo<JoinCase>& info) {
                             // GoogleTest accepts only ASCII letters, digits and underscores in
                             // these names, so the Chinese shape names cannot be used. The number
                             // is the row in kJoins counted from 0; a row added in the middle
                             // renumbers those after it.
                             return "case_" + std::to_string(info.index);
                         });

// Every water shape: water reaches exactly the sides named as water, and the
// inner corners marked with a dot keep land.
struct WaterCase {
    // Also the file name of the picture under Sprite/水/.
    const char* name;
    // This order is shared with the rows of sideAt and the side numbers in cornerSides; change
    // them together.
    std::array<bool, 4> water;  // up, down, left, right
    // Same order as the rows of cornerAt. A dot has meaning only where both sides next to the
    // corner are water.
    std::array<bool, 4> dots;   // up-right, up-left, down-left, down-right
};

// Holds each combination once. A corner can have a dot only between two water sides, which gives 1
// shape with no water side, 4 with one, 2 with two opposite, 8 with two adjacent, 16 with three
// and 16 with four: 47 in all.
const WaterCase kWaterShapes[] = {
    {.name = "单水", .water = {false, false, false, false}, .dots = {false, false, false, false}},
    {.name = "上单水", .water = {true, false, false, false}, .dots = {false, false, false, false}},
    {.name = "下单水", .water = {false, true, false, false}, .dots = {false, false, false, false}},
    {.name = "左单水", .water = {false, false, true, false}, .dots = {false, false, false, false}},
    {.name = "右单水", .water = {false, false, false, true}, .dots = {false, false, false, false}},
    {.name = "上下水", .water = {true, true, false, false}, .dots = {false, false, false, false}},
    {.name = "左右水", .water = {false, false, true, true}, .dots = {false, false, false, false}},
    {.name = "左上水", .water = {true, false, true, false}, .dots = {false, false, false, false}},
    {.name = "左上点水", .water = {true, false, true, false}, .dots = {false, true, false, false}},
    {.name = "右上水", .water = {true, false, false, true}, .dots = {false, false, false, false}},
    {.name = "右上点水", .water = {true, false, false, true}, .dots = {true, false, false, false}},
    {.name = "左下水", .water = {false, true, true, false}, .dots = {false, false, false, false}},
    {.name = "左下点水", .water = {false, true, true, false}, .dots = {false, false, true, false}},
    {.name = "右下水", .water = {false, true, false, true}, .dots = {false, false, false, false}},
    {.name = "右下点水", .water = {false, true, false, true}, .dots = {false, false, false, true}},
    {.name = "上左右水", .water = {true, false, true, true}, .dots = {false, false, false, false}},
    {.name = "上左右上点水",
     .water = {true, false, true, true},
     .dots = {false, true, false, false}},
    {.name = "左右上右单点水",
     .water = {true, false, true, true},
     .dots = {true, false, false, false}},
    {.name = "上左右双点水",
     .water = {true, false, true, true},
     .dots = {true, true, false, false}},
    {.name = "左右下水", .water = {false, true, true, true}, .dots = {false, false, false, false}},
    {.name = "下左右下单点水",
     .water = {false, true, true, true},
     .dots = {false, false, false, true}},
    {.name = "下左右左单点水",
     .water = {false, true, true, true},
     .dots = {false, false, true, false}},
    {.name = "下左右双点水",
     .water = {false, true, true, true},
     .dots = {false, false, true, true}},
    {.name = "左上下水", .water = {true, true, true, false}, .dots = {false, false, false, false}},
    {.name = "左上下左单点水",
     .water = {true, true, true, false},
     .dots = {false, false, true, false}},
    {.name = "左上下上单点水",
     .water = {true, true, true, false},
     .dots = {false, true, false, false}},
    {.name = "左上下双点水",
     .water = {true, true, true, false},
     .dots = {false, true, true, false}},
    {.name = "右上下水", .water = {true, true, false, true}, .dots = {false, false, false, false}},
    {.name = "右下上右单点水",
     .water = {true, true, false, true},
     .dots = {false, false, false, true}},
    {.name = "右上下右单点水",
     .water = {true, true, false, true},
     .dots = {true, false, false, false}},
    {.name = "右上下双点水",
     .water = {true, true, false, true},
     .dots = {true, false, false, true}},
    {.name = "中心水", .water = {true, true, true, true}, .dots = {false, false, false, false}},
    {.name = "下单点中心水",
     .water = {true, true, true, true},
     .dots = {false, false, false, true}},
    {.name = "左单点中心水",
     .water = {true, true, true, true},
     .dots = {false, false, true, false}},
    {.name = "左下双点中心水",
     .water = {true, true, true, true},
     .dots = {false, false, true, true}},
    {.name = "上单点中心水",
     .water = {true, true, true, true},
     .dots = {false, true, false, false}},
    {.name = "上下双点中心水",
     .water = {true, true, true, true},
     .dots = {false, true, false, true}},
    {.name = "左上双点中心水",
     .water = {true, true, true, true},
     .dots = {false, true, true, false}},
    {.name = "左上下三点中心水",
     .water = {true, true, true, true},
     .dots = {false, true, true, true}},
    {.name = "右单点中心水",
     .water = {true, true, true, true},
     .dots = {true, false, false, false}},
    {.name = "下右双点中心水",
     .water = {true, true, true, true},
     .dots = {true, false, false, true}},
    {.name = "左右双点中心水",
     .water = {true, true, true, true},
     .dots = {true, false, true, false}},
    {.name = "左右下三点中心水",
     .water = {true, true, true, true},
     .dots = {true, false, true, true}},
    {.name = "右上双点中心水",
     .water = {true, true, true, true},
     .dots = {true, true, false, false}},
    {.name = "上右下三点中心水",
     .water = {true, true, true, true},
     .dots = {true, true, false, true}},
    {.name = "上左右三点中心水",
     .water = {true, true, true, true},
     .dots = {true, true, true, false}},
    {.name = "上下左右四点中心水",
     .water = {true, true, true, true},
     .dots = {true, true, true, true}},
};

TEST(AssetFolder, water_shapes_show_water_on_their_water_sides_and_land_in_their_dots) {
    ASSERT_EQ(std::size(kWaterShapes), 47u);
    // Points in (u, v), where u grows upwards and v to the right. 0.47 is just inside the edge at
    // 0.5, so the sample shows what the neighbouring cell will meet.
    const double sideAt[4][2] = {{0.47, 0}, {-0.47, 0}, {0, -0.47}, {0, 0.47}};
    const double cornerAt[4][2] = {{0.47, 0.47}, {0.47, -0.47}, {-0.47, -0.47}, {-0.47, 0.47}};
    // The two sides that enclose each corner: corner 0, up-right, lies between side 0 (up) and
    // side 3 (right).
    const int cornerSides[4][2] = {{0, 3}, {0, 2}, {1, 2}, {1, 3}};
    for (const WaterCase& shape : kWaterShapes) {
        auto tile = picture(std::string("Sprite/水/") + shape.name);
        ASSERT_TRUE(tile) << shape.name;
        // The centre is water in every shape, even in 单水, which has land on all four sides.
        EXPECT_TRUE(looksLikeWater(tilePixel(*tile, 0, 0))) << shape.name;
        // Compares for equality, so water on a land side fails just as land on a water side does.
        for (int side = 0; side < 4; ++side)
            EXPECT_EQ(looksLikeWater(tilePixel(*tile, sideAt[side][0], sideAt[side][1])),
                      shape.water[side])
                << shape.name << " side " << side;
        for (int corner = 0; corner < 4; ++corner) {
            // A corner beside a land side has no inner corner to judge. For 左上水 only corner 1,
            // up-left, is left to check.
            if (!shape.water[cornerSides[corner][0]] || !shape.water[cornerSides[corner][1]])
                continue;
            // The flag is turned round because a dot means land: 左上水 must show water at up-left,
            // 左上点水 must not.
            EXPECT_EQ(looksLikeWater(tilePixel(*tile, cornerAt[corner][0], cornerAt[corner][1])),
                      !shape.dots[corner])
                << shape.name << " corner " << corner;
        }
    }
}

// Asks for 84 pictures: 15 shapes of three road kinds, 15 overlays of 行道树, and four shapes with
// their overlays for each of three more kinds. The checks do not stop the test, so one run names
// all that are missing.
TEST(AssetFolder, road_shapes_exist_for_every_road_kind) {
    const std::vector<std::string> shapes = {
        "四岔路",   "上左右三岔路", "下左右三岔路", "左上下三岔路", "右上下三岔路",
        "上下路",   "左右路",       "上左拐角",     "上右拐角",     "下左拐角",
        "下右拐角", "上单向路",     "左单向路",     "右单向路",     "下单向路"};
    for (const char* kind : {"小马路", "大马路", "行道树"})
        for (const std::string& shape : shapes)
            EXPECT_TRUE(picture(std::string("Tiles/Road/") + kind + "/" + shape)) << kind << shape;
    // Of the three kinds with all fifteen shapes, only 行道树 has to bring an overlay picture.
    for (const std::string& shape : shapes)
        EXPECT_TRUE(picture("Tiles/Road/行道树/" + shape + "_overlay")) << shape;
    // These kinds are needed only in the four shapes open to a single side, each with its overlay.
    for (const char* kind : {"车站", "隧道", "加油站"}) {
        for (const char* shape : {"上单向路", "左单向路", "右单向路", "下单向路"}) {
            EXPECT_TRUE(picture(std::string("Tiles/Road/") + kind + "/" + shape)) << kind << shape;
            EXPECT_TRUE(picture(std::string("Tiles/Road/") + kind + "/" + shape + "_overlay"))
                << kind << shape;
        }
    }
}

TEST(AssetFolder, cars_and_animal_frames_exist_and_animation_files_name_them) {
    for (int n = 0; n < 3; ++n) {
        EXPECT_TRUE(picture("Sprite/Car/car_up_" + std::to_string(n)));
        EXPECT_TRUE(picture("Sprite/Car/car_down_" + std::to_string(n)));
    }
    for (const char* animal : {"兔子", "猫", "蝙蝠", "大象", "羊", "狼", "鹿"}) {
        auto bytes = readBytes(assetDir() / "Animals" / animal / "anim.json");
        ASSERT_TRUE(bytes) << animal;
        const auto doc = nlohmann::json::parse(bytes->begin(), bytes->end());
        // at() throws when a name is missing, which fails the test, so each animal needs all four
        // animations.
        for (const char* anim : {"zou", "hd", "youyong", "huanhu"}) {
            const auto& entry = doc.at("animations").at(anim);
            EXPECT_GT(entry.at("fps").get<double>(), 0);
            // A single frame would not move. The check stops the whole test, so animals later in
            // the list are not looked at after a failure.
            ASSERT_GE(entry.at("frames").size(), 2u) << animal << anim;
            // The frames hold paths in the form picture() takes, so a name that was changed in
            // only one place is found here.
            for (const auto& frame : entry.at("frames"))
                EXPECT_TRUE(picture(frame.get<std::string>())) << frame;
        }
    }
}

struct ClipRange {
    // Path below the asset folder without extension, as clip() takes it.
    std::string path;
    // In seconds; both ends are allowed.
    double shortest, longest;
};

// First lists 51 clips with the range for their group, then checks them in one loop. The ranges
// are wide: they catch an empty or runaway clip, not a small change in length.
TEST(AssetFolder, clips_the_game_plays_exist_with_sensible_lengths) {
    std::vector<ClipRange> clips;
    for (const char* music : {"片头", "晴天", "阴天", "下雪"})
        clips.push_back({std::string("Audio/背景音乐/") + music, 20, 40});
    for (const char* effect :
         {"按钮音效/弹出", "按钮音效/收起", "按钮音效/返回", "按钮音效/建筑元素",
          "按钮音效/道路元素", "按钮音效/水元素", "按钮音效/电元素", "按钮音效/植物元素",
          "按钮音效/铲子元素", "游戏音效/创建", "游戏音效/合成", "游戏音效/植物", "游戏音效/错误",
          "游戏音效/欢呼_1", "游戏音效/欢呼_2"})
        clips.push_back({std::string("Audio/") + effect, 0.05, 3});
    for (int i = 0; i < 10; ++i) clips.push_back({"Audio/人物/" + std::to_string(i), 0.2, 3});
    for (int i = 0; i < 4; ++i) clips.push_back({"Audio/随机音效/" + std::to_string(i), 0.03, 1});
    for (int i = 0; i < 9; ++i) {
        clips.push_back({"Audio/cn/" + std::to_string(i), 1, 12});
        clips.push_back({"Audio/en/" + std::to_string(i), 1, 12});
    }
    for (const ClipRange& range : clips) {
        // Must succeed before the values are read, hence the check that stops the test.
        auto info = clip(range.path);
        ASSERT_TRUE(info) << range.path;
        EXPECT_EQ(info->bitsPerSample, 16) << range.path;
        EXPECT_GE(info->seconds, range.shortest) << range.path;
        EXPECT_LE(info->seconds, range.longest) << range.path;
    }
}

TEST(AssetFolder, the_ten_character_voices_differ) {
    std::set<std::vector<uint8_t>> voices;
    for (int i = 0; i < 10; ++i) {
        auto bytes = readBytes(assetDir() / "Audio" / "人物" / (std::to_string(i) + ".wav"));
        ASSERT_TRUE(bytes) << i;
        // Equal files fall together in the set, so two identical voices leave fewer than ten
        // entries. Whole files are compared, which means that a single differing byte is enough to
        // pass.
        voices.insert(*bytes);
    }
    EXPECT_EQ(voices.size(), 10u);
}

TEST(AssetFolder, music_loops_end_where_they_start) {
    // A seamless loop: the last samples lead into the first without a jump.
    for (const char* music : {"片头", "晴天", "阴天", "下雪"}) {
        auto bytes = readBytes(assetDir() / "Audio" / "背景音乐" / (std::string(music) + ".wav"));
        ASSERT_TRUE(bytes) << music;
        // Joins two bytes, low one first, into a signed sample: 0x00 and 0xFF make 0xFF00, which
        // is -256. The samples are expected to start at byte 44, right after a plain WAV header,
        // and to belong to one channel, so that neighbours follow each other in time.
        auto sample = [&](size_t i) {
            return int16_t((*bytes)[44 + 2 * i] | ((*bytes)[45 + 2 * i] << 8));
        };
        const size_t count = (bytes->size() - 44) / 2;
        // The largest step between neighbouring samples is the clip's own measure of what passes
        // as a smooth move.
        int worstStep = 0;
        for (size_t i = 1; i < count; ++i)
            worstStep = std::max(worstStep, std::abs(sample(i) - sample(i - 1)));
        // The step heard when the clip starts over, from the last sample back to the first.
        const int seamStep = std::abs(sample(0) - sample(count - 1));
        // Two limits work together. A seam of 3000 fails in a quiet clip whose largest step is
        // 500, and the fixed 4000 below keeps a clip with one rough spot of 9000 from excusing a
        // seam just as rough.
        EXPECT_LE(seamStep, worstStep) << music;
        EXPECT_LT(seamStep, 4000) << music;
    }
}

}  // namespace
}  // namespace assetgen::test
