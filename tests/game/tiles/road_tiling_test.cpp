// Road tiles in a map: shapes from the neighbours, the edge of the map,
// element tools, removal, and the big road's place in cell editing.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/resources/object_builder.h"
#include "game/life/car.h"
#include "game/tiles/road_tree_sprite_change.h"
#include "game/tiles/road_unit_sprite_change.h"
#include "tests/game/tiles/tile_map.h"

namespace town {
namespace {

using testing::TileMapTest;

// Drives road tiles through cell edits on a small map and checks what each edit leaves behind:
// shape, pictures, stored entries, ground and logged errors. An edit runs in one frame and the
// next frame draws the new tiles, so results are read once the helper call returns. Up is x + 1,
// down x - 1, left y - 1 and right y + 1. Reading the errors drains the log, so a count covers
// only the lines logged since the previous read, and the prefix counter sorts those lines by side.
int countStartingWith(const std::vector<std::string>& lines, const std::string& prefix) {
    // Searching backwards from position 0 can match only at the very start, so a prefix that turns
    // up later in a line does not count.
    return static_cast<int>(std::count_if(
        lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }));
}

TEST(RoadTiling, ShapeFollowsWhichNeighboursAreRoads) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> roads;
        建筑 neighbourKind;  // the kind of (5, 6) when it is not in `roads`
        const char* shape;   // of (5, 5)
    };
    // The last three cases put something other than a road on the right, and (5, 5) must then look
    // as it does when alone.
    const Case cases[] = {
        {"alone", {{5, 5}}, 建筑::空地, "上下路"},
        {"right only", {{5, 5}, {5, 6}}, 建筑::空地, "右单向路"},
        {"up only", {{5, 5}, {6, 5}}, 建筑::空地, "上单向路"},
        {"down and left", {{5, 5}, {4, 5}, {5, 4}}, 建筑::空地, "下左拐角"},
        {"all four", {{5, 5}, {6, 5}, {4, 5}, {5, 4}, {5, 6}}, 建筑::空地, "四岔路"},
        {"water on the right", {{5, 5}}, 建筑::水, "上下路"},
        {"a bridge on the right", {{5, 5}}, 建筑::小桥, "上下路"},
        {"a station record on the right", {{5, 5}}, 建筑::车站, "上下路"},
    };
    for (const Case& c : cases) {
        // A new map for each case keeps roads from the previous one out of the neighbour test.
        testing::TileMap map;
        // Only the record is written, with no tile behind it, and it must come before the roads
        // because (5, 5) takes its shape when placed. Where (5, 6) is itself in the list, placing
        // the road replaces this kind.
        map.cell(5, 6).jianzhu = c.neighbourKind;
        map.placeAll(c.roads, 建筑::小马路);
        EXPECT_EQ(map.shape(5, 5), c.shape) << c.what;
        EXPECT_EQ(map.picture(5, 5), std::string("Tiles/Road/小马路/") + c.shape) << c.what;
        EXPECT_EQ(map.groundPicture(5, 5), "透明草地") << c.what;
    }
}

// The three kinds go down one at a time, so (5, 5) has to reshape twice: first for the big road on
// its right, then for the tree-lined road above it. Each of the other two sees only (5, 5), from
// the right and from above, hence the left and down dead ends.
TEST_F(TileMapTest, BigAndTreeLinedRoadsJoinAndReshapeToo) {
    place(5, 5, 建筑::小马路);
    place(5, 6, 建筑::大马路);
    place(6, 5, 建筑::行道树);
    EXPECT_EQ(shape(5, 5), "上右拐角");
    EXPECT_EQ(shape(5, 6), "左单向路");
    EXPECT_EQ(shape(6, 5), "下单向路");
    // The big road's tile is the child of its building object.
    EXPECT_EQ(picture(5, 6), "Tiles/Road/大马路/左单向路");
    EXPECT_EQ(picture(6, 5), "Tiles/Road/行道树/下单向路");
    EXPECT_TRUE(errors().empty());
}

