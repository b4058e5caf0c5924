// The map list's undo card: deleting a map shows it for ten seconds, and a
// tap on it brings the map back whole — its slot among the others, its
// cells, road shapes and big buildings, and its thumbnail file, even when
// the file was overwritten meanwhile. After the ten seconds, or once the
// list is left, the map stays deleted.

#include "game/undo/map_deletion.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "engine/render/image_codec.h"
#include "game/base/prefs.h"
#include "game/scenes/select_button.h"
#include "tests/game/scenes/scene_world.h"
#include "tests/support/file_bytes.h"

namespace town::testing {
namespace {

// Builds a list of three maps in a real scene world, deletes some through their own buttons and
// brings them back through the undo card. Checks read the stored entries, the thumbnail file and
// the card's visibility, so they cover the restored data as well as the screen. The constructor
// stores the maps before it opens the list, and each deletion or restore needs a frame afterwards
// for the list to be built again. The middle map, map_2, carries one of each kind of entry a
// restore has to bring back.
class MapDeletionTest : public ::testing::Test {
  protected:
    SceneWorld world;
    GameManager& game = GameManager::Main();
    std::string thumbnailBytes;

    MapDeletionTest() {
        world.makeAudioManager();
        saveMaps({"map_1", "map_2", "map_3"});
        set("map_2_4_5", "住房");
        set("map_2_RoadPos_7_7", "右单向路");
        set("map_2_7_7", "车站");
        set("map_2_8_8", "高楼大厦");
        set("map_2_FusedGroups", "8_8:高楼大厦");
        set("map_3_1_1", "学校");
        engine::Bitmap picture;
        picture.width = picture.height = 2;
        // Four pixels of four bytes each, 2 x 2 x 4 = 16 values, which is what the encoder needs
        // for this size.
        picture.pixels = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 9, 9, 9, 255};
        const auto png = engine::encodePng(picture);
        // Kept so that the restored file can be compared byte for byte.
        thumbnailBytes.assign(png.begin(), png.end());
        writeFile(world.data.root() / "map_2.png", thumbnailBytes);
        world.open("SelectMap");
    }

