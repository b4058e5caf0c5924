// Water tiles in a map: shapes from sides and corners, blocks, removal,
// the guarded refresh, the map's edge, and animals swimming in the water.

#include <gtest/gtest.h>

#include <string>

#include "game/life/animal_ai.h"
#include "game/tiles/water_sprite_change.h"
#include "tests/game/tiles/tile_map.h"

namespace town {
namespace {

// Checks that water tiles choose their shape from all eight neighbours, and that placing or
// removing a cell redraws the tiles around it. The tests edit cells through the map fixture, then
// compare a tile's shape with the picture it shows. Some write a cell's record directly, which
// changes what the neighbours count without creating a tile.
class WaterTilingTest : public testing::TileMapTest {
  protected:
    std::string water(int x, int y) {
        WaterSpriteChange* tile = WaterSpriteChange::TileAt(context, x, y);
        return tile ? toText(tile->water) : "-";
    }
    // Checks the shape and the picture together, since a tile could recount without redrawing.
    void expectWater(int x, int y, const std::string& shape) {
        EXPECT_EQ(water(x, y), shape) << CellName(x, y);
        EXPECT_EQ(picture(x, y), "Sprite/水/" + shape) << CellName(x, y);
    }
    static std::string CellName(int x, int y) {
        return std::to_string(x) + "_" + std::to_string(y);
    }
};

TEST_F(WaterTilingTest, ALonePoolAndAPairSideBySide) {
    place(5, 5, 建筑::水);
    expectWater(5, 5, "单水");
    EXPECT_EQ(groundPicture(5, 5), "透明草地");
    place(5, 6, 建筑::水);
    expectWater(5, 5, "右单水");
    expectWater(5, 6, "左单水");
    EXPECT_TRUE(errors().empty());
}

TEST_F(WaterTilingTest, ATwoByTwoBlockAndTheDotLeftWhenACellGoes) {
    placeAll({{5, 5}, {5, 6}, {6, 5}, {6, 6}}, 建筑::水);
    expectWater(5, 5, "右上水");
    expectWater(5, 6, "左上水");
    expectWater(6, 5, "右下水");
    expectWater(6, 6, "左下水");
    // The cell at (6, 6) touches (5, 5) only at its down-left corner, so its change to the dotted
    // shape shows that removal refreshes diagonal neighbours too.
    clear(5, 5);
    EXPECT_EQ(water(5, 5), "-");
    EXPECT_EQ(groundPicture(5, 5), "Sprite/Game/草地格");
    expectWater(6, 6, "左下点水");
    expectWater(5, 6, "上单水");
    expectWater(6, 5, "右单水");
}

TEST_F(WaterTilingTest, AThreeByThreeBlockAndACornerTurnedToLand) {
    std::vector<std::pair<int, int>> block;
    for (int x = 4; x <= 6; ++x)
        for (int y = 4; y <= 6; ++y) block.push_back({x, y});
    placeAll(block, 建筑::水);
    expectWater(5, 5, "中心水");
    // On the bottom row of the block, so only the side below is land.
    expectWater(4, 5, "上左右水");
    expectWater(6, 6, "左下水");
    place(4, 4, 建筑::小马路);  // the centre's down-left corner
    expectWater(5, 5, "左单点中心水");
}

TEST_F(WaterTilingTest, OnlyPlainWaterCountsAsWater) {
    // Written before the water is placed, because the new tile reads its neighbours' records when
    // it draws.
    cell(5, 6).jianzhu = 建筑::湖海;
    cell(5, 4).jianzhu = 建筑::小桥;
    cell(6, 5).jianzhu = 建筑::喷泉;
    place(5, 5, 建筑::水);
    expectWater(5, 5, "单水");
}

TEST_F(WaterTilingTest, WaterAtTheEdgeDrawsAsIfTheOutsideWereLand) {
    placeAll({{0, 0}, {0, 1}, {17, 17}}, 建筑::水);
    expectWater(0, 0, "右单水");
    expectWater(0, 1, "左单水");
    expectWater(17, 17, "单水");
    // Unlike roads, water at the edge logs nothing for the sides outside the map.
    EXPECT_TRUE(errors().empty());
}

TEST_F(WaterTilingTest, TheFirstFailedRefreshIsLoggedAndStopsTheRest) {
    place(5, 6, 建筑::水);
    cell(5, 4).jianzhu = 建筑::水;  // water without a water tile, on the left
    // The shape comes from the records, so the left cell counts as water although it has no tile
    // to refresh. The left side is refreshed before the right, so the failure there leaves (5, 6)
    // with its old shape.
    place(5, 5, 建筑::水);
    const auto logged = errors();
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0], "水展开错误，错误原因为：no water tile in (5, 4)");
    expectWater(5, 5, "左右水");  // still drawn
    expectWater(5, 6, "单水");    // on the right: never refreshed
}

TEST_F(WaterTilingTest, AnAnimalInTheWaterSwimsAndCannotBeMadeToCheer) {
    place(5, 5, 建筑::水);
    engine::Object* o = engine::instantiateTemplate(context, "Prefab/Game/Animal/兔子", animals);
    ASSERT_NE(o, nullptr);
    o->transform().setPosition(cellCentre(5, 5));
    auto& animal = *o->getComponent<AnimalAI>();
    // The animal notices the water while frames run, not at the moment it is moved.
    frames(3);
    EXPECT_TRUE(animal.inWater);
    ASSERT_TRUE(animal.anim);
    EXPECT_EQ(animal.anim->lastAnimationName(), "youyong");
    place(5, 6, 建筑::小马路);  // cell editing asks the animals around to cheer
    EXPECT_FALSE(animal.ishappy);

    // Far from the pool, so the swimming state has to end by itself within the frames that follow.
    o->transform().setPosition(cellCentre(9, 9));
    frames(12);  // 0.2 s
    EXPECT_FALSE(animal.inWater);
}

}  // namespace
}  // namespace town