TEST_F(TileMapTest, EveryRefreshAtTheMapEdgeLogsTheOuterSide) {
    // Row 17 is the last, so the upper neighbour would be x = 18, outside the map.
    place(17, 5, 建筑::小马路);
    auto logged = errors();
    EXPECT_EQ(countStartingWith(logged, "上方道路展开错误，错误原因为："), 1);
    EXPECT_EQ(logged.size(), 1u);
    place(17, 6, 建筑::小马路);  // refreshes itself and (17, 5)
    logged = errors();
    EXPECT_EQ(countStartingWith(logged, "上方道路展开错误，错误原因为："), 2);
    EXPECT_EQ(shape(17, 5), "右单向路");
    EXPECT_EQ(picture(17, 5), "Tiles/Road/小马路/右单向路");

    // The corner (0, 0) lacks two neighbours, y = -1 on the left and x = -1 below, and each side
    // logs its own line.
    place(0, 0, 建筑::小马路);
    logged = errors();
    EXPECT_EQ(countStartingWith(logged, "左侧道路展开错误，错误原因为："), 1);
    EXPECT_EQ(countStartingWith(logged, "下侧道路展开错误，错误原因为："), 1);
    place(17, 17, 建筑::小马路);
    logged = errors();
    EXPECT_EQ(countStartingWith(logged, "右侧道路展开错误，错误原因为："), 1);
    EXPECT_EQ(countStartingWith(logged, "上方道路展开错误，错误原因为："), 1);
    // Sides beyond the map count as having no road, so the tile ends up with the shape of a lone
    // one.
    EXPECT_EQ(shape(17, 17), "上下路");
}

TEST_F(TileMapTest, ToolsThatDoNotApplyChangeNothingAndSayNothing) {
    // The middle of a vertical run is no dead end, so the road-side tools have nothing to turn
    // into a building here.
    placeAll({{4, 5}, {5, 5}, {6, 5}}, 建筑::小马路);
    // The child count would reveal an object added under the anchor even if the cell's record
    // stayed the same.
    const auto childrenBefore = anchor(5, 5).childCount();
    for (元素 tool : {元素::建筑元素, 元素::水元素, 元素::电元素, 元素::道路元素}) {
        apply(tool, 5, 5);
        EXPECT_EQ(cell(5, 5).jianzhu, 建筑::小马路) << toText(tool);
        EXPECT_EQ(shape(5, 5), "上下路") << toText(tool);
    }
    EXPECT_EQ(anchor(5, 5).childCount(), childrenBefore);
    EXPECT_EQ(stored("map_1_RoadPos_5_5"), "");
    EXPECT_EQ(stored("map_1_5_5"), "小马路");
    EXPECT_TRUE(errors().empty());
}

TEST_F(TileMapTest, ADeadEndBecomesARoadSideBuildingFacingTheSameWay) {
    struct Case {
        元素 tool;
        建筑 kind;
    };
    const Case cases[] = {
        {元素::建筑元素, 建筑::车站}, {元素::水元素, 建筑::隧道}, {元素::电元素, 建筑::加油站}};
    // The pairs start at y = 1, 5 and 9, which leaves two empty cells between them, so no pair
    // joins the next and each second cell stays a dead end opening to the left.
    int y = 1;
    for (const Case& c : cases) {
        const std::string name = toText(c.kind);
        placeAll({{5, y}, {5, y + 1}}, 建筑::小马路);
        ASSERT_EQ(shape(5, y + 1), "左单向路") << name;
        apply(c.tool, 5, y + 1);
        EXPECT_EQ(cell(5, y + 1).jianzhu, c.kind) << name;
        // The cast gives null if the plain road tile is still standing, so this proves the tile
        // object was replaced and not just the record.
        auto* unit = dynamic_cast<RoadUnitSpriteChange*>(tile(5, y + 1));
        ASSERT_NE(unit, nullptr) << name;
        EXPECT_EQ(shape(5, y + 1), "左单向路") << name;
        EXPECT_EQ(picture(5, y + 1), "Tiles/Road/" + name + "/左单向路") << name;
        EXPECT_EQ(overlayPicture(5, y + 1), "Tiles/Road/" + name + "/左单向路_overlay") << name;
        const std::string at = std::to_string(y + 1);
        EXPECT_EQ(stored("map_1_5_" + at), name);
        EXPECT_EQ(stored("map_1_RoadPos_5_" + at), "左单向路");
        // This reads the file through a second store, so a shape held only in memory would fail
        // here.
        EXPECT_EQ(storedOnDisk("map_1_RoadPos_5_" + at), "左单向路") << "flushed";
        EXPECT_EQ(store->getInt(name + "_isUnlock"), 1) << name;
        // The road in front still joins it.
        EXPECT_EQ(shape(5, y), "右单向路") << name;
        y += 4;
    }
    EXPECT_TRUE(errors().empty());
}