    void saveMaps(const std::vector<std::string>& names) {
        // Sets the count that slots() later reads back. Slots are numbered from 1, so names[0]
        // goes to Map_Number_1.
        game.mapnumber(static_cast<int>(names.size()));
        for (std::size_t i = 0; i < names.size(); ++i) set(slotKey(i + 1), names[i]);
    }
    static std::string slotKey(std::size_t i) { return "Map_Number_" + std::to_string(i); }
    void set(const std::string& key, const std::string& value) {
        prefs::setString(world.context, key, value);
    }
    std::string get(const std::string& key) { return prefs::getString(world.context, key); }
    std::vector<std::string> slots() {
        std::vector<std::string> out;
        // Stops at the stored count, so a slot key left over beyond it is not reported.
        for (int i = 1; i <= game.mapnumber(); ++i) out.push_back(get(slotKey(i)));
        return out;
    }
    static void writeFile(const std::filesystem::path& file, const std::string& bytes) {
        // The stream is a temporary, so the file is closed and its bytes written by the end of
        // this statement. An existing file is replaced.
        std::ofstream(file, std::ios::binary) << bytes;
    }
    // Looked up anew on each call, because the list and its card are rebuilt when the scene loads
    // again.
    engine::Object* card() { return world.context.scenes().find("Canvas/undo_delete/card"); }
    bool cardShown() { return card() && card()->activeInHierarchy(); }
    void deleteSlot(int number) {
        // The object's number is one above the slot's: deleting slot 2 taps map_3 in the scene and
        // removes the stored map_2.
        world.tap("Canvas/SelectMap/map_" + std::to_string(number + 1) + "/map/delete");
        world.frames(1);  // the list built again
    }
    MapDeletionUndo& deleted() { return MapDeletionUndo::of(world.context); }
};

TEST_F(MapDeletionTest, TheCardBringsTheMapBackWholeIntoItsSlot) {
    EXPECT_FALSE(cardShown()) << "nothing deleted yet";
    deleteSlot(2);
    ASSERT_EQ(slots(), (std::vector<std::string>{"map_1", "map_3"}));
    ASSERT_EQ(get("map_2_4_5"), "");
    EXPECT_TRUE(cardShown());
    // A new map could take the name and write its own thumbnail.
    writeFile(world.data.root() / "map_2.png", "another picture");

    world.tap("Canvas/undo_delete/card");
    EXPECT_EQ(world.loads.back(), "SelectMap") << "the list is built again";
    world.frames(1);
    EXPECT_EQ(slots(), (std::vector<std::string>{"map_1", "map_2", "map_3"}));
    EXPECT_EQ(get("map_2_4_5"), "住房");
    EXPECT_EQ(get("map_2_7_7"), "车站");
    EXPECT_EQ(get("map_2_RoadPos_7_7"), "右单向路");
    EXPECT_EQ(get("map_2_8_8"), "高楼大厦");
    EXPECT_EQ(get("map_2_FusedGroups"), "8_8:高楼大厦");
    // The map that moved up a slot and down again keeps its own cells.
    EXPECT_EQ(get("map_3_1_1"), "学校");
    EXPECT_EQ(engine::testing::fileBytes(world.data.root() / "map_2.png"), thumbnailBytes);
    EXPECT_FALSE(cardShown()) << "one undo per deletion";
    // The restore used up the deletion, so a direct call has nothing left to bring back.
    EXPECT_FALSE(deleted().restore());

    // Waits for pending writes to finish before a second store reads the same file; that store
    // shares no memory with the first, so it sees just what was saved.
    world.store->waitForFlushes();
    engine::PreferenceStore disk(world.data.root() / "prefs.dat", world.context.log());
    disk.load();
    EXPECT_EQ(disk.getInt("mapnumber"), 3) << "flushed";
    EXPECT_EQ(disk.getString("Map_Number_2"), "map_2");
    EXPECT_EQ(disk.getString("map_2_4_5"), "住房");
}

TEST_F(MapDeletionTest, TheFirstAndTheLastSlotComeBackInPlace) {
    // Both ends run on one world. Restoring slot 1 has to move the other two maps back down the
    // list, while slot 3 has nothing after it to move. The first round must leave the list whole
    // for the second.
    for (int number : {1, 3}) {
        SCOPED_TRACE(number);
        const std::vector<std::string> before = slots();
        deleteSlot(number);
        world.tap("Canvas/undo_delete/card");
        world.frames(1);
        EXPECT_EQ(slots(), before);
    }
}

TEST_F(MapDeletionTest, TenSecondsLaterTheMapStaysDeleted) {
    deleteSlot(2);
    // Half a second short of the limit, and the next wait ends half a second past it, so the
    // frames in between don't decide the result.
    world.wait(MapDeletionUndo::kSeconds - 0.5);
    EXPECT_TRUE(cardShown());
    world.wait(1);
    EXPECT_FALSE(cardShown());
    EXPECT_FALSE(deleted().restore());
    EXPECT_EQ(slots(), (std::vector<std::string>{"map_1", "map_3"}));
    EXPECT_EQ(get("map_2_4_5"), "");
}

TEST_F(MapDeletionTest, ALaterDeletionTakesTheCardAndLeavingTheListEndsIt) {
    deleteSlot(2);
    // The list goes from map_1, map_3 to map_3 alone. The card now stands for map_1, and map_2 can
    // no longer be brought back.
    deleteSlot(1);
    world.tap("Canvas/undo_delete/card");
    world.frames(1);
    EXPECT_EQ(slots(), (std::vector<std::string>{"map_1", "map_3"}))
        << "only the latest comes back";
    EXPECT_EQ(get("map_2_4_5"), "");

    // Slot 2 now holds map_3. Its deletion is still fresh when the scene changes, so it is leaving
    // the list, not the time limit, that ends the undo.
    deleteSlot(2);
    world.context.scenes().loadScene("Start");
    world.frames(1);
    EXPECT_FALSE(deleted().canRestore());
    EXPECT_FALSE(deleted().restore());
    EXPECT_EQ(slots(), std::vector<std::string>{"map_1"});
}

TEST_F(MapDeletionTest, AMapOfAnOlderBuildGetsTheGroupsLoadingChoseForIt) {
    // Stored before the groups entry existed; its deletion writes an empty
    // one, which would lose the big building on the next load.
    world.assets.write("Prefab/Game/4x4/高楼大厦.json", R"({"name": "big"})");
    for (const char* cell : {"4_4", "5_4", "4_5", "5_5"})
        set(std::string("map_1_") + cell, "高楼大厦");
    // Asks for the key itself, since get() gives an empty string for a missing entry and an empty
    // one alike.
    ASSERT_FALSE(world.store->hasKey("map_1_FusedGroups"));
    deleteSlot(1);
    ASSERT_EQ(get("map_1_FusedGroups"), "");
    world.tap("Canvas/undo_delete/card");
    // The restore writes the group out under its lowest corner, although the entry was absent
    // before the deletion.
    EXPECT_EQ(get("map_1_FusedGroups"), "4_4:高楼大厦");
    EXPECT_EQ(get("map_1_5_5"), "高楼大厦");
}

}  // namespace
}  // namespace town::testing
