// A map with fused groups left and opened again: blocks of houses built by
// taps come back with the same big buildings and stored entries, no cell
// under two of them; maps stored before groups were stored get one
// deterministic grouping; the shovel after reopening splits only its group;
// a new map starts with no groups; the stored groups text is read strictly.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <utility>

#include "game/base/map_keys.h"
#include "game/map/anchor_name.h"
#include "game/map/fused_groups.h"
#include "map_fixture.h"

namespace town::testing {
namespace {

struct Cell {
    int x, y;
    bool operator<(const Cell& o) const { return std::pair(x, y) < std::pair(o.x, o.y); }
};

// The cells of the rectangle x0..x1, y0..y1 in x-then-y order.
std::vector<Cell> block(int x0, int x1, int y0, int y1) {
    std::vector<Cell> cells;
    for (int x = x0; x <= x1; ++x) {
        for (int y = y0; y <= y1; ++y) cells.push_back({x, y});
    }
    return cells;
}

std::vector<Cell> joined(std::vector<Cell> a, const std::vector<Cell>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class ReloadScene : public MapScene {
  public:
    ReloadScene() {
        buildScene();
        frames(1);
    }
    // Everything a player sees of the map and a fresh launch would read.
    struct Snapshot {
        std::vector<std::string> big;
        std::vector<std::string> cells;  // stored text, x-then-y
        std::vector<std::string> oneCell;  // "x_y kind" of standing one-cell objects
    };
    void expectAsBefore(const Snapshot& before) {
        const Snapshot now = snapshot();
        EXPECT_EQ(now.big, before.big);
        EXPECT_EQ(now.cells, before.cells);
        EXPECT_EQ(now.oneCell, before.oneCell);
    }
    Snapshot snapshot() {
        Snapshot s{bigBuildings(), {}, {}};
        for (int x = 0; x < 18; ++x) {
            for (int y = 0; y < 18; ++y) {
                s.cells.push_back(stored(x, y));
                for (const auto& name : standing(x, y)) {
                    if (name.rfind("vfx", 0) != 0 && name.rfind("big", 0) != 0) {
                        s.oneCell.push_back(std::to_string(x) + "_" + std::to_string(y) + " " + name);
                    }
                }
            }
        }
        return s;
    }
    // No cell is covered by two standing big buildings.
    void expectNoCellUnderTwo() {
        std::map<Cell, int> covered;
        for (const auto& entry : bigBuildings()) {
            const auto address = ParseAnchorName(entry.substr(0, entry.find(' ')));
            ASSERT_TRUE(address);
            for (int dx : {0, 1}) {
                for (int dy : {0, 1}) ++covered[{address->x + dx, address->y + dy}];
            }
        }
        for (const auto& [at, count] : covered) {
            EXPECT_EQ(count, 1) << at.x << "_" << at.y << " is under " << count;
        }
    }
    void placeReadyMade(Cell at, const char* kind) {
        game.selectBuy = true;
        game.selectjianzhu = game.selectanimal = false;
        game.selectBuyUnit = kind;
        tap(at.x, at.y);
    }
    void storeKind(const std::vector<Cell>& cells, const char* kind) {
        for (Cell c : cells) storeCell("map_1", c.x, c.y, kind);
    }
};

TEST(FusedReloadTest, BlocksBuiltByTapsReopenWithTheSameBigBuildings) {
    struct Case {
        const char* name;
        std::vector<Cell> taps;         // house taps
        std::vector<std::string> big;   // what stands before leaving
        std::vector<Cell> readyMade{};  // ready-made 高楼大厦 placed afterwards
    };
    std::vector<Cell> reversed = block(5, 6, 5, 7);
    std::reverse(reversed.begin(), reversed.end());
    const Case cases[] = {
        {"2 x 2", block(5, 6, 5, 6), {"5_5 高楼大厦"}},
        {"2 x 4", block(5, 6, 5, 8), {"5_5 高楼大厦", "5_7 高楼大厦"}},
        {"2 x 3 from the far end", reversed, {"5_6 高楼大厦"}},
        {"3 x 3", block(5, 7, 5, 7), {"5_5 高楼大厦"}},
        {"4 x 4", block(4, 7, 4, 7), {"4_4 高楼大厦", "4_6 高楼大厦", "6_4 高楼大厦", "6_6 高楼大厦"}},
        {"L", joined(block(3, 6, 3, 4), block(3, 4, 5, 6)),
         {"3_3 高楼大厦", "3_5 高楼大厦", "5_3 高楼大厦"}},
        // The cells alone would read as a group at 5_5 and two single
        // big buildings beside it.
        {"beside ready-made ones", block(6, 7, 5, 6), {"6_5 高楼大厦"}, block(5, 5, 5, 6)},
        {"12 x 12", block(5, 16, 1, 12), {}},
        {"18 x 18", block(0, 17, 0, 17), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReloadScene scene;
        scene.useElement(元素::建筑元素);
        for (Cell t : c.taps) scene.tap(t.x, t.y);
        for (Cell r : c.readyMade) scene.placeReadyMade(r, "高楼大厦");
        scene.frames(1);
        const auto before = scene.snapshot();
        if (!c.big.empty()) {
            EXPECT_EQ(before.big, c.big);
        }
        EXPECT_FALSE(before.big.empty());
        scene.expectNoCellUnderTwo();

        scene.leaveAndReopen();
        scene.expectAsBefore(before);
        scene.expectNoCellUnderTwo();
        EXPECT_EQ(scene.grid().checkFusionBack.size(), before.big.size());
    }
}

TEST(FusedReloadTest, AMapStoredWithoutItsGroupsGetsOneGroupingScannedXThenY) {
    struct Case {
        const char* name;
        std::vector<Cell> cells;  // hold 高楼大厦, no groups entry
        std::vector<std::string> big;
    };
    const Case cases[] = {
        {"4 x 4", block(4, 7, 4, 7), {"4_4 高楼大厦", "4_6 高楼大厦", "6_4 高楼大厦", "6_6 高楼大厦"}},
        {"3 x 3", block(5, 7, 5, 7), {"5_5 高楼大厦"}},
        {"touching column 0", block(0, 1, 5, 6), {}},
        {"18 x 18", block(0, 17, 0, 17), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReloadScene scene;
        scene.storeKind(c.cells, "高楼大厦");
        scene.leaveAndReopen();
        const auto big = scene.bigBuildings();
        if (std::string(c.name) == "18 x 18") {
            // Corners 1, 3, ..., 15 in both directions.
            EXPECT_EQ(big.size(), 64u);
            EXPECT_EQ(big.front(), "1_1 高楼大厦");
            EXPECT_EQ(big.back(), "15_15 高楼大厦");
        } else {
            EXPECT_EQ(big, c.big);
        }
        scene.expectNoCellUnderTwo();
        // Every cell of the block is either under its big building or shows
        // a one-cell big building of its own.
        for (Cell at : c.cells) {
            EXPECT_EQ(scene.cell(at.x, at.y).jianzhu, 建筑::高楼大厦);
            EXPECT_EQ(scene.stored(at.x, at.y), "高楼大厦");
        }
        const auto shown = scene.snapshot().oneCell;
        EXPECT_EQ(shown.size() + 4 * big.size(), c.cells.size());
    }
}

TEST(FusedReloadTest, TheShovelAfterReopeningSplitsOnlyItsGroup) {
    for (Cell shovelled : {Cell{4, 4}, Cell{5, 5}, Cell{4, 5}}) {
        SCOPED_TRACE(std::to_string(shovelled.x) + "_" + std::to_string(shovelled.y));
        ReloadScene scene;
        scene.useElement(元素::建筑元素);
        for (Cell t : block(4, 7, 4, 7)) scene.tap(t.x, t.y);
        scene.frames(1);
        scene.leaveAndReopen();

        scene.place(shovelled.x, shovelled.y, 元素::铲子元素);
        scene.frames(1);
        const std::vector<std::string> rest{"4_6 高楼大厦", "6_4 高楼大厦", "6_6 高楼大厦"};
        EXPECT_EQ(scene.bigBuildings(), rest);
        for (Cell at : block(4, 5, 4, 5)) {
            if (at.x == shovelled.x && at.y == shovelled.y) {
                EXPECT_EQ(scene.stored(at.x, at.y), "");
                EXPECT_TRUE(scene.standing(at.x, at.y).empty());
            } else {
                EXPECT_EQ(scene.stored(at.x, at.y), "住房");
                EXPECT_EQ(scene.standing(at.x, at.y), std::vector<std::string>{"住房"});
            }
        }
        EXPECT_EQ(scene.grid().checkFusionBack.size(), 3u);

        // And the split map comes back as it was left.
        const auto before = scene.snapshot();
        scene.leaveAndReopen();
        scene.expectAsBefore(before);
    }
}

TEST(FusedReloadTest, ANewMapStartsWithNoStoredGroups) {
    ReloadScene scene;
    scene.store->setString(FusedGroupsKey("map_1"), "5_5:高楼大厦");
    scene.game.newmap = true;
    scene.mapRoot->destroy();
    scene.frames(1);
    scene.buildScene();
    scene.frames(1);
    EXPECT_EQ(scene.store->getString(FusedGroupsKey("map_1")), "");
}

TEST(FusedGroupsTextTest, EntriesOfAnotherFormAreSkippedWithALine) {
    struct Case {
        const char* text;
        std::vector<FusedGroup> groups;
    };
    const Case cases[] = {
        {"", {}},
        {"4_4:高楼大厦,6_6:书店", {{4, 4, 建筑::高楼大厦}, {6, 6, 建筑::书店}}},
        {"4_4:城堡,5_5:高楼大厦", {{5, 5, 建筑::高楼大厦}}},       // no such kind
        {"17_3:高楼大厦,-1_3:高楼大厦,3_16:高楼大厦", {{3, 16, 建筑::高楼大厦}}},  // off the map
        {"4_4:空地,4:4:高楼大厦,x_4:高楼大厦,4_4高楼大厦,,4_4 :高楼大厦", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        engine::Context context;
        context.log().setEchoToStderr(false);
        EXPECT_EQ(ParseFusedGroups(c.text, 18, context.log()), c.groups);
        const auto round = FormatFusedGroups(c.groups);
        EXPECT_EQ(ParseFusedGroups(round, 18, context.log()), c.groups);
    }
}

TEST(FusedGroupsTextTest, StoredGroupsThatOverlapOrLostTheirCellsDoNotComeBack) {
    CellArray<建筑> kinds(18);
    for (Cell c : block(4, 6, 4, 6)) kinds(c.x, c.y) = 建筑::高楼大厦;
    kinds(6, 6) = 建筑::钓鱼台;  // changed by a recipe after fusing
    const std::vector<FusedGroup> stored{
        {5, 5, 建筑::高楼大厦},  // broken: overlaps the whole group below
        {4, 4, 建筑::高楼大厦},
        {4, 5, 建筑::高楼大厦},  // overlaps 4_4
        {10, 10, 建筑::高楼大厦},  // its cells hold nothing any more
    };
    EXPECT_EQ(AcceptFusedGroups(stored, kinds), (std::vector<FusedGroup>{{4, 4, 建筑::高楼大厦}}));
    kinds(4, 4) = 建筑::学校;
    EXPECT_EQ(AcceptFusedGroups({{4, 4, 建筑::高楼大厦}}, kinds),
              (std::vector<FusedGroup>{{4, 4, 建筑::高楼大厦}}));
}

}  // namespace
}  // namespace town::testing
