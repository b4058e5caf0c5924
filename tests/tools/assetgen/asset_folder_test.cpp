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
    const PixelPoint p = cellToPixel(kTileSize / 2.0, kTileSize / 2.0, u, v);
    return tile.pixel(int(std::floor(p.x)), int(std::floor(p.y)));
}

bool isGrass(const uint8_t* p) { return p[1] > p[0] + 25 && p[1] > p[2] + 25; }

bool looksLikeWater(const uint8_t* p) { return p[3] == 255 && p[2] > p[0] + 60 && p[2] > p[1]; }

TEST(AssetFolder, every_table_entry_has_a_decodable_picture) {
    const Tables& t = sourceTables();
    std::vector<std::string> paths = {
        "Sprite/Game/草地格", "Sprite/Game/透明草地", "FX/smoke", "FX/rain", "FX/snow", "FX/night"};
    for (const BuildingKind& b : t.buildings) {
        paths.push_back("Buildings/1x1/" + b.kind);
        if (b.big) paths.push_back("Buildings/4x4/" + b.kind);
    }
    for (const ElementInfo& e : t.elements) {
        paths.push_back("Sprite/Game/Select/" + e.name);
        paths.push_back("TuJian/Yuansu/" + e.name);
        paths.push_back("FX/" + e.name + "_spark");
    }
    for (const std::string& tab : t.ui.bookTabs) {
        paths.push_back("TuJian/Select/" + tab);
        paths.push_back("TuJian/NoSelect/" + tab);
    }
    for (const UiPicture& p : t.ui.pictures) paths.push_back(p.path);
    for (const Firework& f : t.effects.fireworks) paths.push_back("FX/" + f.name);
    for (const std::string& path : paths) {
        auto image = picture(path);
        ASSERT_TRUE(image) << path;
        EXPECT_GT(image->width(), 0) << path;
    }
}

TEST(AssetFolder, the_sixty_four_building_kinds_have_one_cell_pictures) {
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
        for (int y = 0; y < image->height(); ++y)
            for (int x = 0; x < image->width(); ++x)
                if (image->pixel(x, y)[3] > 128)
                    left = std::min(left, x), right = std::max(right, x);
        EXPECT_GT(right - left, 80) << kind;
    }
}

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
        EXPECT_TRUE(smalls.insert(small).second) << small;
        EXPECT_TRUE(bigs.insert(big).second) << big;
        EXPECT_FALSE(neverFuse.count(small)) << small;
        EXPECT_FALSE(expectedBig.count(small)) << small;
        auto big1 = picture("Buildings/1x1/" + big), big2 = picture("Buildings/4x4/" + big);
        ASSERT_TRUE(big1 && big2) << big;
        EXPECT_EQ(big2->width(), 2 * big1->width()) << big;
    }
    EXPECT_EQ(bigs, expectedBig);
}

TEST(AssetFolder, grass_cell_has_clear_corners_and_a_solid_centre) {
    for (const char* path : {"Sprite/Game/草地格", "Sprite/Game/透明草地"}) {
        auto grass = picture(path);
        ASSERT_TRUE(grass) << path;
        ASSERT_EQ(grass->width(), kTileSize);
        ASSERT_EQ(grass->height(), kTileSize);
        for (auto [x, y] : {std::pair{0, 0}, {127, 0}, {0, 127}, {127, 127}, {8, 40}, {120, 88}})
            EXPECT_EQ(grass->pixel(x, y)[3], 0) << path << " at " << x << "," << y;
    }
    auto grass = picture("Sprite/Game/草地格");
    EXPECT_EQ(grass->pixel(64, 64)[3], 255);
    // The transparent grass stays above the cell's 0.05 tap threshold.
    auto clear = picture("Sprite/Game/透明草地");
    EXPECT_GE(clear->pixel(64, 64)[3] / 255.0, 0.05);
    EXPECT_LT(clear->pixel(64, 64)[3], 32);
}

