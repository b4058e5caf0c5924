// Fusion of four equal buildings into a big one and the split when the
// shovel breaks the group: placement orders, the grid's edges, each cell of
// a group shovelled, a 2 x 3 block, ready-made big buildings, and a stored
// group loading again.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "map_fixture.h"

namespace town::testing {
namespace {

// Places buildings on 2 x 2 squares of a real map scene, by taps or from stored text, and checks
// what fusing and shovelling leave behind. A press creates a building in one frame and the
// building's start pass checks for fusion in the next, so how many frames run before an
// expectation matters. Results are compared in four places that have to agree: the cell's kind,
// the stored text, the objects under the anchors and the grid's list of big buildings. A group is
// named by its lowest corner, whose anchor carries the big building.
struct Cell {
    int x, y;
};

// The order is fixed, and tests index into it: square(5, 5) gives 5_5, 6_5, 5_6, 6_6, so index 0
// is the corner that carries the big building.
std::array<Cell, 4> square(int a, int b) {
    return {{{a, b}, {a + 1, b}, {a, b + 1}, {a + 1, b + 1}}};
}

struct StoredCell {
    Cell at;
    const char* kind;
};

// A loaded game scene; `stored` cells are in the store before it loads.
class FusionScene : public MapScene {
  public:
    // Cells have to be stored before buildScene(), because the anchor grid reads the store in the
    // start pass of the frame that follows. That frame runs here, so a test starts with the map
    // loaded, but objects created by the load have not had their own start pass yet.
    explicit FusionScene(const std::vector<StoredCell>& stored = {}) {
        for (const StoredCell& c : stored) storeCell("map_1", c.at.x, c.at.y, c.kind);
        buildScene();
        frames(1);
    }
    // The one-cell building objects standing in an anchor (effects left out).
    std::vector<std::string> buildings(int x, int y) {
        std::vector<std::string> out;
        for (const auto& name : standing(x, y)) {
            // rfind(..., 0) == 0 is a prefix test. The fixture names the fused object "big 高楼大厦"
            // and the one-cell object plain "高楼大厦", so a ready-made big building is kept here
            // while a fused one is dropped.
            if (name.rfind("vfx", 0) != 0 && name.rfind("big", 0) != 0) out.push_back(name);
        }
        return out;
    }
    // All four cells must carry the big kind in memory and in the store, with no small object left
    // under any of their anchors. The last check compares the list for the whole map, so it fails
    // if a second group stands anywhere; use it only in scenes with one group.
    void expectGroup(int a, int b, const std::string& big) {
        for (Cell c : square(a, b)) {
            EXPECT_EQ(toText(cell(c.x, c.y).jianzhu), big) << c.x << "_" << c.y;
            EXPECT_EQ(stored(c.x, c.y), big) << c.x << "_" << c.y;
            EXPECT_TRUE(buildings(c.x, c.y).empty()) << c.x << "_" << c.y;
        }
        EXPECT_EQ(bigBuildings(), std::vector<std::string>{anchor(a, b).name() + " " + big});
    }
};

TEST(FusionTest, FourHousesFuseWhateverTheOrderOnTheFrameAfterTheLastTap) {
    // next_permutation stops after the last sorted order, so starting from the ascending one is
    // what covers all 24 orders.
    std::array<int, 4> order{0, 1, 2, 3};
    do {
        FusionScene scene;
        const auto cells = square(5, 5);
        scene.useElement(元素::建筑元素);
        // Each tap() runs two frames, so these three houses have already done their fusion check,
        // each with the square still incomplete.
        for (int i : {order[0], order[1], order[2]}) scene.tap(cells[i].x, cells[i].y);
        // The fourth press uses during() rather than tap(), which would also run the next frame
        // and hide the moment between placing and fusing.
        scene.during([&] { scene.cell(cells[order[3]].x, cells[order[3]].y).mybutton->press(); });
        EXPECT_TRUE(scene.bigBuildings().empty()) << "the fourth house starts on the next frame";
        // Reading the sounds empties the list, so the later check hears only what the fusing frame
        // starts and not the placing of the houses.
        scene.sounds();
        scene.frames(1);
        SCOPED_TRACE("order " + std::to_string(order[0]) + std::to_string(order[1]) +
                     std::to_string(order[2]) + std::to_string(order[3]));
        scene.expectGroup(5, 5, "高楼大厦");
        EXPECT_EQ(scene.store->getInt("高楼大厦_isUnlock"), 1);
        // Fusing is silent and leaves the flush to the store.
        EXPECT_TRUE(scene.sounds().empty());
        EXPECT_TRUE(scene.store->hasUnflushedChanges());
        // This opens a second store on the same file. It still reads 住房 while the store in memory
        // already says 高楼大厦, which shows that the fusion has not been flushed.
        EXPECT_EQ(scene.storedOnDisk(5, 5), "住房");
        EXPECT_EQ(scene.grid().checkFusionBack.size(), 1u);
    } while (std::next_permutation(order.begin(), order.end()));
}

TEST(FusionTest, SquaresTouchingRowOrColumnZeroNeverFuseWhileTheFarEdgesDo) {
    struct Case {
        int a, b;
        bool fuses;
    };
    // A square is refused as soon as a or b is 0, even if the other coordinate is far inside. At
    // the other end 16 is the largest corner that fits, since 16 + 1 = 17 is the last index of the
    // 18 x 18 grid, and 1_1 is the lowest corner that fuses.
    const Case cases[] = {{0, 5, false},  {5, 0, false},  {0, 0, false},
                          {16, 0, false}, {0, 16, false}, {16, 16, true},
                          {16, 5, true},  {5, 16, true},  {1, 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.a) + "_" + std::to_string(c.b));
        FusionScene scene;
        for (Cell cell : square(c.a, c.b)) scene.place(cell.x, cell.y, 元素::建筑元素);
        scene.frames(1);
        if (c.fuses) {
            scene.expectGroup(c.a, c.b, "高楼大厦");
            continue;
        }
        EXPECT_TRUE(scene.bigBuildings().empty());
        for (Cell cell : square(c.a, c.b)) {
            EXPECT_EQ(scene.cell(cell.x, cell.y).jianzhu, 建筑::住房);
            EXPECT_EQ(scene.buildings(cell.x, cell.y), std::vector<std::string>{"住房"});
        }
    }
}

TEST(FusionTest, ShovelOnEachCellOfAGroupSplitsTheOthersBackIntoTheirKind) {
    for (int broken = 0; broken < 4; ++broken) {
        SCOPED_TRACE("shovel on cell " + std::to_string(broken));
        FusionScene scene;
        const auto cells = square(5, 5);
        for (Cell c : cells) scene.place(c.x, c.y, 元素::建筑元素);
        scene.frames(1);
        // Without a group the shovel would simply remove one of four houses, and the checks below
        // would mostly pass with no split having happened, so the test stops here.
        ASSERT_EQ(scene.bigBuildings().size(), 1u);
        scene.sounds();

        scene.place(cells[broken].x, cells[broken].y, 元素::铲子元素);
        scene.frames(1);  // the split houses start: they must not fuse again
        for (int i = 0; i < 4; ++i) {
            const Cell c = cells[i];
            if (i == broken) {
                EXPECT_EQ(scene.cell(c.x, c.y).jianzhu, 建筑::空地);
                EXPECT_EQ(scene.stored(c.x, c.y), "");
                EXPECT_TRUE(scene.standing(c.x, c.y).empty());
                continue;
            }
            EXPECT_EQ(scene.cell(c.x, c.y).jianzhu, 建筑::住房) << i;
            EXPECT_EQ(scene.stored(c.x, c.y), "住房") << i;
            EXPECT_EQ(scene.buildings(c.x, c.y), std::vector<std::string>{"住房"}) << i;
            // The split has to give each cell a house of its own under its own anchor, although
            // the big building stood under the anchor of 5_5 alone.
            EXPECT_EQ(scene.cell(c.x, c.y).setUnit->parent(), &scene.anchor(c.x, c.y)) << i;
        }
        EXPECT_TRUE(scene.bigBuildings().empty());
        EXPECT_TRUE(scene.grid().checkFusionBack.empty());
        EXPECT_TRUE(scene.sounds().empty());
    }
}

TEST(FusionTest, TheCompanionObjectGoesWithTheBigBuilding) {
    FusionScene scene;
    for (Cell c : square(5, 5)) scene.place(c.x, c.y, 元素::建筑元素);
    scene.frames(1);
    auto* big = scene.anchor(5, 5).getComponentInChildren<FusionBack>();
    ASSERT_NE(big, nullptr);
    engine::Object& clone = engine::Object::createRoot(scene.context, "clone");
    big->showClone = clone.handle();
    engine::Handle<engine::Object> companion = clone.handle();
    // The shovel hits 6_5, not the corner 5_5 that holds the component, so the cell must find its
    // group's big building first.
    scene.place(6, 5, 元素::铲子元素);
    EXPECT_FALSE(companion);
}

TEST(FusionTest, ShovelFarAwayLeavesEveryGroupWhole) {
    FusionScene scene;
    for (Cell c : square(5, 5)) scene.place(c.x, c.y, 元素::建筑元素);
    for (Cell c : square(10, 2)) scene.place(c.x, c.y, 元素::建筑元素);
    scene.frames(1);
    scene.place(15, 15, 元素::铲子元素);
    scene.frames(1);
    // bigBuildings() walks x before y, which puts 5_5 ahead of 10_2 whatever order the groups were
    // built in.
    EXPECT_EQ(scene.bigBuildings(), (std::vector<std::string>{"5_5 高楼大厦", "10_2 高楼大厦"}));
    EXPECT_EQ(scene.grid().checkFusionBack.size(), 2u);
}

TEST(FusionTest, ABlockOfTwoByThreeFusesExactlyOneSquare) {
    struct Case {
        std::vector<Cell> order;
        int fusedB;  // the fused square's lowest corner is (5, fusedB)
    };
    // The first four cells of each order complete a square, which fuses before the last two are
    // placed. In the second case those are 5_7, 6_7, 5_6 and 6_6, with lowest corner 5_6. The
    // remaining pair then borders big cells, not houses, and must stay single.
    const Case cases[] = {
        {{{5, 5}, {6, 5}, {5, 6}, {6, 6}, {5, 7}, {6, 7}}, 5},
        {{{5, 7}, {6, 7}, {5, 6}, {6, 6}, {5, 5}, {6, 5}}, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("fuses at 5_" + std::to_string(c.fusedB));
        FusionScene scene;
        for (Cell cell : c.order) scene.place(cell.x, cell.y, 元素::建筑元素);
        scene.frames(1);
        scene.expectGroup(5, c.fusedB, "高楼大厦");
        // The row left over is the one outside the fused square: rows 5 and 6 fused leave 7, rows
        // 6 and 7 leave 5.
        const int single = c.fusedB == 5 ? 7 : 5;
        for (int x : {5, 6}) {
            EXPECT_EQ(scene.cell(x, single).jianzhu, 建筑::住房);
            EXPECT_EQ(scene.buildings(x, single), std::vector<std::string>{"住房"});
        }
    }
}

TEST(FusionTest, ReadyMadeBigBuildingsInASquareStayWhatTheyAre) {
    FusionScene scene;
    // Buying mode places the one-cell 高楼大厦 directly. The three select flags are set as a group
    // because just one mode may be active; place() further down switches back to element mode for
    // the shovel.
    scene.game.selectBuy = true;
    scene.game.selectjianzhu = scene.game.selectanimal = false;
    scene.game.selectBuyUnit = "高楼大厦";
    for (Cell c : square(5, 5)) scene.tap(c.x, c.y);
    scene.frames(1);
    EXPECT_TRUE(scene.bigBuildings().empty());

    scene.place(6, 6, 元素::铲子元素);
    scene.frames(1);
    // The neighbours keep their kind because no fused group joins them, so shovelling one must not
    // turn the others into 住房.
    for (Cell c : {Cell{5, 5}, Cell{6, 5}, Cell{5, 6}}) {
        EXPECT_EQ(scene.cell(c.x, c.y).jianzhu, 建筑::高楼大厦);
        EXPECT_EQ(scene.stored(c.x, c.y), "高楼大厦");
        EXPECT_EQ(scene.buildings(c.x, c.y), std::vector<std::string>{"高楼大厦"});
    }
}

TEST(FusionTest, AStoredGroupLoadsAsExactlyOneBigBuildingAndSplitsOnce) {
    // Fusion stores a group as four cells of the big kind.
    std::vector<StoredCell> group;
    for (Cell c : square(5, 5)) group.push_back({c, "高楼大厦"});
    FusionScene scene(group);
    scene.frames(1);  // the loaded objects start and run their fusion checks
    FusionScene* view = &scene;
    EXPECT_EQ(view->bigBuildings(), std::vector<std::string>{"5_5 高楼大厦"});
    EXPECT_EQ(scene.grid().checkFusionBack.size(), 1u);
    for (Cell c : square(5, 5)) {
        EXPECT_EQ(scene.cell(c.x, c.y).jianzhu, 建筑::高楼大厦);
        EXPECT_TRUE(view->buildings(c.x, c.y).empty()) << c.x << "_" << c.y;
    }

    scene.place(6, 6, 元素::铲子元素);
    scene.frames(1);
    EXPECT_TRUE(view->bigBuildings().empty());
    EXPECT_TRUE(scene.grid().checkFusionBack.empty());
    // The store held only the big kind, so 住房 cannot come from the saved text; in this fixture the
    // big building's template names it in its fusionBack field.
    for (Cell c : {Cell{5, 5}, Cell{6, 5}, Cell{5, 6}}) {
        EXPECT_EQ(scene.cell(c.x, c.y).jianzhu, 建筑::住房);
        EXPECT_EQ(view->buildings(c.x, c.y), std::vector<std::string>{"住房"});
        EXPECT_EQ(scene.stored(c.x, c.y), "住房");
    }
}

}  // namespace
}  // namespace town::testing