TEST_F(TileMapTest, ThePlantToolLinesAnyRoadWithTrees) {
    // A full crossing shows that the plant tool, unlike the building, water and electricity tools,
    // does not need a dead end.
    placeAll({{5, 5}, {6, 5}, {4, 5}, {5, 4}, {5, 6}}, 建筑::小马路);
    apply(元素::植物元素, 5, 5);
    EXPECT_EQ(cell(5, 5).jianzhu, 建筑::行道树);
    auto* trees = dynamic_cast<RoadTreeSpriteChange*>(tile(5, 5));
    ASSERT_NE(trees, nullptr);
    EXPECT_EQ(shape(5, 5), "四岔路");
    EXPECT_EQ(picture(5, 5), "Tiles/Road/行道树/四岔路");
    ASSERT_TRUE(trees->tree);
    EXPECT_EQ(trees->tree->sprite->path, "Tiles/Road/行道树/四岔路_overlay");
    // The overlay hangs directly under the cell's anchor and not under the road tile.
    EXPECT_EQ(trees->tree->object().parent(), &anchor(5, 5));
    EXPECT_EQ(stored("map_1_5_5"), "行道树");
    // No shape is stored for trees; a tree-lined road keeps following its neighbours.
    EXPECT_EQ(stored("map_1_RoadPos_5_5"), "");
    // Tools do nothing to a tree-lined road.
    apply(元素::建筑元素, 5, 5);
    EXPECT_EQ(cell(5, 5).jianzhu, 建筑::行道树);
    EXPECT_TRUE(errors().empty());
}

// Every kind a tool makes of a road is discovered for the collection book
// the first time, like every kind cell editing makes.
TEST_F(TileMapTest, EveryKindMadeOfARoadIsDiscovered) {
    const struct {
        元素 tool;
        建筑 kind;
    } cases[] = {{元素::建筑元素, 建筑::车站},
                 {元素::水元素, 建筑::隧道},
                 {元素::电元素, 建筑::加油站},
                 {元素::植物元素, 建筑::行道树}};
    int y = 1;
    for (const auto& c : cases) {
        const std::string key = toText(c.kind) + "_isUnlock";
        // Checking for 0 first ties the later 1 to this tool and not to an earlier case.
        ASSERT_EQ(store->getInt(key), 0) << key;
        placeAll({{5, y}, {5, y + 1}}, 建筑::小马路);
        apply(c.tool, 5, y + 1);
        ASSERT_EQ(cell(5, y + 1).jianzhu, c.kind);
        EXPECT_EQ(store->getInt(key), 1) << key;
        y += 4;
    }
    EXPECT_TRUE(errors().empty());
}