TEST(AssetFolder, map_pictures_carry_sixty_four_pixels_per_unit) {
    for (const char* path : {"Sprite/水/单水", "Tiles/Road/小马路/四岔路", "Buildings/1x1/住房",
                             "Buildings/4x4/高楼大厦", "Sprite/Car/car_up_0", "Animals/猫/zou_0"}) {
        auto bytes = readBytes(assetDir() / (std::string(path) + ".sprite.json"));
        ASSERT_TRUE(bytes) << path;
        const auto sidecar = nlohmann::json::parse(bytes->begin(), bytes->end());
        EXPECT_EQ(sidecar.at("ppu").get<double>(), 64) << path;
        const double py = sidecar.at("pivot")[1].get<double>();
        EXPECT_GT(py, 0.0) << path;
        EXPECT_LT(py, 1.0) << path;
    }
}

// Two tiles placed side by side as the map places them must leave no gap
// along their shared edge, and the road must carry on across it when it
// connects, but not when it does not.
struct JoinCase {
    std::string kind, shape, side, neighbour;
    bool connects;
};

class RoadJoin : public ::testing::TestWithParam<JoinCase> {};

TEST_P(RoadJoin, shared_edge_is_covered_and_continuous_only_where_roads_meet) {
    const JoinCase& c = GetParam();
    auto a = picture("Tiles/Road/" + c.kind + "/" + c.shape);
    auto b = picture("Tiles/Road/" + c.kind + "/" + c.neighbour);
    ASSERT_TRUE(a && b);
    // Screen step from a cell to its neighbour, and the edge they share.
    const bool up = c.side == "up";
    const int dx = int(std::lround(up ? kUx : kRx)), dy = int(std::lround(up ? kUy : kRy));
    const int ox = 64, oy = 128;
    Image composite(320, 320);
    for (const auto& [tile, sx, sy] :
         {std::tuple{&*a, ox, oy}, std::tuple{&*b, ox + dx, oy + dy}}) {
        for (int y = 0; y < tile->height(); ++y) {
            for (int x = 0; x < tile->width(); ++x) {
                const uint8_t* s = tile->pixel(x, y);
                uint8_t* d = composite.pixel(sx + x, sy + y);
                const double alpha = s[3] / 255.0;
                for (int k = 0; k < 3; ++k)
                    d[k] = uint8_t(std::lround(s[k] * alpha + d[k] * (1 - alpha)));
                d[3] = uint8_t(std::lround(s[3] + d[3] * (1 - alpha)));
            }
        }
    }
    int continuous = 0, samples = 0;
    for (double t = -0.4; t <= 0.4; t += 0.02) {
        // Point on the shared edge: u = 0.5 (up) or v = 0.5 (right) of cell a.
        const PixelPoint p =
            up ? cellToPixel(ox + 64, oy + 64, 0.5, t) : cellToPixel(ox + 64, oy + 64, t, 0.5);
        const double nx = (up ? kUx : kRx) / 64, ny = (up ? kUy : kRy) / 64;
        const uint8_t* on = composite.pixel(int(p.x), int(p.y));
        EXPECT_EQ(on[3], 255) << c.shape << " gap at t=" << t;
        const uint8_t* inA = composite.pixel(int(p.x - 2.5 * nx), int(p.y - 2.5 * ny));
        const uint8_t* inB = composite.pixel(int(p.x + 2.5 * nx), int(p.y + 2.5 * ny));
        // The grid bevel shades grass on either side differently, so compare
        // what the pixels show (grass or pavement), not their exact colours.
        continuous += isGrass(inA) == isGrass(inB);
        ++samples;
    }
    if (c.connects)
        EXPECT_GE(continuous, samples * 90 / 100)
            << c.kind << " " << c.shape << " -> " << c.neighbour;
    else
        EXPECT_LT(continuous, samples * 70 / 100)
            << c.kind << " " << c.shape << " -> " << c.neighbour;
}

INSTANTIATE_TEST_SUITE_P(
    Tiles, RoadJoin,
    ::testing::Values(JoinCase{"小马路", "上下路", "up", "上下路", true},
                      JoinCase{"小马路", "左右路", "right", "左右路", true},
                      JoinCase{"小马路", "四岔路", "up", "下左拐角", true},
                      JoinCase{"小马路", "上右拐角", "right", "左上下三岔路", true},
                      JoinCase{"大马路", "上下路", "up", "下单向路", true},
                      JoinCase{"大马路", "右上下三岔路", "right", "左右路", true},
                      JoinCase{"行道树", "上下路", "up", "上下路", true},
                      JoinCase{"小马路", "左右路", "up", "左右路", true},
                      JoinCase{"小马路", "上下路", "up", "左右路", false},
                      JoinCase{"大马路", "下单向路", "up", "上下路", false}),
    [](const ::testing::TestParamInfo<JoinCase>& info) {
        return "case_" + std::to_string(info.index);
    });

