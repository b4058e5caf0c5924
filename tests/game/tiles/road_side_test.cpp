// Stations, tunnels and petrol stations at the ends of roads, and trees
// beside them: fixed shapes, the joins made through the live-tile recount,
// overlays, discovery flags and stored shapes.

#include <gtest/gtest.h>

#include <string>

#include "game/tiles/road_tree_sprite_change.h"
#include "game/tiles/road_unit_sprite_change.h"
#include "tests/game/tiles/tile_map.h"

namespace town {
namespace {

using StoredStationTest = testing::TileMapTest;

// A station at (5, 5) made from a dead end that opens to the left, onto the
// road at (5, 4).
class StationTest : public testing::TileMapTest {
  protected:
    void SetUp() override { makeAt(5, 元素::建筑元素); }
    void makeAt(int x, 元素 tool) {
        placeAll({{x, 4}, {x, 5}}, 建筑::小马路);
        ASSERT_EQ(shape(x, 5), "左单向路");
        apply(tool, x, 5);
        ASSERT_NE(dynamic_cast<RoadUnitSpriteChange*>(tile(x, 5)), nullptr);
        errors();
    }
    engine::Image* overlay(int x, int y) { return images(x, y).at(1); }
};

TEST_F(StationTest, KeepsItsShapeWhenARoadIsBuiltOnItsClosedSide) {
    place(5, 6, 建筑::小马路);
    EXPECT_EQ(shape(5, 5), "左单向路");
    EXPECT_EQ(picture(5, 5), "Tiles/Road/车站/左单向路");
    EXPECT_EQ(overlayPicture(5, 5), "Tiles/Road/车站/左单向路_overlay");
    EXPECT_EQ(shape(5, 6), "上下路");  // not joined
    EXPECT_EQ(shape(5, 4), "右单向路");
    EXPECT_TRUE(errors().empty());
}

TEST_F(StationTest, ARoadBuiltIntoItsOpenSideJoinsIt) {
    clear(5, 4);
    EXPECT_EQ(cell(5, 5).jianzhu, 建筑::车站);
    EXPECT_EQ(picture(5, 5), "Tiles/Road/车站/左单向路");  // still standing, drawn as before
    // The road's own kind test does not count the station; the station's
    // redraw during the road's refresh makes it recount by live tiles.
    place(5, 4, 建筑::小马路);
    EXPECT_EQ(shape(5, 4), "右单向路");
    EXPECT_EQ(picture(5, 4), "Tiles/Road/小马路/右单向路");
    EXPECT_TRUE(errors().empty());
}

TEST_F(StationTest, ARoadOnItsWayOutNoLongerCountsWhenTheRoadInFrontRecounts) {
    place(4, 4, 建筑::小马路);
    ASSERT_EQ(shape(5, 4), "下右拐角");
    // (5, 4) recounts by live tiles while (4, 4) is leaving but still there.
    clear(4, 4);
    EXPECT_EQ(shape(5, 4), "右单向路");
    EXPECT_TRUE(errors().empty());
}

TEST_F(StationTest, WithNoRoadInFrontARefreshReachingItIsLoggedUnderTheSide) {
    clear(5, 4);
    errors();
    place(5, 6, 建筑::小马路);
    const auto logged = errors();
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0], "左侧道路展开错误，错误原因为：no road tile in (5, 4) in front of (5, 5)");
    EXPECT_EQ(shape(5, 6), "上下路");
    EXPECT_EQ(picture(5, 6), "Tiles/Road/小马路/上下路");
}

TEST_F(StationTest, ThePlantToolTurnsItIntoTreesBesideTheStationBuilding) {
    apply(元素::植物元素, 5, 5);
    EXPECT_EQ(cell(5, 5).jianzhu, 建筑::行道树);
    auto* trees = dynamic_cast<RoadTreeSpriteChange*>(tile(5, 5));
    ASSERT_NE(trees, nullptr);
    EXPECT_EQ(shape(5, 5), "左单向路");
    std::vector<std::string> pictures;
    for (engine::Image* image : images(5, 5)) pictures.push_back(image->sprite->path);
    EXPECT_EQ(pictures, (std::vector<std::string>{"Tiles/Road/行道树/左单向路",
                                                  "Tiles/Road/车站/左单向路_overlay",
                                                  "Tiles/Road/行道树/左单向路_overlay"}));
    EXPECT_EQ(trees->tree.get(), images(5, 5)[2]);
}

TEST_F(StationTest, OnlyTheTunnelsOverlayTakesItsPicturesSize) {
    makeAt(8, 元素::水元素);
    makeAt(11, 元素::电元素);
    for (int x : {5, 8, 11}) overlay(x, 5)->transform().setSizeDelta({10, 10});
    for (int x : {5, 8, 11}) tile(x, 5)->ChangeSprite(1);
    EXPECT_EQ(overlay(5, 5)->transform().sizeDelta(), engine::Vec2(10, 10));
    EXPECT_EQ(overlay(11, 5)->transform().sizeDelta(), engine::Vec2(10, 10));
    // 128 x 168 pixels at 64 per unit on a canvas of 100 reference pixels per unit.
    EXPECT_EQ(overlay(8, 5)->transform().sizeDelta(), engine::Vec2(200, 262.5f));
}

TEST_F(StationTest, TheFirstOfAKindIsDiscoveredOnce) {
    EXPECT_EQ(store->getInt("车站_isUnlock"), 1);
    EXPECT_EQ(store->getInt("隧道_isUnlock"), 0);
    makeAt(8, 元素::建筑元素);
    EXPECT_EQ(store->getInt("车站_isUnlock"), 1);
}

TEST_F(StationTest, RemovingTheStationUnjoinsTheRoadInFront) {
    clear(5, 5);
    EXPECT_EQ(tile(5, 5), nullptr);
    EXPECT_EQ(shape(5, 4), "上下路");
    EXPECT_EQ(groundPicture(5, 5), "Sprite/Game/草地格");
    EXPECT_TRUE(errors().empty());
}

TEST_F(StoredStationTest, AStoredStationDrawsItsStoredShape) {
    place(5, 4, 建筑::小马路);
    store->setString("map_1_RoadPos_5_5", "左单向路");
    load(5, 5, 建筑::车站);
    EXPECT_EQ(shape(5, 5), "左单向路");
    EXPECT_EQ(picture(5, 5), "Tiles/Road/车站/左单向路");
    EXPECT_EQ(overlayPicture(5, 5), "Tiles/Road/车站/左单向路_overlay");
    EXPECT_EQ(shape(5, 4), "右单向路");
    EXPECT_EQ(store->getInt("车站_isUnlock"), 1);
    EXPECT_TRUE(errors().empty());
}

TEST_F(StoredStationTest, AnUnreadableStoredShapeLeavesThePictureAndIsLogged) {
    place(5, 4, 建筑::小马路);
    store->setString("map_1_RoadPos_5_5", "nonsense");
    load(5, 5, 建筑::车站);
    const auto logged = errors();
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0],
              "车站 at (5, 5) could not be drawn: the stored shape \"nonsense\" of (5, 5) is no "
              "road shape");
    EXPECT_EQ(picture(5, 5), "Tiles/Road/车站/上单向路");  // as the template drew it
    EXPECT_EQ(store->getInt("车站_isUnlock"), 0);
    EXPECT_EQ(shape(5, 4), "上下路");  // not notified
    EXPECT_EQ(groundPicture(5, 5), "透明草地");
}

}  // namespace
}  // namespace town
