// The soak's checks must see the faults they are there for: a grid that
// differs from the store, a store file that differs from the game's store,
// a thumbnail cut short, an error line play should not cause; and its
// player must only press what a player could (active, interactable, on the
// screen, not clipped away).

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/render/image_codec.h"
#include "tests/soak/invariants.h"
#include "tests/soak/play.h"
#include "tests/support/scratch_folder.h"

namespace {

using nlohmann::json;

// Feeds small hand-made scene dumps, store entries, log lines and picture files to the soak's
// checks and counts the faults that come back, then tries the soak's choice of buttons in the same
// way. cell() and gameDump() build a dump whose grid and store agree; a test damages it and
// expects a fault for that damage and nothing else. button() builds the objects that targetsOf()
// filters and Player picks from. The tests share no state, so they may run alone or in another
// order.
json cell(int x, int y, const std::string& kind) {
    return {{"path", "Map/MoveMap/Cells/" + std::to_string(x) + "_" + std::to_string(y)},
            {"active", true},
            {"rect", nullptr},
            {"components",
             json::array({{{"type", "GameUnit"},
                           {"enabled", true},
                           {"fields", {{"x", x}, {"y", y}, {"jianzhu", kind}}}}})}};
}

// A game-scene dump of map_2: an empty grid but for a house at (3, 4) and
// its store entries.
json gameDump() {
    json objects = json::array();
    // With x in the outer loop, cell (x, y) lands at index 18 * x + y: (0, 0) is 0 and the house
    // at (3, 4) is 58. The grid test counts on index 0 being (0, 0) when it swaps that cell.
    for (int x = 0; x < 18; ++x)
        for (int y = 0; y < 18; ++y) objects.push_back(cell(x, y, x == 3 && y == 4 ? "住房" : "空地"));
    // The store keeps the cells of two maps. Map 1 has a school at (3, 4) where the open map 2 has
    // a house, so a check that mixed up the maps would find a fault in this untouched dump.
    return {{"scene", "Game"},
            {"frame", 10},
            {"objects", objects},
            {"prefs",
             {{"ints", {{"mapnumber", 2}}},
              {"strings", {{"map_2_3_4", "住房"}, {"map_2_5_5", ""}, {"map_1_3_4", "学校"}}}}},
            {"log", json::array()},
            {"mapname", "map_2"}};
}

// Expecting an exact count catches a check that reports one difference twice as well as one that
// misses it.
TEST(SoakChecksTest, GridAndStoreAgreeCellForCell) {
    struct Case {
        const char* what;
        std::function<void(json&)> change;
        std::size_t faults;
    };
    // The second and third rows differ in direction: at (7, 7) the store has a school the grid
    // lacks, at (0, 0) the grid has a kind the store lacks. A check that walked only one side
    // would miss one of them.
    const Case cases[] = {
        {"as stored", [](json&) {}, 0},
        {"a cell stored but not in the grid",
         [](json& d) { d["prefs"]["strings"]["map_2_7_7"] = "学校"; }, 1},
        {"a grid cell never stored",
         [](json& d) { d["objects"][0] = cell(0, 0, "草地"); }, 1},
        {"the grid read from another map", [](json& d) { d["mapname"] = "map_1"; }, 1},
        {"no map open", [](json& d) { d["mapname"] = ""; }, 1},
        {"a cell record missing", [](json& d) { d["objects"].erase(d["objects"].begin()); }, 1},
    };
    for (const Case& c : cases) {
        // Built anew for each row, so the damage of one row does not add to the count of the next.
        json dump = gameDump();
        c.change(dump);
        EXPECT_EQ(soak::gridAgreesWithStore(dump).size(), c.faults) << c.what;
    }
}

TEST(SoakChecksTest, StoredCellsNameKinds) {
    json dump = gameDump();
    EXPECT_TRUE(soak::storedCellsNameKinds(dump).empty());
    // The bad kind is stored for map 1 while map 2 is open: the check has to look beyond the open
    // map.
    dump["prefs"]["strings"]["map_1_0_0"] = "城堡";
    // This key starts like a cell's, but its text must not be judged as a kind; otherwise two
    // faults would come back instead of one.
    dump["prefs"]["strings"]["map_1_RoadPos_0_0"] = "not a kind, not a cell";
    const auto faults = soak::storedCellsNameKinds(dump);
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_NE(faults[0].find("map_1_0_0"), std::string::npos);
}

TEST(SoakChecksTest, StoreFileHoldsWhatTheGameHolds) {
    const json dump = gameDump();
    engine::PreferenceEntries file = {{"mapnumber", 2},
                                      {"map_2_3_4", std::string("住房")},
                                      {"map_2_5_5", std::string()},
                                      {"map_1_3_4", std::string("学校")}};
    EXPECT_TRUE(soak::storeFileMatches(dump, file).empty());
    // Each change starts again from the matching entries, so exactly one difference is present at
    // a time.
    auto changed = file;
    changed["map_2_3_4"] = std::string("学校");
    EXPECT_EQ(soak::storeFileMatches(dump, changed).size(), 1u) << "a value differs";
    changed = file;
    changed.erase("mapnumber");
    EXPECT_EQ(soak::storeFileMatches(dump, changed).size(), 1u) << "an entry is missing";
    changed = file;
    changed["Teach"] = 1;
    EXPECT_EQ(soak::storeFileMatches(dump, changed).size(), 1u) << "an entry the game lacks";
    changed = file;
    // The digits are the same as in the dump; only the type differs, and that alone must count as
    // a fault.
    changed["mapnumber"] = std::string("2");
    EXPECT_EQ(soak::storeFileMatches(dump, changed).size(), 1u) << "text where a number was";
}

TEST(SoakChecksTest, OnlyLinesPlayCausesAreExpected) {
    json dump = gameDump();
    // Three lines must pass: the info line, the exact text BackIndex1, and the road error for (18,
    // 1), since x runs from 0 to 17. The other four are faults: the missing template, the longer
    // text that merely begins with BackIndex1, the cell (3, 4) that lies inside the map, and the
    // tile without a shape.
    dump["log"] = {{{"level", "info"}, {"text", "Opening scene Game"}},
                   {{"level", "error"}, {"text", "BackIndex1"}},
                   {{"level", "error"}, {"text", "Cell 3_4 has no building template"}},
                   {{"level", "warning"}, {"text", "BackIndex1 and more"}},
                   {{"level", "error"}, {"text", "上方道路展开错误，错误原因为：cell (18, 1) is outside the map"}},
                   {{"level", "error"}, {"text", "左侧道路展开错误，错误原因为：cell (3, 4) is outside the map"}},
                   {{"level", "error"}, {"text", "右侧道路展开错误，错误原因为：the tile at (3, 5) has no shape"}}};
    const auto faults = soak::unexpectedLogLines(dump);
    ASSERT_EQ(faults.size(), 4u) << "a cell inside the map is not outside it, nor is another cause";
    EXPECT_NE(faults[0].find("no building template"), std::string::npos);

    // The same judgement on the text form of the log, where the level stands in brackets before
    // the message: only the script failure may be reported.
    const std::string file =
        "[info] Random seed 1\n[error] tujianIndex2\n[error] Script failed: stdin:3: x\n";
    ASSERT_EQ(soak::unexpectedLogFileLines(file).size(), 1u);
}

TEST(SoakChecksTest, ThumbnailsAreWholePictures) {
    engine::testing::ScratchFolder folder;
    engine::Bitmap picture;
    picture.width = picture.height = 4;
    picture.pixels.assign(4 * 4 * 4, 200);
    const auto png = engine::encodePng(picture);
    // Writes the first `bytes` bytes of the encoded picture, so a smaller count gives a picture
    // cut short. The stream is a temporary that closes at the end of the statement, which puts the
    // data in the file before the check reads it.
    auto write = [&](const std::string& name, std::size_t bytes) {
        std::ofstream(folder.path() / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(bytes));
    };
    write("map_1.png", png.size());
    write("map_2.png", 0);                  // made empty by the map list
    write("map_3.png.tmp", png.size() / 2);  // a temporary, not a thumbnail
    write("map_x.png", png.size() / 2);      // not a map's name
    EXPECT_TRUE(soak::thumbnailsAreWhole(folder.path()).empty());
    // Half a picture under a real thumbnail name: the one file here that must be reported.
    write("map_4.png", png.size() / 2);
    const auto faults = soak::thumbnailsAreWhole(folder.path());
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_NE(faults[0].find("map_4.png"), std::string::npos);
}

// Takes the centre of a 20 by 20 rectangle, so a press in its middle lands on the (x, y) given
// here. `extra` names a further component, added after the Image and the Button.
json button(const std::string& path, bool active, bool interactable, double x, double y,
            const char* extra = nullptr) {
    json components = json::array({{{"type", "Image"}, {"enabled", true}, {"fields", json::object()}},
                                   {{"type", "Button"},
                                    {"enabled", true},
                                    {"fields", {{"interactable", interactable}}}}});
    if (extra) components.push_back({{"type", extra}, {"enabled", true}, {"fields", json::object()}});
    return {{"path", path},
            {"active", active},
            {"components", components},
            {"rect", {{"x", x - 10}, {"y", y - 10}, {"width", 20}, {"height", 20}}}};
}

TEST(SoakPlayTest, PressesOnlyWhatAPlayerCould) {
    json dump = {{"scene", "Game"}, {"objects", json::array()}};
    auto& o = dump["objects"];
    o.push_back(button("Canvas/Back", true, true, 60, 650));
    o.push_back(button("Canvas/jianzhu_noselect", false, true, 360, 140));    // hidden
    o.push_back(button("Canvas/tianqi/nosun", true, true, 1350, 640));         // off the screen
    o.push_back(button("Canvas/tianqi/sun", true, false, 1200, 640));          // not interactable
    // A scroll view whose mask shows x 300 to 500: one animal inside, one beyond.
    json mask = button("Canvas/banzi/selectButton_renwu/Scroll View/Viewport", true, true, 400, 50,
                       "RectMask2D");
    // Index 1 is the Button. Without it the viewport only clips and is not a target itself, which
    // would spoil the count of two.
    mask["components"].erase(1);
    mask["rect"] = {{"x", 300}, {"y", 0}, {"width", 200}, {"height", 100}};
    o.push_back(mask);
    o.push_back(button("Canvas/banzi/selectButton_renwu/Scroll View/Viewport/Content/renwu/animal_1",
                       true, true, 350, 50));
    // Its rectangle, x 640 to 660, is well within the 1280 wide screen, so only the mask ending at
    // 500 can rule it out.
    o.push_back(button("Canvas/banzi/selectButton_renwu/Scroll View/Viewport/Content/renwu/animal_2",
                       true, true, 650, 50));
    const auto targets = soak::targetsOf(dump, 1280, 720);
    // Stops the test on another count, since the lines below index both targets.
    ASSERT_EQ(targets.size(), 2u);
    EXPECT_EQ(targets[0].kind, "back");
    EXPECT_EQ(targets[1].kind, "animal");
    EXPECT_EQ(targets[1].path.substr(targets[1].path.size() - 8), "animal_1");
    EXPECT_DOUBLE_EQ(targets[1].x, 350);
}

// The kind must come from the whole path: `back` under SelectMap is map-list-back, and newmap,
// delete and open each give a kind of their own.
TEST(SoakPlayTest, KindsFollowTheScenesLayout) {
    const std::pair<const char*, const char*> cases[] = {
        {"Map/MoveMap/Cells/4_17", "cell"},
        {"Canvas/renwu_select", "tab"},
        {"Canvas/banzi/selectButton_jianzhu/chanzi", "tool"},
        {"Canvas/banzi/selectButton_buy/Scroll View/Viewport/Content/buy/湖海", "ready-made"},
        {"Canvas/tianqi/snow", "weather"},
        {"Canvas/tujian", "book-open"},
        {"Canvas/SelectMap/map_1/newmap", "map-new"},
        {"Canvas/SelectMap/map_3/map/delete", "map-delete"},
        {"Canvas/SelectMap/map_3/map/frame/open", "map-open"},
        {"Canvas/SelectMap/back", "map-list-back"},
        {"Canvas/start", "start"},
        {"Canvas/undo", "undo"},
    };
    for (const auto& [path, kind] : cases) EXPECT_EQ(soak::kindOf(path), kind) << path;
}

TEST(SoakPlayTest, TheSameSeedPlaysTheSameGame) {
    json dump = {{"scene", "Game"}, {"objects", json::array()}};
    // Twenty buttons with centres from x 100 to 860, all on the screen, give the seeds enough
    // choice to part ways.
    for (int i = 0; i < 20; ++i)
        dump["objects"].push_back(button("Map/MoveMap/Cells/0_" + std::to_string(i), true, true,
                                         100 + 40 * i, 300));
    soak::Player first(5, 1280, 720), second(5, 1280, 720), other(6, 1280, 720);
    std::vector<std::string> a, b, c;
    // The calls of the three players are interleaved, so random state shared between them would
    // break the match of the two with seed 5. Whole runs of 50 are compared because two seeds may
    // well agree on a single press.
    for (int i = 0; i < 50; ++i) {
        a.push_back(first.next(dump).lines.front());
        b.push_back(second.next(dump).lines.front());
        c.push_back(other.next(dump).lines.front());
    }
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

}  // namespace
