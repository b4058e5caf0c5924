// The grids of the game scene: registration, the stored map read back on
// start, a new map that reads nothing, stored text that names no kind, and
// the map-ready callback before and after loading.

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/input/input.h"
#include "engine/input/install.h"
#include "engine/render/camera.h"
#include "engine/render/headless_backend.h"
#include "engine/render/install.h"
#include "engine/render/render_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic_raycaster.h"
#include "game/core/get_player_out.h"
#include "game/core/texture_manager.h"
#include "map_fixture.h"

namespace town::testing {
namespace {

using GridLoadingTest = MapFixture;

// Loads the game scene's grids from a prepared preference store and checks cells, anchors,
// callbacks and ground pictures. The order of steps matters throughout: stored cells, the new-map
// flag and early callbacks are set before buildScene(), which only lays out the objects, and the
// next frame's start pass does the loading. Most cases then compare the cell's kind with the
// objects standing under the anchor of the same name. The later cases cover leaving and
// re-entering the scene, pointer taps and swapping the ground picture.
TEST_F(GridLoadingTest, StoredMapShowsItsCellsAndTheRestStaysEmpty) {
    storeCell("map_1", 0, 0, "住房");
    storeCell("map_1", 17, 3, "风车");
    storeCell("map_2", 5, 5, "学校");  // another map's cell
    storeCell("map_1", 9, 9, "");      // cleared by the shovel
    buildScene();
    EXPECT_FALSE(grid().isready);
    frames(1);
    ASSERT_TRUE(grid().isready);
    int empty = 0;
    for (int x = 0; x < 18; ++x) {
        for (int y = 0; y < 18; ++y) {
            EXPECT_EQ(cell(x, y).x, x);
            EXPECT_EQ(cell(x, y).y, y);
            EXPECT_EQ(grid().anchorAt(x, y)->name(), std::to_string(x) + "_" + std::to_string(y));
            if (cell(x, y).jianzhu != 建筑::空地) continue;
            ++empty;
            EXPECT_FALSE(cell(x, y).getUnit());
            EXPECT_TRUE(standing(x, y).empty());
        }
    }
    // The grid has 18 x 18 = 324 cells and two are filled, 0_0 and 17_3. The cell stored for map_2
    // and the one stored as empty text both count as empty, giving 322.
    EXPECT_EQ(empty, 322);
    EXPECT_EQ(cell(0, 0).jianzhu, 建筑::住房);
    ASSERT_TRUE(cell(0, 0).getUnit());
    EXPECT_EQ(cell(0, 0).setUnit->parent(), &anchor(0, 0));
    EXPECT_EQ(standing(0, 0), std::vector<std::string>{"住房"});
    EXPECT_EQ(standing(17, 3), std::vector<std::string>{"风车"});
    EXPECT_EQ(grid().Animal.get(), animals);
    EXPECT_EQ(game.gameunit->GameUnits(4, 7)->object().name(), "4_7");
}

TEST_F(GridLoadingTest, StoredTextThatNamesNoKindIsSkippedWithALineNamingTheKey) {
    storeCell("map_1", 2, 3, "城堡");
    // The trailing space is deliberate: a kind's name has to match exactly, so this text is
    // refused although 住房 alone is accepted one cell further on.
    storeCell("map_1", 2, 4, "住房 ");
    storeCell("map_1", 2, 5, "住房");
    buildScene();
    frames(1);
    EXPECT_EQ(cell(2, 3).jianzhu, 建筑::空地);
    EXPECT_EQ(cell(2, 4).jianzhu, 建筑::空地);
    EXPECT_TRUE(standing(2, 3).empty());
    EXPECT_EQ(cell(2, 5).jianzhu, 建筑::住房);
    EXPECT_TRUE(context.log().contains(engine::LogLevel::Error,
                                       "Stored cell map_1_2_3 holds \"城堡\", which names no "
                                       "building kind: the cell stays empty"));
    EXPECT_EQ(stored(2, 3), "城堡") << "the stored text is left as it was";
}

TEST_F(GridLoadingTest, NewMapReadsNothingTakesAThumbnailFirstAndBecomesReady) {
    // A new map has its picture taken while it loads, so this case needs a render backend and a
    // camera carrying GetPlayerOut, which the plain fixture does not set up.
    engine::HeadlessBackend backend(64, 48, context.log());
    engine::render::install(context);
    engine::attachRenderBackend(context, backend);
    engine::Object& lens = engine::Object::createRoot(context, "MapCamera");
    lens.addComponent<engine::Camera>();
    lens.addComponent<GetPlayerOut>();
    storeCell("map_1", 4, 4, "住房");  // left over from a deleted map of the same name
    // The flag must be set before the frame that loads the grid. It is what keeps the leftover 住房
    // at 4_4 from being read.
    game.newmap = true;
    int ready = 0;
    game.mapReady([&] { ++ready; });
    buildScene();
    frames(1);
    EXPECT_TRUE(grid().isready);
    EXPECT_EQ(ready, 1);
    EXPECT_EQ(cell(4, 4).jianzhu, 建筑::空地);
    EXPECT_TRUE(standing(4, 4).empty());
    EXPECT_EQ(grid().anchorAt(17, 17)->name(), "17_17");
    // Wait for the picture to be written before looking for the file, or the check could run ahead
    // of the writing.
    EXPECT_TRUE(TextureManager::Main().waitUntilWritten());
    EXPECT_TRUE(std::filesystem::exists(data.root() / "map_1.png"));
}

TEST_F(GridLoadingTest, MapReadyBeforeLoadingRunsAtTheEndAfterItRunsAtOnce) {
    std::vector<std::string> calls;
    game.mapReady([&] { calls.push_back("early"); });
    buildScene();
    EXPECT_TRUE(calls.empty());
    frames(1);
    EXPECT_EQ(calls, std::vector<std::string>{"early"});

    game.mapReady([&] { calls.push_back("late"); });
    // The second registration runs at once because the grid is already ready, and it runs only the
    // new callback: "early" does not appear twice.
    EXPECT_EQ(calls, (std::vector<std::string>{"early", "late"}));
    frames(3);
    EXPECT_EQ(calls.size(), 2u) << "nothing runs again while the scene stays";
}

TEST_F(GridLoadingTest, TheLastCallbackStaysForTheNextVisitOfTheGameScene) {
    int runs = 0;
    game.mapReady([&] { ++runs; });
    buildScene();
    frames(1);
    EXPECT_EQ(runs, 1);
    // The scene goes; the registrations read as absent.
    anchorGrid->parent()->destroy();
    frames(1);
    EXPECT_FALSE(game.posunit);
    EXPECT_FALSE(game.gameunit);
    game.mapReady(game.mapReady());  // rewriting it with no grid does not run it
    EXPECT_EQ(runs, 1);
    buildScene();
    frames(1);
    // The second run comes from the rebuilt grid finishing its load, with no new registration
    // since the scene was left: the callback outlives the grid that first ran it.
    EXPECT_EQ(runs, 2);
}

TEST_F(GridLoadingTest, TapsThroughThePointerCountOnlyWhereTheGroundIsOpaqueEnough) {
    // Ground pictures whose left half is 4 % opaque and right half 6 %.
    assets.writePng("Sprite/ground.png", 100, 100, [](int x, int) { return x < 50 ? 10 : 15; });
    // The picture replaces the fixture's ground before buildScene(), since each cell copies the
    // sprite reference while it is being laid out.
    ground = context.findSingle<engine::Resources>()->sprite("Sprite/ground");
    ASSERT_TRUE(ground);
    engine::input::install(context);
    buildScene([](engine::Object& map) {
        // The fixture's usual scale of 0.01 would shrink the cells to about a pixel on a canvas;
        // at scale 1 both points can land on cell 0_0.
        map.transform().setLocalScale({1, 1, 1});
        map.addComponent<engine::Canvas>();
        map.addComponent<engine::GraphicRaycaster>();
    });
    frames(1);
    useElement(元素::建筑元素);
    // Cell 0_0 sits in the middle of the screen; nothing else covers these points.
    auto& input = context.single<engine::Input>();
    for (const engine::Vec2 point : {engine::Vec2{600, 360}, engine::Vec2{660, 360}}) {
        // Press and release are fed in separate frames so that the button sees a full click. The
        // two frames after the release let a new house be created and get its start pass.
        input.feedMouseButton(0, true, point);
        frames(1);
        input.feedMouseButton(0, false, point);
        frames(2);
    }
    EXPECT_EQ(cell(0, 0).jianzhu, 建筑::住房) << "one house: only the opaque half took the tap";
    EXPECT_EQ(sounds().front(), "游戏音效/创建");
    EXPECT_EQ(store->getInt("住房_isUnlock"), 1);
}

TEST_F(GridLoadingTest, GroundPictureHidesBehindTransparentGrassAndComesBack) {
    assets.writePng("透明草地.png", 2, 2, [](int, int) { return 0; });
    buildScene();
    auto* image = cell(3, 4).object().getComponent<engine::Image>();
    cell(3, 4).CloseMage();
    ASSERT_TRUE(image->sprite);
    EXPECT_EQ(image->sprite->path, "透明草地");
    cell(3, 4).OpenMage();
    // The fixture builds this sprite in memory and writes no picture for its path, so the cell has
    // to return to the sprite it was given and cannot get it by loading the path again.
    EXPECT_EQ(image->sprite, ground);
}

}  // namespace
}  // namespace town::testing
