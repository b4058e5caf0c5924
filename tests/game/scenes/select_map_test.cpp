// The map list: its layout for 0, 5 and 6 maps, new-map naming, deleting a
// slot, thumbnails scaled to cover their frames, opening a map and the back
// button's interstitial rhythm across visits.

#include "game/scenes/select_map.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine/ui/raw_image.h"
#include "game/base/prefs.h"
#include "game/scenes/select_button.h"
#include "scene_world.h"

namespace town::testing {
namespace {

// Plays the map list in a simulated world: a test stores a map count and slot names, opens the
// SelectMap scene, taps its buttons and reads back the game state, the preferences, the scene
// loads and the sounds. The names go in before the scene opens, because the list is laid out from
// what is stored then. A tap that asks for another scene only queues it, so tests run a frame
// before they open or inspect the next one. Where a change must have reached the disk, a second
// preference store reads the file, since the world's own store would also answer from memory.
class SelectMapTest : public ::testing::Test {
  protected:
    SceneWorld world;
    GameManager& game = GameManager::Main();

    SelectMapTest() { world.makeAudioManager(); }

    // Slots are numbered from 1 and a slot's number is independent of the number in its name:
    // {"map_1", "map_3"} stores the count 2, Map_Number_1 = "map_1" and Map_Number_2 = "map_3".
    // Slots beyond the given names keep whatever they held.
    void saveMaps(const std::vector<std::string>& names) {
        game.mapnumber(static_cast<int>(names.size()));
        for (std::size_t i = 0; i < names.size(); ++i)
            prefs::setString(world.context, "Map_Number_" + std::to_string(i + 1), names[i]);
    }
    // Reads the stored text whatever the count says, so a test can also look at a slot past the
    // last map.
    std::string slot(int i) {
        return prefs::getString(world.context, "Map_Number_" + std::to_string(i));
    }
    engine::Object* find(const std::string& path) {
        return world.context.scenes().find("Canvas/SelectMap/" + path);
    }
    // False both for a path that does not exist and for an object hidden by itself or by a parent.
    bool shown(const std::string& path) {
        engine::Object* o = find(path);
        return o && o->activeInHierarchy();
    }
    // What each frame shows: "new", "<map name>" or "empty".
    std::vector<std::string> frames() {
        // Not a passive look: each frame that holds a map has its open button pressed, which
        // changes game.mapname and asks for the game scene. Run a frame afterwards before opening
        // another scene.
        std::vector<std::string> out;
        for (int i = 1; i <= 6; ++i) {
            const std::string frame = "map_" + std::to_string(i);
            // The new-map button is recognised by being there at all. This test comes first
            // because only a frame without it is then judged by its delete button.
            if (find(frame + "/newmap")) {
                out.push_back("new");
            } else if (!shown(frame + "/map/delete")) {
                out.push_back("empty");
            } else {
                out.push_back(openedBy(frame));
            }
        }
        return out;
    }
    // The map the frame's open button opens (by pressing it and looking;
    // the game scene it asks for loads with the next frame).
    std::string openedBy(const std::string& frame) {
        // The button is used unchecked, so the frame must hold a map; frames() makes sure of that
        // by looking for a visible delete button first.
        auto* button = find(frame + "/map/frame/open")->getComponent<engine::Button>();
        // Cleared so that a press that opens nothing returns "" and not the name left by the frame
        // before.
        game.mapname.clear();
        button->press();
        return game.mapname;
    }
};

// Below six maps the button pushes every map one frame on, so slot 1 is in frame map_2; with six
// maps there is no button and slot 1 is in frame map_1. The tests below that tap a frame by name
// depend on this shift.
TEST_F(SelectMapTest, TheNewMapButtonTakesTheFirstFrameWhileFewerThanSixExist) {
    const struct {
        std::vector<std::string> maps;
        std::vector<std::string> frames;
    } cases[] = {
        {{}, {"new", "empty", "empty", "empty", "empty", "empty"}},
        {{"map_1", "map_2", "map_3", "map_4", "map_5"},
         {"new", "map_1", "map_2", "map_3", "map_4", "map_5"}},
        {{"map_1", "map_2", "map_3", "map_4", "map_5", "map_6"},
         {"map_1", "map_2", "map_3", "map_4", "map_5", "map_6"}},
    };
    for (const auto& c : cases) {
        saveMaps(c.maps);
        world.open("SelectMap");
        EXPECT_EQ(frames(), c.frames) << c.maps.size() << " maps";
        auto* list = world.at("Canvas/SelectMap").getComponent<SelectMap>();
        // The size follows the layout and not the number of maps: with 0 maps it is still 5, the
        // frames beside the new-map button, and only the full list gives 6.
        EXPECT_EQ(list->map.size(), c.maps.size() < 6 ? 5u : 6u);
        // Lets the game scene asked for by the presses in frames() load before the next case opens
        // the list.
        world.frames(1);
    }
}

// Name and slot are chosen separately. With map_1 and map_3 stored, 2 is the smallest number not
// in use, so the map is called map_2, but it goes behind the two existing slots, into slot 3.
TEST_F(SelectMapTest, ANewMapTakesTheSmallestFreeNumberAndTheNextSlot) {
    saveMaps({"map_1", "map_3"});
    world.open("SelectMap");
    world.tap("Canvas/SelectMap/map_1/newmap");
    EXPECT_EQ(game.mapname, "map_2");
    EXPECT_EQ(game.mapnumber(), 3);
    EXPECT_EQ(slot(3), "map_2");
    EXPECT_TRUE(game.newmap);
    EXPECT_EQ(world.loads, std::vector<std::string>{"Game"});
    EXPECT_EQ(world.takeSounds().size(), 2u) << "the list's music, then the tap";
}

// Both ways of making a map put its slot on disk before the game screen
// opens and writes the map's thumbnail: a crash before the first edit must
// not leave a thumbnail of a map the store does not know.
TEST(NewMapOnDisk, ANewMapIsStoredBeforeTheGameScreenOpens) {
    const struct {
        const char* how;
        std::vector<std::string> maps;  // saved before
        int firstOpenGame;
        const char* scene;
        const char* button;
        // Also the count expected afterwards, as a new map takes the slot right after the last: 0
        // maps give slot 1, 2 maps give slot 3.
        int slot;
        const char* name;
    } cases[] = {
        {"the first play", {}, 0, "Start", "Canvas/start", 1, "map_1"},
        {"play with every map deleted", {}, 1, "Start", "Canvas/start", 1, "map_1"},
        {"the map list's new-map button", {"map_1", "map_3"}, 1, "SelectMap",
         "Canvas/SelectMap/map_1/newmap", 3, "map_2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        // A world for each case, so that no case finds the preferences or files of the one before.
        SceneWorld world;
        GameManager& game = GameManager::Main();
        prefs::setInt(world.context, "FirstOpenGame", c.firstOpenGame);
        game.mapnumber(static_cast<int>(c.maps.size()));
        for (std::size_t i = 0; i < c.maps.size(); ++i)
            prefs::setString(world.context, "Map_Number_" + std::to_string(i + 1), c.maps[i]);
        // Writes out the state before the tap. In the last case the disk then has the count 2, and
        // finding 3 below shows that making the map wrote it again.
        world.store->flush();
        world.open(c.scene);
        world.tap(c.button);
        ASSERT_EQ(world.loads, std::vector<std::string>{"Game"});

        // No frame is run between the tap and this point, so what the file holds was written
        // before the game screen could open.
        world.store->waitForFlushes();
        engine::PreferenceStore disk(world.data.root() / "prefs.dat", world.context.log());
        disk.load();
        EXPECT_EQ(disk.getInt("mapnumber"), c.slot);
        EXPECT_EQ(disk.getString("Map_Number_" + std::to_string(c.slot)), c.name);
    }
}

TEST_F(SelectMapTest, DeletingSlotOneOfThreeShiftsTheOthersAndFreesItsName) {
    // Three kinds of entry belong to map_1: a cell, a road and the fused groups. The entry of
    // map_2 is the control that must survive.
    saveMaps({"map_1", "map_2", "map_3"});
    prefs::setString(world.context, "map_1_4_5", "住房");
    prefs::setString(world.context, "map_1_RoadPos_17_17", "十字");
    prefs::setString(world.context, "map_1_FusedGroups", "4_4:高楼大厦");
    prefs::setString(world.context, "map_2_4_5", "学校");
    world.open("SelectMap");
    // With three maps the first frame is the new-map button, so frame map_2 holds slot 1, the map
    // called map_1.
    world.tap("Canvas/SelectMap/map_2/map/delete");

    EXPECT_EQ(world.loads, std::vector<std::string>{"SelectMap"}) << "the list is rebuilt";
    EXPECT_EQ(game.mapnumber(), 2);
    // The names move down one slot each, 2 to 1 and 3 to 2, and the count drops from 3 to 2.
    EXPECT_EQ(slot(1), "map_2");
    EXPECT_EQ(slot(2), "map_3");
    EXPECT_EQ(slot(3), "map_3") << "left beyond the count, never read";
    EXPECT_EQ(prefs::getString(world.context, "map_1_4_5"), "");
    EXPECT_EQ(prefs::getString(world.context, "map_1_RoadPos_17_17"), "");
    EXPECT_EQ(prefs::getString(world.context, "map_1_FusedGroups"), "");
    EXPECT_EQ(prefs::getString(world.context, "map_2_4_5"), "学校");
    // These two keys were not set above. An empty read alone cannot tell a missing entry from an
    // empty one, so the keys themselves are looked for.
    EXPECT_TRUE(world.store->hasKey("map_1_0_0") && world.store->hasKey("map_1_RoadPos_0_0"))
        << "every cell entry is written, as empty text";

    world.store->waitForFlushes();
    engine::PreferenceStore disk(world.data.root() / "prefs.dat", world.context.log());
    disk.load();
    EXPECT_EQ(disk.getInt("mapnumber"), 2) << "flushed";

    world.frames(1);  // the rebuilt list
    EXPECT_EQ(frames(),
              (std::vector<std::string>{"new", "map_2", "map_3", "empty", "empty", "empty"}));
    // With map_2 and map_3 left, 1 is the smallest free number again. The count of 2 leads to slot
    // 3, where the leftover "map_3" is overwritten.
    world.tap("Canvas/SelectMap/map_1/newmap");
    EXPECT_EQ(game.mapname, "map_1");
    EXPECT_EQ(slot(3), "map_1");
}

TEST_F(SelectMapTest, ASlotHoldingNoMapNameIsRemovedWithoutTouchingOtherKeys) {
    saveMaps({"map_1", "../x"});
    SelectButton::DeleteMap(world.context, 2);
    EXPECT_EQ(game.mapnumber(), 1);
    // Deleting a map writes empty cell entries under its name. This key would exist if the slot's
    // text had been used as such a name.
    EXPECT_FALSE(world.store->hasKey("../x_0_0"));
    SelectButton::DeleteMap(world.context, 5);
    EXPECT_EQ(game.mapnumber(), 1) << "no slot 5: nothing happens";
}

// Stored counts no map list could have written: the list, a new map and a
// deletion work on the six slots the game has.
TEST_F(SelectMapTest, AHostileStoredMapCountActsOnTheSixSlotsOnly) {
    saveMaps({"map_1", "map_2", "map_3", "map_4", "map_5", "map_6"});
    prefs::setInt(world.context, "mapnumber", 1000000);
    world.open("SelectMap");
    EXPECT_EQ(frames(),
              (std::vector<std::string>{"map_1", "map_2", "map_3", "map_4", "map_5", "map_6"}));
    SelectButton::DeleteMap(world.context, 1);
    // Reads the stored number directly: the deletion counts down from six and not from 1000000,
    // which leaves 5. The five names behind slot 1 move down, so map_6 ends in slot 5.
    EXPECT_EQ(prefs::getInt(world.context, "mapnumber"), 5);
    EXPECT_EQ(slot(5), "map_6");
    EXPECT_FALSE(world.store->hasKey("Map_Number_7")) << "no slot beyond the sixth is written";

    prefs::setInt(world.context, "mapnumber", -1);
    // Works off the scenes asked for by the presses in frames() and by the deletion before the
    // list is opened again.
    world.frames(1);
    world.open("SelectMap");
    world.tap("Canvas/SelectMap/map_1/newmap");
    // A count of -1 acts as 0, so the new map takes slot 1. Adding one to the raw value would have
    // given slot 0, which the last check rules out.
    EXPECT_EQ(game.mapnumber(), 1);
    EXPECT_EQ(slot(1), game.mapname);
    EXPECT_FALSE(world.store->hasKey("Map_Number_0"));
}

TEST_F(SelectMapTest, ThumbnailsCoverTheirFrameByTheLargerRatio) {
    saveMaps({"map_1", "map_2", "map_3"});
    // 4:3, 19.5:9 and none at all.
    world.data.writePng("map_1.png", 1024, 768, [](int, int) { return 255; });
    world.data.writePng("map_2.png", 1170, 540, [](int, int) { return 255; });
    world.open("SelectMap");
    const struct {
        const char* frame;
        engine::Vec2 native;
        // True where the width ratio is the larger one. The expected values place the frame's own
        // shape between 4:3 and 19.5:9: a 1024 by 768 picture must grow to its width, a 1170 by
        // 540 one to its height.
        bool byWidth;
    } cases[] = {
        {"map_2", {1024, 768}, true}, {"map_3", {1170, 540}, false}, {"map_4", {8, 8}, true}};
    for (const auto& c : cases) {
        engine::Object& frame = world.at(std::string("Canvas/SelectMap/") + c.frame + "/map/frame");
        // The thumbnail is found by position, so it has to stay the first child of its frame.
        engine::Object& thumbnail = *frame.child(0);
        const engine::Vec2 box = frame.transform().rectSize();
        const float g = thumbnail.transform().localScale().x;
        EXPECT_FLOAT_EQ(thumbnail.transform().localScale().y, g);
        EXPECT_EQ(thumbnail.transform().rectSize(), c.native) << "native size, scaled by g";
        EXPECT_FLOAT_EQ(g, c.byWidth ? box.x / c.native.x : box.y / c.native.y) << c.frame;
        // On the fitted side the two lengths are equal up to float rounding, hence the small
        // allowance; on the other side the picture may stick out of the frame but may not fall
        // short.
        EXPECT_GE(c.native.x * g, box.x - 1e-3f);
        EXPECT_GE(c.native.y * g, box.y - 1e-3f);
    }
    EXPECT_TRUE(std::filesystem::exists(world.data.root() / "map_3.png"))
        << "a missing thumbnail file is created empty";
}

TEST_F(SelectMapTest, AnOpenButtonOpensItsMapAsAnOldOne) {
    saveMaps({"map_1", "map_2"});
    // Set to the opposite first, so that the false below must come from the open button.
    game.newmap = true;
    world.open("SelectMap");
    world.tap("Canvas/SelectMap/map_3/map/frame/open");
    EXPECT_EQ(game.mapname, "map_2");
    EXPECT_FALSE(game.newmap);
    EXPECT_EQ(world.loads, std::vector<std::string>{"Game"});
}

TEST_F(SelectMapTest, EveryThirdBackPressOfTheProcessPassesThroughAnInterstitial) {
    const struct {
        const char* counter;
        bool interstitial;
    } presses[] = {{"selectIndex1", false},
                   {"selectIndex2", false},
                   {"selectIndex3", true},
                   {"selectIndex1", false}};
    // The counter carries on while the list is rebuilt for each visit: it runs 1, 2, 3 and then
    // starts at 1 again. The first row needs it to be at 0 when the test begins.
    for (const auto& press : presses) {
        world.open("SelectMap");
        world.takeSounds();
        // Emptied before the tap so that the counter found afterwards was logged by this press.
        world.context.log().drain();
        world.tap("Canvas/SelectMap/back");
        EXPECT_TRUE(world.context.log().contains(engine::LogLevel::Error, press.counter));
        // Without an interstitial the press asks for the start screen at once; with one the
        // request is still missing here and comes with the next frame.
        EXPECT_EQ(world.loads.empty(), press.interstitial) << press.counter;
        world.frames(1);
        EXPECT_EQ(world.loads, std::vector<std::string>{"Start"}) << press.counter;
        EXPECT_EQ(world.takeSounds().front(), "按钮音效/返回");
    }
    EXPECT_EQ(SelectMap::selectIndex(), 1);
}

}  // namespace
}  // namespace town::testing