TEST_F(TileMapTest, TheTreeOverlayKeepsItsSizeAndPlaceAsItsPictureFollowsTheShape) {
    place(5, 5, 建筑::行道树);
    auto* trees = dynamic_cast<RoadTreeSpriteChange*>(tile(5, 5));
    ASSERT_NE(trees, nullptr);
    ASSERT_TRUE(trees->tree);
    engine::Image* overlay = trees->tree.get();
    EXPECT_EQ(overlay->object().parent(), &anchor(5, 5));
    EXPECT_EQ(overlay->sprite->path, "Tiles/Road/行道树/上下路_overlay");
    // A deliberately odd size, so that a refresh which resized the overlay to fit its picture
    // would show.
    overlay->transform().setSizeDelta({40, 50});
    const engine::Vec3 where = overlay->transform().position();

    place(5, 6, 建筑::小马路);
    EXPECT_EQ(shape(5, 5), "右单向路");
    // The same image object must survive the reshape with only its picture swapped; a newly made
    // overlay would lose the size set above.
    EXPECT_EQ(trees->tree.get(), overlay);
    EXPECT_EQ(overlay->sprite->path, "Tiles/Road/行道树/右单向路_overlay");
    EXPECT_EQ(overlay->transform().sizeDelta(), engine::Vec2(40, 50));
    EXPECT_EQ(overlay->transform().position(), where);
}

TEST_F(TileMapTest, RemovingARoadReshapesItsNeighboursShowsTheGroundAndClearsNearbyCars) {
    placeAll({{5, 5}, {6, 5}, {4, 5}, {5, 4}, {5, 6}}, 建筑::小马路);
    ASSERT_EQ(shape(5, 5), "四岔路");
    ASSERT_EQ(groundPicture(5, 6), "透明草地");
    // Returns a handle and not a pointer, because the test must ask about a car that may have been
    // destroyed by then.
    auto carAt = [&](engine::Vec3 at) {
        engine::Object* car = engine::instantiateTemplate(context, "Prefab/Game/Car/car", cars);
        car->getComponent<Car>()->Changeway(at, 方向::上);
        return car->handle();
    };
    // One car stands close to the cell being cleared and the other farther off, on either side of
    // the distance within which removal takes cars away.
    const engine::Vec3 centre = cellCentre(5, 6);
    const auto near = carAt(centre + engine::Vec3(1.2f, 0.9f, 0));  // 1.49 away
    const auto far = carAt(centre + engine::Vec3(2.0f, 1.2f, 0));   // 2.33 away
    clear(5, 6);
    EXPECT_EQ(shape(5, 6), "-");
    // Losing the right arm of the crossing leaves left, up and down.
    EXPECT_EQ(shape(5, 5), "左上下三岔路");
    EXPECT_EQ(groundPicture(5, 6), "Sprite/Game/草地格");
    EXPECT_FALSE(near);
    EXPECT_TRUE(far);
    EXPECT_EQ(stored("map_1_5_6"), "");
}

TEST_F(TileMapTest, TheBigRoadsRecipesStayReachable) {
    placeAll({{5, 5}, {5, 6}}, 建筑::大马路);
    ASSERT_EQ(shape(5, 5), "右单向路");
    // The same tool leaves a small road alone, but turns a big one into a bridge.
    apply(元素::道路元素, 5, 6);
    EXPECT_EQ(cell(5, 6).jianzhu, 建筑::大桥);
    EXPECT_EQ(stored("map_1_5_6"), "大桥");
    // The big road's tile left with its object and the neighbour redrew.
    EXPECT_EQ(shape(5, 5), "上下路");
}

TEST_F(TileMapTest, ATileOutsideAnyAnchorSaysSoAndStaysOutOfTheMap) {
    // Made as a root object, so no cell anchor stands above it from which the tile could take its
    // coordinates.
    engine::Object& stray = engine::Object::createRoot(context, "stray");
    stray.transform().makeRect();
    stray.addComponent<engine::Image>();
    auto& road = stray.addComponent<RoadSpriteChange>();
    // One frame is enough for the new tile to start and find that it has no place.
    frames(1);
    const auto logged = errors();
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0], "Tile stray does not stand in a cell anchor: it takes no part in the map");
    EXPECT_FALSE(road.changeway);
}

}  // namespace
}  // namespace town