// Every water shape: water reaches exactly the sides named as water, and the
// inner corners marked with a dot keep land.
struct WaterCase {
    const char* name;
    std::array<bool, 4> water;  // up, down, left, right
    std::array<bool, 4> dots;   // up-right, up-left, down-left, down-right
};

const WaterCase kWaterShapes[] = {
    {"单水", {false, false, false, false}, {false, false, false, false}},
    {"上单水", {true, false, false, false}, {false, false, false, false}},
    {"下单水", {false, true, false, false}, {false, false, false, false}},
    {"左单水", {false, false, true, false}, {false, false, false, false}},
    {"右单水", {false, false, false, true}, {false, false, false, false}},
    {"上下水", {true, true, false, false}, {false, false, false, false}},
    {"左右水", {false, false, true, true}, {false, false, false, false}},
    {"左上水", {true, false, true, false}, {false, false, false, false}},
    {"左上点水", {true, false, true, false}, {false, true, false, false}},
    {"右上水", {true, false, false, true}, {false, false, false, false}},
    {"右上点水", {true, false, false, true}, {true, false, false, false}},
    {"左下水", {false, true, true, false}, {false, false, false, false}},
    {"左下点水", {false, true, true, false}, {false, false, true, false}},
    {"右下水", {false, true, false, true}, {false, false, false, false}},
    {"右下点水", {false, true, false, true}, {false, false, false, true}},
    {"上左右水", {true, false, true, true}, {false, false, false, false}},
    {"上左右上点水", {true, false, true, true}, {false, true, false, false}},
    {"左右上右单点水", {true, false, true, true}, {true, false, false, false}},
    {"上左右双点水", {true, false, true, true}, {true, true, false, false}},
    {"左右下水", {false, true, true, true}, {false, false, false, false}},
    {"下左右下单点水", {false, true, true, true}, {false, false, false, true}},
    {"下左右左单点水", {false, true, true, true}, {false, false, true, false}},
    {"下左右双点水", {false, true, true, true}, {false, false, true, true}},
    {"左上下水", {true, true, true, false}, {false, false, false, false}},
    {"左上下左单点水", {true, true, true, false}, {false, false, true, false}},
    {"左上下上单点水", {true, true, true, false}, {false, true, false, false}},
    {"左上下双点水", {true, true, true, false}, {false, true, true, false}},
    {"右上下水", {true, true, false, true}, {false, false, false, false}},
    {"右下上右单点水", {true, true, false, true}, {false, false, false, true}},
    {"右上下右单点水", {true, true, false, true}, {true, false, false, false}},
    {"右上下双点水", {true, true, false, true}, {true, false, false, true}},
    {"中心水", {true, true, true, true}, {false, false, false, false}},
    {"下单点中心水", {true, true, true, true}, {false, false, false, true}},
    {"左单点中心水", {true, true, true, true}, {false, false, true, false}},
    {"左下双点中心水", {true, true, true, true}, {false, false, true, true}},
    {"上单点中心水", {true, true, true, true}, {false, true, false, false}},
    {"上下双点中心水", {true, true, true, true}, {false, true, false, true}},
    {"左上双点中心水", {true, true, true, true}, {false, true, true, false}},
    {"左上下三点中心水", {true, true, true, true}, {false, true, true, true}},
    {"右单点中心水", {true, true, true, true}, {true, false, false, false}},
    {"下右双点中心水", {true, true, true, true}, {true, false, false, true}},
    {"左右双点中心水", {true, true, true, true}, {true, false, true, false}},
    {"左右下三点中心水", {true, true, true, true}, {true, false, true, true}},
    {"右上双点中心水", {true, true, true, true}, {true, true, false, false}},
    {"上右下三点中心水", {true, true, true, true}, {true, true, false, true}},
    {"上左右三点中心水", {true, true, true, true}, {true, true, true, false}},
    {"上下左右四点中心水", {true, true, true, true}, {true, true, true, true}},
};

