// Undo and redo of the open map's edits: every kind of tap, taken back and
// put back again, against a picture of the stored entries and of what the
// map shows; the ends of the history, its limit, a new edit after an undo,
// leaving the map, and what reaches the disk.

#include "game/undo/edit_history.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/map/fusion_back.h"
#include "tests/game/undo/undo_map.h"

namespace town::testing {
namespace {

// Drives the open map through UndoMap and compares pictures of it, holding both the stored entries
// and what the map shows, before an edit, after it and after each undo or redo. A table of edits
// feeds one round-trip test: a row lays out a fresh map, makes one tap and checks that the tap did
// something, then the test undoes, redoes and undoes again. The other tests cover what a single
// edit can't show, such as the order of several steps, the limit, and what survives leaving the
// map. Where a layout comes first, the history is cleared after it, so that undo stops at the
// layout.
struct EditCase {
    const char* what;
    // Lays out the map before the edit (not recorded).
    std::function<void(UndoMap&)> before;
    // The child's tap.
    std::function<void(UndoMap&)> edit;
    // What the edit must have done, so that the round trip tests something.
    std::function<void(UndoMap&)> check;
};

const EditCase kEdits[] = {
    {"a build on an empty cell", [](UndoMap&) {},
     [](UndoMap& m) { m.tapWith(元素::建筑元素, 5, 5); },
     [](UndoMap& m) { EXPECT_EQ(m.stored("map_1_5_5"), "住房"); }},
    {"a recipe on a building", [](UndoMap& m) { m.place(5, 5, 建筑::住房); },
     [](UndoMap& m) { m.tapWith(元素::建筑元素, 5, 5); },
     [](UndoMap& m) { EXPECT_EQ(m.stored("map_1_5_5"), "学校"); }},
    {"the shovel on a building", [](UndoMap& m) { m.place(5, 5, 建筑::花园); },
     [](UndoMap& m) { m.tapWith(元素::铲子元素, 5, 5); },
     [](UndoMap& m) { EXPECT_EQ(m.stored("map_1_5_5"), ""); }},
    {"a road piece that reshapes its neighbours",
     [](UndoMap& m) {
         // Three of the four neighbours of 5,5 are laid, so the tap alters the shapes of cells it
         // did not touch. An undo that put back just the tapped cell would leave 5,4 joined to a
         // piece that is gone.
         m.place(5, 4, 建筑::小马路);
         m.place(5, 6, 建筑::小马路);
         m.place(4, 5, 建筑::小马路);
     },
     [](UndoMap& m) { m.tapWith(元素::道路元素, 5, 5); },
     [](UndoMap& m) {
         EXPECT_EQ(m.stored("map_1_5_5"), "小马路");
         EXPECT_EQ(m.shape(5, 4), "右单向路") << "the neighbour joined the new piece";
     }},
    {"a road piece shovelled away",
     [](UndoMap& m) {
         // The middle piece of a straight run goes, so a single undo has to bring back its own
         // building and shape and also the shape of the piece at 5,6.
         m.placeAll({{5, 4}, {5, 5}, {5, 6}}, 建筑::小马路);
     },
     [](UndoMap& m) { m.tapWith(元素::铲子元素, 5, 5); },
     [](UndoMap& m) {
         // A dash stands for a cell that shows no road shape.
         EXPECT_EQ(m.shape(5, 5), "-");
         EXPECT_EQ(m.shape(5, 6), "上下路") << "the neighbour lost its join";
     }},
    {"a water piece beside water", [](UndoMap& m) { m.place(8, 8, 建筑::水); },
     [](UndoMap& m) { m.tapWith(元素::水元素, 8, 9); },
     [](UndoMap& m) { EXPECT_EQ(m.stored("map_1_8_9"), "水"); }},
    {"a station at a road's end",
     [](UndoMap& m) {
         // The tapped piece at 5,5 becomes a station yet keeps a road shape entry, so the undo has
         // two kinds of entry to restore for one cell.
         m.placeAll({{5, 5}, {5, 6}}, 建筑::小马路);
     },
     [](UndoMap& m) { m.tapWith(元素::建筑元素, 5, 5); },
     [](UndoMap& m) {
         EXPECT_EQ(m.stored("map_1_5_5"), "车站");
         EXPECT_NE(m.stored("map_1_RoadPos_5_5"), "");
     }},
    {"a road lined with trees",
     [](UndoMap& m) {
         m.placeAll({{5, 5}, {5, 6}}, 建筑::小马路);
     },
     [](UndoMap& m) { m.tapWith(元素::植物元素, 5, 6); },
     [](UndoMap& m) { EXPECT_EQ(m.stored("map_1_5_6"), "行道树"); }},
    {"a fourth house that fuses",
     [](UndoMap& m) {
         // Three houses of the square from 4,4 to 5,5; the tap on 5,5 completes it. The group is
         // stored under its lowest corner, 4_4, and that cell's own entry changes from the house
         // to the big building, so one tap rewrites cells away from the finger.
         m.placeAll({{4, 4}, {5, 4}, {4, 5}}, 建筑::住房);
     },
     [](UndoMap& m) { m.tapWith(元素::建筑元素, 5, 5); },
     [](UndoMap& m) {
         EXPECT_EQ(m.stored("map_1_FusedGroups"), "4_4:高楼大厦");
         EXPECT_EQ(m.stored("map_1_4_4"), "高楼大厦");
     }},
    {"the shovel splitting a big building",
     [](UndoMap& m) {
         // The four houses fuse while they are laid out, so the map starts with one big building
         // and the tap on 5,5 breaks it up.
         m.placeAll({{4, 4}, {5, 4}, {4, 5}, {5, 5}}, 建筑::住房);
     },
     [](UndoMap& m) { m.tapWith(元素::铲子元素, 5, 5); },
     [](UndoMap& m) {
         EXPECT_EQ(m.stored("map_1_FusedGroups"), "");
         EXPECT_EQ(m.stored("map_1_4_4"), "住房") << "the other three return";
     }},
    {"a recipe on the corner cell of a big building",
     [](UndoMap& m) {
         // Four of these fuse into the group 湖海. The recipe then changes the corner's own entry
         // while the group's entry keeps its name, so a cell and its group can disagree and undo
         // must restore the one without dropping the other.
         m.placeAll({{4, 4}, {5, 4}, {4, 5}, {5, 5}}, 建筑::水族馆);
     },
     [](UndoMap& m) { m.tapWith(元素::建筑元素, 4, 4); },
     [](UndoMap& m) {
         EXPECT_EQ(m.stored("map_1_4_4"), "水上乐园");
         EXPECT_EQ(m.stored("map_1_FusedGroups"), "4_4:湖海") << "the big building stays";
     }},
    {"a ready-made building", [](UndoMap&) {}, [](UndoMap& m) { m.tapReadyMade("咖啡厅", 7, 7); },
     [](UndoMap& m) { EXPECT_EQ(m.stored("map_1_7_7"), "咖啡厅"); }},
    {"an animal placed", [](UndoMap&) {}, [](UndoMap& m) { m.tapAnimal("兔子", 3, 3); },
     [](UndoMap& m) { EXPECT_EQ(m.picture().animals.size(), 1u); }},
};

TEST(EditHistory, EveryEditIsTakenBackAndPutBackExactly) {
    for (const EditCase& c : kEdits) {
        SCOPED_TRACE(c.what);
        UndoMap map;
        c.before(map);
        // Forgets the layout steps; otherwise canUndo() could still be true after the single undo
        // below.
        map.history().clear();
        const MapPicture before = map.picture();

        c.edit(map);
        c.check(map);
        const MapPicture after = map.picture();
        // Without a visible change the comparisons after undo and redo would pass even if neither
        // did anything.
        ASSERT_NE(after, before);
        EXPECT_TRUE(map.history().canUndo());
        EXPECT_FALSE(map.history().canRedo());

        ASSERT_TRUE(map.undo());
        EXPECT_EQ(map.picture(), before);
        EXPECT_FALSE(map.history().canUndo());
        EXPECT_TRUE(map.history().canRedo());

        ASSERT_TRUE(map.redo());
        EXPECT_EQ(map.picture(), after);

        // Undoing again after the redo shows that redo leaves a step that can be taken back in
        // full, not just a map that looks right.
        ASSERT_TRUE(map.undo());
        EXPECT_EQ(map.picture(), before) << "the second time as the first";
        EXPECT_EQ(map.errors(), std::vector<std::string>{});
    }
}

TEST(EditHistory, AnUndoneFusionFusesNoMoreAndItsNeighboursReshapeBack) {
    UndoMap map;
    map.placeAll({{4, 4}, {5, 4}, {4, 5}}, 建筑::住房);
    map.place(5, 3, 建筑::小马路);
    map.history().clear();
    const std::string roadShape = map.shape(5, 3);

    // Two steps are recorded, the fusing house and then a road piece at 5,2 that reshapes the one
    // at 5,3. Undo takes them in reverse, so the road shape is checked while the big building
    // still stands.
    map.tapWith(元素::建筑元素, 5, 5);
    map.tapWith(元素::道路元素, 5, 2);
    ASSERT_EQ(map.stored("map_1_FusedGroups"), "4_4:高楼大厦");
    ASSERT_NE(map.shape(5, 3), roadShape);

    ASSERT_TRUE(map.undo());  // the road piece
    EXPECT_EQ(map.shape(5, 3), roadShape);
    ASSERT_TRUE(map.undo());  // the fourth house, with its fusion
    // Frames run before the checks, so that a fusion still at work after the undo would show up in
    // them.
    map.frames(3);
    EXPECT_EQ(map.stored("map_1_FusedGroups"), "");
    EXPECT_EQ(map.stored("map_1_5_5"), "");
    for (auto [x, y] : {std::pair{4, 4}, {5, 4}, {4, 5}}) {
        EXPECT_EQ(map.stored("map_1_" + std::to_string(x) + "_" + std::to_string(y)), "住房");
        EXPECT_EQ(map.cell(x, y).jianzhu, 建筑::住房);
    }
    // The live grid is asked as well as the store, since a group could be gone from one and linger
    // in the other.
    EXPECT_EQ(map.grid().standingGroups(), std::vector<FusedGroup>{});
}

TEST(EditHistory, ASplitOnAMapWithoutAGroupsEntryComesBackWithTheGroupsLoadingChose) {
    UndoMap map;
    // Stored by a build before the groups entry existed: loading chooses the group.
    for (auto [x, y] : {std::pair{4, 4}, {5, 4}, {4, 5}, {5, 5}}) {
        // Written straight to the store, past the grid, so no groups entry comes with the cells.
        map.store->setString("map_1_" + std::to_string(x) + "_" + std::to_string(y), "高楼大厦");
    }
    map.leaveAndReopen();
    // Loading forms the group in memory but leaves the entry unwritten, so undo can't simply copy
    // back an old value.
    ASSERT_FALSE(map.store->hasKey("map_1_FusedGroups"));
    ASSERT_EQ(map.grid().standingGroups().size(), 1u);
    MapPicture before = map.picture();

    map.tapWith(元素::铲子元素, 5, 5);
    ASSERT_EQ(map.stored("map_1_FusedGroups"), "") << "the split wrote the entry";
    ASSERT_TRUE(map.undo());
    EXPECT_EQ(map.stored("map_1_FusedGroups"), "4_4:高楼大厦");
    // The expected picture differs from the earlier one in this entry alone: it was absent before
    // the split and is written out by the undo.
    before.entries["map_1_FusedGroups"] = "4_4:高楼大厦";
    EXPECT_EQ(map.picture(), before);
    map.leaveAndReopen();
    EXPECT_EQ(map.picture(), before);
}

TEST(EditHistory, UndoingPastTheStartChangesNothing) {
    UndoMap map;
    map.place(5, 5, 建筑::住房);
    map.history().clear();
    const MapPicture start = map.picture();
    EXPECT_FALSE(map.history().canUndo());
    EXPECT_FALSE(map.undo());
    // A failed undo must not leave something to redo either.
    EXPECT_FALSE(map.redo());
    EXPECT_EQ(map.picture(), start);

    map.tapWith(元素::建筑元素, 6, 6);
    ASSERT_TRUE(map.undo());
    // The one recorded step is used up, so the history ends at the cleared layout and the house at
    // 5,5 stays.
    EXPECT_FALSE(map.undo());
    EXPECT_EQ(map.picture(), start);
}

TEST(EditHistory, ATapThatChangesNothingIsNoStep) {
    UndoMap map;
    // With nothing selected the tap edits nothing; of the three taps, just the first road piece
    // counts as a step.
    map.tapWith(元素::未选择, 5, 5);
    map.tapWith(元素::道路元素, 5, 5);
    map.tapWith(元素::道路元素, 5, 5);  // a road piece on a road: no recipe, only a shake
    EXPECT_EQ(map.history().undoSteps(), 1u);
}

TEST(EditHistory, FiftyStepsAreKeptAndTheOldestGoesFirst) {
    UndoMap map;
    // Houses two cells apart never fuse.
    std::vector<std::pair<int, int>> cells;
    // Steps of two give nine cells per column, so 51 cells fill the columns x = 0 to 8 (45 cells)
    // and six more at x = 10. That is one build more than the history holds.
    for (int x = 0; x < 18 && cells.size() < 51; x += 2) {
        for (int y = 0; y < 18 && cells.size() < 51; y += 2) cells.emplace_back(x, y);
    }
    for (auto [x, y] : cells) map.tapWith(元素::建筑元素, x, y);
    EXPECT_EQ(map.history().undoSteps(), EditHistory::kMostSteps);

    for (std::size_t i = 0; i < EditHistory::kMostSteps; ++i) ASSERT_TRUE(map.undo()) << i;
    EXPECT_FALSE(map.undo());
    EXPECT_EQ(map.stored("map_1_0_0"), "住房") << "the first build is beyond the history";
    // Starts at 1 because cells[0] is 0,0, whose step was dropped when the last build was
    // recorded.
    for (std::size_t i = 1; i < cells.size(); ++i) {
        const auto [x, y] = cells[i];
        EXPECT_EQ(map.stored("map_1_" + std::to_string(x) + "_" + std::to_string(y)), "");
    }
    EXPECT_EQ(map.history().redoSteps(), EditHistory::kMostSteps);
}

TEST(EditHistory, ANewEditForgetsWhatWasUndone) {
    UndoMap map;
    map.tapWith(元素::建筑元素, 2, 2);
    // This build is undone and then displaced by the water at 6,6. The two undos at the end must
    // therefore take back 6,6 and 2,2, with no trace of 4,4 between them.
    map.tapWith(元素::建筑元素, 4, 4);
    ASSERT_TRUE(map.undo());
    ASSERT_TRUE(map.history().canRedo());
    map.tapWith(元素::水元素, 6, 6);
    EXPECT_FALSE(map.history().canRedo());
    EXPECT_FALSE(map.redo());
    EXPECT_EQ(map.stored("map_1_4_4"), "");
    ASSERT_TRUE(map.undo());
    ASSERT_TRUE(map.undo());
    EXPECT_EQ(map.stored("map_1_2_2"), "");
    EXPECT_EQ(map.stored("map_1_6_6"), "");
}

TEST(EditHistory, LeavingTheMapForgetsItsHistory) {
    UndoMap map;
    map.tapWith(元素::建筑元素, 5, 5);
    // The second tap turns the house into a school and the undo turns it back, which leaves one
    // step to undo and one to redo. Leaving the map thus has something to forget in both
    // directions, while the house itself stays.
    map.tapWith(元素::建筑元素, 5, 5);
    ASSERT_TRUE(map.undo());
    map.leaveAndReopen();
    EXPECT_FALSE(map.history().canUndo());
    EXPECT_FALSE(map.history().canRedo());
    EXPECT_FALSE(map.undo());
    EXPECT_FALSE(map.redo());
    EXPECT_EQ(map.stored("map_1_5_5"), "住房");
}

TEST(EditHistory, WhatIsUndoneIsOnDiskAndReopensTheSame) {
    UndoMap map;
    map.placeAll({{4, 4}, {5, 4}, {4, 5}, {5, 5}}, 建筑::住房);
    map.place(7, 7, 建筑::小马路);
    map.history().clear();
    const MapPicture before = map.picture();
    // Splits the group at the very corner its entry is stored under.
    map.tapWith(元素::铲子元素, 4, 4);
    map.tapWith(元素::道路元素, 7, 8);
    ASSERT_TRUE(map.undo());
    ASSERT_TRUE(map.undo());

    // Reads what was written to disk, since values held in memory would hide a missing flush.
    EXPECT_EQ(map.storedOnDisk("map_1_FusedGroups"), "4_4:高楼大厦");
    EXPECT_EQ(map.storedOnDisk("map_1_4_4"), "高楼大厦");
    EXPECT_EQ(map.storedOnDisk("map_1_7_8"), "");
    map.leaveAndReopen();
    EXPECT_EQ(map.picture(), before) << "the restored map is the map as loading makes it";
}

}  // namespace
}  // namespace town::testing
