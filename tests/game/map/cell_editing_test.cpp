// Taps on a cell with each tab and tool: the sounds by name, what stands in
// the anchor afterwards, what is stored and whether it reached the disk,
// the discovery flags, the refusal shake, and the road, water and animal
// behaviours cell editing hands over to.

#include <gtest/gtest.h>

#include <regex>

#include "game/core/unit_manager.h"
#include "map_fixture.h"

namespace town::testing {
namespace {

// Taps cells in a loaded map scene and compares what a tap leaves behind: sounds, objects in the
// anchor, the stored entry, discovery flags, shaking and the journal of roads, water and animals.
// editCases holds single taps as data, and TapTable runs each in its own MapScene: seed the store,
// build the scene, let the case choose its tool, tap (5, 5), compare. The choose functions write
// the selection fields of GameManager, which the tap then acts on. The tests after the table use
// the shared fixture for what needs several taps or more than one cell. Two cheer clips exist, so
// expectations use this one name and soundsNamed maps both to it.
const std::string kCheer = "游戏音效/欢呼_n";

// A field left at its default is still checked: no sounds means the tap must be silent, and no
// shakes means the anchor must be still. The table uses designated initializers, which have to
// follow the order of declaration, so a new field must be filled in at its own place in the
// entries.
struct EditCase {
    const char* name;
    const char* before;  // stored kind of (5, 5) when the scene loads ("" empty)
    std::function<void(GameManager&)> choose;
    建筑 after;
    std::vector<std::string> sounds = {};    // cheers as kCheer
    std::vector<std::string> standing = {};  // names in anchor (5, 5) a frame later
    const char* stored;                      // the cell's entry in the store
    // Differs from stored when a change was set but not flushed: after the shovel on a house the
    // store holds "" while the disk still has 住房.
    const char* onDisk;                      // what a fresh launch would read
    bool shakes = false;
    std::vector<std::string> journal = {};
};

// The returned function holds its own copy of the tool, so it can run long after this call, once
// the scene of its case exists.
auto element(元素 tool) {
    return [tool](GameManager& g) {
        g.selectjianzhu = true;
        g.selectnow = tool;
    };
}
// The kind comes from selectBuyUnit, but the leftover tool still picks sound and effect: 高楼大厦 with
// 植物元素 selected gives the plant sound and "vfx 植物元素". kind is kept as a bare pointer, so pass
// string literals.
auto readyMade(const char* kind, 元素 stillSelected) {
    return [kind, stillSelected](GameManager& g) {
        g.selectjianzhu = false;
        g.selectBuy = true;
        g.selectBuyUnit = kind;
        g.selectnow = stillSelected;
    };
}

auto noTabOpen(元素 stillSelected) {
    return [stillSelected](GameManager& g) {
        g.selectjianzhu = false;
        g.selectnow = stillSelected;
    };
}
// Sets only the tool and canchange; the tab flags keep the values that the fresh scene gave them.
auto whileDragging(元素 tool) {
    return [tool](GameManager& g) {
        g.selectnow = tool;
        g.canchange = false;
    };
}

// The outcomes fall into four groups. An applied change ends its sounds with the cheer and adds an
// effect if a tool is selected; a refused one plays the error sound and shakes; the shovel clears
// the cell silently; an ignored tap leaves all as it was. On roads the tap reaches the road tile
// instead and shows up only in the journal.
std::vector<EditCase> editCases() {
    using E = 元素;
    using K = 建筑;
    return {
        {
            .name = "building tool on an empty cell builds a house",
            .before = "",
            .choose = element(E::建筑元素),
            .after = K::住房,
            .sounds = {"游戏音效/创建", kCheer},
            .standing = {"住房", "vfx 建筑元素"},
            .stored = "住房",
            .onDisk = "住房",
        },
        {
            .name = "building tool on a house makes a school",
            .before = "住房",
            .choose = element(E::建筑元素),
            .after = K::学校,
            .sounds = {"游戏音效/合成", kCheer},
            .standing = {"学校", "vfx 建筑元素"},
            .stored = "学校",
            .onDisk = "学校",
        },
        {
            .name = "plant tool on an empty cell: the plant sound, a lawn",
            .before = "",
            .choose = element(E::植物元素),
            .after = K::草地,
            .sounds = {"游戏音效/植物", kCheer},
            .standing = {"草地", "vfx 植物元素"},
            .stored = "草地",
            .onDisk = "草地",
        },
        {
            .name = "building tool on a school has no recipe: error and shake, nothing stored",
            .before = "学校",
            .choose = element(E::建筑元素),
            .after = K::学校,
            .sounds = {"游戏音效/错误"},
            .standing = {"学校"},
            .stored = "学校",
            .onDisk = "学校",
            .shakes = true,
        },
        {
            .name = "any tool on a tall kind has no recipe",
            .before = "医院",
            .choose = element(E::水元素),
            .after = K::医院,
            .sounds = {"游戏音效/错误"},
            .standing = {"医院"},
            .stored = "医院",
            .onDisk = "医院",
            .shakes = true,
        },
        {
            .name = "road tool on a small road is the road tile's alone",
            .before = "小马路",
            .choose = element(E::道路元素),
            .after = K::小马路,
            .standing = {"小马路"},
            .stored = "小马路",
            .onDisk = "小马路",
            .journal = {"road change 5_5"},
        },
        {
            .name = "building tool on a small road is the road tile's too",
            .before = "小马路",
            .choose = element(E::建筑元素),
            .after = K::小马路,
            .standing = {"小马路"},
            .stored = "小马路",
            .onDisk = "小马路",
            .journal = {"road change 5_5"},
        },
        {
            .name = "shovel on a house: silent, stored empty without a flush",
            .before = "住房",
            .choose = element(E::铲子元素),
            .after = K::空地,
            .stored = "",
            .onDisk = "住房",
        },
        {
            .name = "shovel on a road tells the tile it leaves",
            .before = "小马路",
            .choose = element(E::铲子元素),
            .after = K::空地,
            .stored = "",
            .onDisk = "小马路",
            .journal = {"road destroy 5_5"},
        },
        {
            .name = "shovel on an empty cell still stores empty text",
            .before = "",
            .choose = element(E::铲子元素),
            .after = K::空地,
            .stored = "",
            .onDisk = "",
        },
        {
            .name = "building tool on water: the water tile leaves, a restaurant",
            .before = "水",
            .choose = element(E::建筑元素),
            .after = K::餐馆,
            .sounds = {"游戏音效/合成", kCheer},
            .standing = {"餐馆", "vfx 建筑元素"},
            .stored = "餐馆",
            .onDisk = "餐馆",
            .journal = {"water destroy 5_5"},
        },
        {
            .name = "nothing selected",
            .before = "",
            .choose = element(E::未选择),
            .after = K::空地,
            .stored = "",
            .onDisk = "",
        },
        {
            .name = "ready-made with the plant tool still selected plays the plant sound",
            .before = "",
            .choose = readyMade("高楼大厦", E::植物元素),
            .after = K::高楼大厦,
            .sounds = {"游戏音效/植物", kCheer},
            .standing = {"高楼大厦", "vfx 植物元素"},
            .stored = "高楼大厦",
            .onDisk = "高楼大厦",
        },
        {
            .name = "ready-made before any element was chosen: no effect template, no effect",
            .before = "",
            .choose = readyMade("咖啡厅", E::未选择),
            .after = K::咖啡厅,
            .sounds = {"游戏音效/创建", kCheer},
            .standing = {"咖啡厅"},
            .stored = "咖啡厅",
            .onDisk = "咖啡厅",
        },
        {
            .name = "ready-made on a house does nothing",
            .before = "住房",
            .choose = readyMade("高楼大厦", E::建筑元素),
            .after = K::住房,
            .standing = {"住房"},
            .stored = "住房",
            .onDisk = "住房",
        },
        {
            .name = "ready-made naming no kind does nothing",
            .before = "",
            .choose = readyMade("城堡", E::建筑元素),
            .after = K::空地,
            .stored = "",
            .onDisk = "",
        },
        {
            .name = "ready-made tab with nothing chosen does nothing",
            .before = "",
            .choose = readyMade("", E::建筑元素),
            .after = K::空地,
            .stored = "",
            .onDisk = "",
        },
        {
            .name = "no tab open does nothing",
            .before = "",
            .choose = noTabOpen(E::建筑元素),
            .after = K::空地,
            .stored = "",
            .onDisk = "",
        },
        {
            .name = "a drag holds every tap",
            .before = "",
            .choose = whileDragging(E::建筑元素),
            .after = K::空地,
            .stored = "",
            .onDisk = "",
        },
    };
}

// The sounds started since the last call, with either cheer as kCheer.
std::vector<std::string> soundsNamed(MapScene& scene) {
    std::vector<std::string> out = scene.sounds();
    // "欢呼_1" and "欢呼_2" both become "欢呼_n". The $ ties the match to the end of the name, so other
    // sounds pass through unchanged.
    for (auto& s : out) s = std::regex_replace(s, std::regex("欢呼_[12]$"), "欢呼_n");
    return out;
}

using CellEditingTest = MapFixture;

TEST(CellEditingTable, TapTable) {
    for (const EditCase& c : editCases()) {
        SCOPED_TRACE(c.name);
        MapScene scene;  // every case starts from a fresh process
        scene.storeCell("map_1", 5, 6, "住房");
        // An empty before writes no entry at all, so these cases start from a cell the store has
        // never heard of.
        if (*c.before) scene.storeCell("map_1", 5, 5, c.before);
        // Puts the seeded cells on disk first. Without this flush storedOnDisk could not tell a
        // tap that flushed from one that only set the entry.
        scene.store->flush();
        scene.buildScene();
        scene.frames(1);
        // Discards what loading the scene started, so the comparison below sees only the tap's
        // sounds.
        scene.sounds();
        c.choose(scene.game);
        scene.tap(5, 5);

        EXPECT_EQ(scene.cell(5, 5).jianzhu, c.after);
        EXPECT_EQ(soundsNamed(scene), c.sounds);
        EXPECT_EQ(scene.standing(5, 5), c.standing);
        EXPECT_EQ(scene.stored(5, 5), c.stored);
        EXPECT_EQ(scene.storedOnDisk(5, 5), c.onDisk);
        EXPECT_EQ(UnitManager::Main().hasLiveMotion(scene.anchor(5, 5)), c.shakes);
        // Compared as a whole list, so a road or water tile that reports twice, or reports when it
        // should not, fails as well.
        EXPECT_EQ(scene.journal(), c.journal);
        // The neighbour is never touched.
        EXPECT_EQ(scene.standing(5, 6), std::vector<std::string>{"住房"});
        EXPECT_EQ(scene.stored(5, 6), "住房");
        // The cheer comes last and only with an applied change, so it serves as the sign of one.
        // The empty check must come first, as back() on an empty vector is undefined. Shovel cases
        // count as not applied and so must raise no smoke.
        const bool applied = !c.sounds.empty() && c.sounds.back() == kCheer;
        // Applied changes bring a puff of smoke over the cell and mark the kind discovered.
        engine::Object* smoke = scene.anchorGrid->parent()->find("Smoke");
        EXPECT_EQ(smoke != nullptr, applied);
        if (smoke) {
            EXPECT_EQ(smoke->transform().position(), scene.cell(5, 5).transform().position());
        }
        if (applied) {
            // The key is the name of the resulting kind plus the suffix: a house turned into a
            // school sets "学校_isUnlock".
            EXPECT_EQ(scene.store->getInt(toText(c.after) + "_isUnlock"), 1);
        }
        // Matters for the ready-made case with no tool chosen: the effect has to be skipped
        // beforehand, not looked up under 未选择 and reported as an error.
        EXPECT_FALSE(scene.context.log().contains(engine::LogLevel::Error, "VFX/未选择"));
    }
}

TEST_F(CellEditingTest, DiscoveryFlagsGoFromZeroToOneAndStay) {
    buildScene();
    frames(1);
    EXPECT_EQ(store->getInt("住房_isUnlock"), 0);
    place(3, 3, 元素::建筑元素);
    EXPECT_EQ(store->getInt("住房_isUnlock"), 1);
    // Empties the cell, so the next tap builds a house again. Without it the second tap would make
    // a school, and the last check of this test would fail.
    place(3, 3, 元素::铲子元素);
    place(3, 3, 元素::建筑元素);
    EXPECT_EQ(store->getInt("住房_isUnlock"), 1);
    EXPECT_EQ(store->getInt("学校_isUnlock"), 0);
}

TEST_F(CellEditingTest, TwoQuickTapsMakeAHouseThenASchoolAndTheHouseGoes) {
    buildScene();
    frames(1);
    useElement(元素::建筑元素);
    during([&] { cell(2, 2).mybutton->press(); });
    // Taken between the presses: the second press gives the cell a new object, and only a handle
    // to the old one can show that the house was destroyed.
    engine::Handle<engine::Object> house = cell(2, 2).setUnit;
    during([&] { cell(2, 2).mybutton->press(); });
    EXPECT_FALSE(house);
    EXPECT_EQ(cell(2, 2).jianzhu, 建筑::学校);
    // The house's effect outlives the house, so it still stands first, followed by the school and
    // the school's own effect.
    EXPECT_EQ(standing(2, 2), (std::vector<std::string>{"vfx 建筑元素", "学校", "vfx 建筑元素"}));
    EXPECT_EQ(storedOnDisk(2, 2), "学校");
    frames(60);
    EXPECT_EQ(standing(2, 2), std::vector<std::string>{"学校"}) << "the effects expire";
    EXPECT_EQ(anchorGrid->parent()->find("Smoke"), nullptr) << "the smoke goes after 1 s";
}

TEST_F(CellEditingTest, ARefusedTapShakesOnceAndTheAnchorComesBack) {
    storeCell("map_1", 7, 7, "学校");
    buildScene();
    frames(1);
    // Noted before the first shake, as the shake moves the anchor itself.
    const engine::Vec2 home = anchor(7, 7).transform().anchoredPosition();
    useElement(元素::建筑元素);
    tap(7, 7);
    // The number serves as a witness: if it is unchanged after the second tap, no new shake was
    // registered.
    const int ticket = UnitManager::Main().rect_number;
    tap(7, 7);  // within 0.25 s: no second shake, the error sound still sounds
    EXPECT_EQ(UnitManager::Main().rect_number, ticket);
    // Two refused taps but one entry: while the error clip is still playing, the second tap does
    // not start it again.
    EXPECT_EQ(sounds(), std::vector<std::string>{"游戏音效/错误"});
    frames(30);
    EXPECT_FALSE(UnitManager::Main().hasLiveMotion(anchor(7, 7)));
    // Compared exactly, not within a tolerance: a small remainder would add up and let the anchor
    // drift with repeated refusals.
    EXPECT_EQ(anchor(7, 7).transform().anchoredPosition(), home);
    tap(7, 7);  // the sound has ended: it plays again
    EXPECT_EQ(sounds(), std::vector<std::string>{"游戏音效/错误"});
}

TEST_F(CellEditingTest, AnimalsNearAChangedCellCheerAndFarOnesDoNot) {
    buildScene();
    frames(1);
    const engine::Vec3 at = anchor(5, 5).transform().position();
    // 12 and 13 units bracket the reach of the cheer, measured from the changed cell. Move both if
    // that reach changes.
    placeAnimal("near", at + engine::Vec3(12, 0, 0));
    placeAnimal("far", at + engine::Vec3(13, 0, 0));
    frames(1);
    place(5, 5, 元素::建筑元素);
    EXPECT_EQ(journal(), std::vector<std::string>{"near cheers at 5_5"});
}

TEST_F(CellEditingTest, AnimalGoesOnEmptyCellsOnlyAndSpeaksWithoutCheers) {
    storeCell("map_1", 1, 1, "住房");
    buildScene();
    frames(1);
    // Stands right at the cell to be used, where a building change would make it cheer. Its
    // silence in the journal below shows that placing an animal is not treated as such a change.
    placeAnimal("neighbour", anchor(4, 4).transform().position());
    frames(1);
    game.selectanimal = true;
    // The animal tab is open but no animal is picked, so the tap has nothing to place.
    game.animal = "";
    tap(4, 4);
    EXPECT_EQ(animals->childCount(), 0u) << "no animal chosen";
    game.animal = "兔子";
    tap(1, 1);
    EXPECT_EQ(animals->childCount(), 0u) << "a house stands there";
    tap(4, 4);
    // ASSERT, because child(0) is used next. The two taps before it left the container empty, so
    // this child can only come from the last one.
    ASSERT_EQ(animals->childCount(), 1u);
    engine::Object* rabbit = animals->child(0);
    EXPECT_EQ(grid().g.get(), rabbit);
    const engine::Vec3 placed = rabbit->transform().position(),
                       at = anchor(4, 4).transform().position();
    // Only x and y are compared; the depth of the animal is left open.
    EXPECT_NEAR(placed.x, at.x, 1e-4);
    EXPECT_NEAR(placed.y, at.y, 1e-4);
    EXPECT_EQ(journal(), std::vector<std::string>{"兔子 talks"});
    EXPECT_TRUE(sounds().empty());
    EXPECT_EQ(stored(4, 4), "") << "animals are not stored";
    EXPECT_EQ(cell(4, 4).jianzhu, 建筑::空地);
}

}  // namespace
}  // namespace town::testing