TEST(AssetFolder, water_shapes_show_water_on_their_water_sides_and_land_in_their_dots) {
    ASSERT_EQ(std::size(kWaterShapes), 47u);
    const double sideAt[4][2] = {{0.47, 0}, {-0.47, 0}, {0, -0.47}, {0, 0.47}};
    const double cornerAt[4][2] = {{0.47, 0.47}, {0.47, -0.47}, {-0.47, -0.47}, {-0.47, 0.47}};
    const int cornerSides[4][2] = {{0, 3}, {0, 2}, {1, 2}, {1, 3}};
    for (const WaterCase& c : kWaterShapes) {
        auto tile = picture(std::string("Sprite/水/") + c.name);
        ASSERT_TRUE(tile) << c.name;
        EXPECT_TRUE(looksLikeWater(tilePixel(*tile, 0, 0))) << c.name;
        for (int s = 0; s < 4; ++s)
            EXPECT_EQ(looksLikeWater(tilePixel(*tile, sideAt[s][0], sideAt[s][1])), c.water[s])
                << c.name << " side " << s;
        for (int k = 0; k < 4; ++k) {
            if (!c.water[cornerSides[k][0]] || !c.water[cornerSides[k][1]]) continue;
            EXPECT_EQ(looksLikeWater(tilePixel(*tile, cornerAt[k][0], cornerAt[k][1])), !c.dots[k])
                << c.name << " corner " << k;
        }
    }
}

TEST(AssetFolder, road_shapes_exist_for_every_road_kind) {
    const std::vector<std::string> shapes = {
        "四岔路",   "上左右三岔路", "下左右三岔路", "左上下三岔路", "右上下三岔路",
        "上下路",   "左右路",       "上左拐角",     "上右拐角",     "下左拐角",
        "下右拐角", "上单向路",     "左单向路",     "右单向路",     "下单向路"};
    for (const char* kind : {"小马路", "大马路", "行道树"})
        for (const std::string& shape : shapes)
            EXPECT_TRUE(picture(std::string("Tiles/Road/") + kind + "/" + shape)) << kind << shape;
    for (const std::string& shape : shapes)
        EXPECT_TRUE(picture("Tiles/Road/行道树/" + shape + "_overlay")) << shape;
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
        for (const char* anim : {"zou", "hd", "youyong", "huanhu"}) {
            const auto& entry = doc.at("animations").at(anim);
            EXPECT_GT(entry.at("fps").get<double>(), 0);
            ASSERT_GE(entry.at("frames").size(), 2u) << animal << anim;
            for (const auto& frame : entry.at("frames"))
                EXPECT_TRUE(picture(frame.get<std::string>())) << frame;
        }
    }
}

struct ClipRange {
    std::string path;
    double shortest, longest;
};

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
    for (const ClipRange& c : clips) {
        auto info = clip(c.path);
        ASSERT_TRUE(info) << c.path;
        EXPECT_EQ(info->bitsPerSample, 16) << c.path;
        EXPECT_GE(info->seconds, c.shortest) << c.path;
        EXPECT_LE(info->seconds, c.longest) << c.path;
    }
}

TEST(AssetFolder, the_ten_character_voices_differ) {
    std::set<std::vector<uint8_t>> voices;
    for (int i = 0; i < 10; ++i) {
        auto bytes = readBytes(assetDir() / "Audio" / "人物" / (std::to_string(i) + ".wav"));
        ASSERT_TRUE(bytes) << i;
        voices.insert(*bytes);
    }
    EXPECT_EQ(voices.size(), 10u);
}

TEST(AssetFolder, music_loops_end_where_they_start) {
    // A seamless loop: the last samples lead into the first without a jump.
    for (const char* music : {"片头", "晴天", "阴天", "下雪"}) {
        auto bytes = readBytes(assetDir() / "Audio" / "背景音乐" / (std::string(music) + ".wav"));
        ASSERT_TRUE(bytes) << music;
        auto sample = [&](size_t i) {
            return int16_t((*bytes)[44 + 2 * i] | ((*bytes)[45 + 2 * i] << 8));
        };
        const size_t n = (bytes->size() - 44) / 2;
        int worstStep = 0;
        for (size_t i = 1; i < n; ++i)
            worstStep = std::max(worstStep, std::abs(sample(i) - sample(i - 1)));
        const int seamStep = std::abs(sample(0) - sample(n - 1));
        EXPECT_LE(seamStep, worstStep) << music;
        EXPECT_LT(seamStep, 4000) << music;
    }
}

}  // namespace
}  // namespace assetgen::test
