// The collection book on its generated canvas: the first opening, which
// recipe explains a kind, locked entries and where the highlight goes, the
// page and entry restored after a restart, the highlight across page
// changes, names no recipe makes, the interstitial rhythm of closing, and
// scrolling a page without tapping its entries.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "game/ads/analytics.h"
#include "game/ads/interstitial_counters.h"
#include "game/book/entry_buttons.h"
#include "tests/game/book/book_world.h"

namespace town::testing {
namespace {

// What the preference file holds once the flushes asked for so far are done.
std::string savedText(BookWorld& world, const std::string& key) {
    // A flush may still be under way, so the file is read only after the wait. The second store
    // loads from disk, which shows what was really saved and not what the world's own store holds
    // in memory.
    world.store->waitForFlushes();
    engine::Log quiet;
    quiet.setEchoToStderr(false);
    engine::PreferenceStore reread(world.data.root() / "prefs.dat", quiet);
    reread.load();
    return reread.getString(key);
}

bool heard(const std::vector<std::string>& sounds, const std::string& clip) {
    return std::find(sounds.begin(), sounds.end(), clip) != sounds.end();
}

TEST(BookOpening, FirstOpeningEverSelectsTheBuildingPageAndShowsTheHouse) {
    struct Case {
        bool houseBuilt;
        const char* display;
    };
    for (const Case c : {Case{false, "未知创建"}, Case{true, "创建"}}) {
        SCOPED_TRACE(c.display);
        BookWorld world;
        // The unlock entry is written before the canvas is made, so the first display can already
        // depend on it.
        if (c.houseBuilt) world.unlock("住房");
        world.openBook();

        EXPECT_EQ(world.prefText("LastGameSelect"), "建筑");
        // The line above reads the store in memory and this one the file, so together they show
        // that opening the book also asks for a flush.
        EXPECT_EQ(savedText(world, "LastGameSelect"), "建筑") << "saved at once";
        EXPECT_EQ(world.display(), c.display);
        EXPECT_EQ(world.prefText("showName"), "住房");
        EXPECT_EQ(world.sprite("select/建筑"), "TuJian/Select/建筑");
        EXPECT_EQ(world.sprite("select/水"), "TuJian/NoSelect/水");
        // Pages are shown and hidden by their scale: 1 for the selected page, 0 for the others.
        EXPECT_EQ(world.pageScale("建筑"), 1);
        EXPECT_EQ(world.pageScale("电"), 0);
        EXPECT_TRUE(heard(world.takeSounds(), "按钮音效/建筑元素"));
        EXPECT_EQ(Analytics::Main().events(), std::vector<std::string>{"点击提示"});
        EXPECT_FALSE(world.at("light").activeSelf()) << "no entry tapped yet";
    }
}

TEST(BookDisplays, FillTheirImagesFromTheRecipeThatMakesTheKind) {
    BookWorld world;
    // Two recipes make a school; the first in table order explains it.
    GameManager::Main().list = {{建筑::住房, 元素::电元素, 建筑::学校},
                                {建筑::空地, 元素::建筑元素, 建筑::学校},
                                {建筑::空地, 元素::建筑元素, 建筑::住房}};
    // The last row of the short table makes the house, which the first opening shows before the
    // school is asked for.
    world.unlock("学校");
    world.openBook();
    world.manager().Show("学校");
    // The display is replaced during play, so a frame is run before its pictures are read.
    world.frames(1);
    ASSERT_EQ(world.display(), "合成");
    EXPECT_EQ(world.sprite("show/合成/建筑"), "Buildings/1x1/住房");
    EXPECT_EQ(world.sprite("show/合成/元素"), "TuJian/Yuansu/电元素");
    EXPECT_EQ(world.sprite("show/合成/结果"), "Buildings/1x1/学校");
    // Native size: 128 x 168 pixels at 64 per unit on a canvas of 100.
    const engine::Vec2 size = world.at("show/合成/结果").transform().rectSize();
    // 128 / 64 * 100 gives 200 for the width, and 168 / 64 * 100 gives 262.5 for the height.
    EXPECT_FLOAT_EQ(size.x, 200);
    EXPECT_FLOAT_EQ(size.y, 262.5f);
}

TEST(BookDisplays, FusedDisplayShowsFourSmallBuildingsAndTheBigOne) {
    BookWorld world;
    world.unlock("高楼大厦");
    world.openBook();
    // The first name is the small building that fills all four places, the second is the result
    // they form.
    world.manager().ShowFusion("住房", "高楼大厦");
    world.frames(1);
    ASSERT_EQ(world.display(), "组合");
    for (const char* each : {"建筑_1", "建筑_2", "建筑_3", "建筑_4"})
        EXPECT_EQ(world.sprite(std::string("show/组合/") + each), "Buildings/1x1/住房");
    EXPECT_EQ(world.sprite("show/组合/结果"), "Buildings/4x4/高楼大厦");
    // The two flags store which sort of display came last. A fused one sets showFusion and leaves
    // showBuy at 0, and a reopened book restores its display to match.
    EXPECT_EQ(world.prefInt("showFusion"), 1);
    EXPECT_EQ(world.prefInt("showBuy"), 0);
}

TEST(BookDisplays, AKindNoRecipeMakesShowsNothingAndKeepsTheStoredEntry) {
    // The first name is a real kind without a recipe and the second is no kind at all; both must
    // end the same way.
    for (const char* name : {"高楼大厦", "不是建筑"}) {
        SCOPED_TRACE(name);
        BookWorld world;
        world.openBook();
        // Makes the school the stored entry. Without this tap it would still be the house from the
        // first opening, and a wrong reset to the house would go unnoticed.
        world.tap("click/建筑/学校");
        world.frames(1);
        world.manager().Show(name);
        world.frames(1);
        EXPECT_EQ(world.display(), "") << "the old display is gone, no new one";
        EXPECT_EQ(world.prefText("showName"), "学校");
        EXPECT_EQ(world.prefInt("showFusion"), 0);
        EXPECT_EQ(world.prefInt("showBuy"), 0);
    }
}

// --- entries -------------------------------------------------------------------

TEST(BookEntries, LockedEntriesStayTappableAndTheirHighlightSitsHigher) {
    struct Case {
        const char* path;
        const char* discovered;  // the unlock entry set before opening, or none
        const char* display;
        // Height of the highlight above the entry's position, in canvas units and not in screen
        // pixels.
        float rise;
    };
    const Case cases[] = {
        {"click/建筑/学校", nullptr, "未知合成", kLockedLightRise},
        {"click/建筑/学校", "学校", "合成", kPlainLightRise},
        {"click/建筑/高楼大厦", nullptr, "未知组合", kLockedLightRise},
        {"click/建筑/高楼大厦", "高楼大厦", "组合", kFusionLightRise},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + (c.discovered ? " discovered" : " locked"));
        BookWorld world;
        if (c.discovered) world.unlock(c.discovered);
        world.openBook();
        engine::Object& entry = world.at(c.path);
        const bool locked = c.discovered == nullptr;
        // A locked entry's own image is fully transparent and its LockBox child shows the picture
        // instead. The entry keeps its button, so the tap below still works.
        EXPECT_EQ(entry.getComponent<engine::Image>()->color.a, locked ? 0.0f : 1.0f);
        engine::Object* box = entry.find("LockBox");
        EXPECT_EQ(box != nullptr, locked);
        // Discards the sounds of the opening, so that those read after the tap come from the tap.
        world.takeSounds();

        world.tap(c.path);
        world.frames(1);
        EXPECT_EQ(world.display(), c.display);
        const auto sounds = world.takeSounds();
        EXPECT_TRUE(std::any_of(sounds.begin(), sounds.end(), [](const std::string& s) {
            // A backward search from position 0 can match only at the very start, so this is a
            // prefix test. Whichever clip of that folder was played passes.
            return s.rfind("随机音效/", 0) == 0;
        }));
        engine::Object& light = world.at("light");
        EXPECT_TRUE(light.activeSelf());
        // Measured on the reference layout: the canvas is drawn at 2/3 on 1280 x 720.
        const float scale = world.book->getComponent<engine::Canvas>()->scaleFactor();
        EXPECT_NEAR(scale, 720.0f / 1080.0f, 1e-4);
        // Positions are in screen pixels, so the rise is scaled first: 30 canvas units would be 20
        // pixels at a scale of 2/3.
        EXPECT_FLOAT_EQ(light.transform().position().y,
                        entry.transform().position().y + c.rise * scale);
        EXPECT_FLOAT_EQ(light.transform().position().x, entry.transform().position().x);
    }
}

TEST(BookEntries, ALockBoxShowsTheEntrysOwnPictureAndAFusedOneAtSevenTenths) {
    struct Case {
        const char* path;
        const char* picture;
        float scale;
    };
    for (const Case c : {Case{"click/建筑/学校", "Buildings/1x1/学校", 1.0f},
                         Case{"click/建筑/高楼大厦", "Buildings/4x4/高楼大厦", 0.7f}}) {
        SCOPED_TRACE(c.path);
        BookWorld world;
        world.openBook();
        engine::Object* fusion = world.at(c.path).find("LockBox/Fusion");
        // Leaves the test here when the child is missing, because the lines below read through the
        // pointer.
        ASSERT_NE(fusion, nullptr);
        auto* image = fusion->getComponent<engine::Image>();
        ASSERT_TRUE(image->sprite);
        EXPECT_EQ(image->sprite->path, c.picture);
        EXPECT_FLOAT_EQ(fusion->transform().localScale().x, c.scale);
    }
}

TEST(BookEntries, ReadyMadeEntriesAreNeverLocked) {
    BookWorld world;
    world.openBook();
    // The page's second 高楼大厦 is the ready-made one, after the fused entry.
    engine::Object& page = world.at("click/建筑");
    // Two children share one name and a path reaches only the first, so the page is walked in
    // order and both are gathered.
    std::vector<FusionClickButton*> entries;
    for (const auto& child : page.children()) {
        if (child->name() != "高楼大厦") continue;
        entries.push_back(child->getComponent<FusionClickButton>());
    }
    // The checks below index both entries, so the test must end here if either is missing.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_FALSE(entries[0]->isbuy);
    EXPECT_TRUE(entries[0]->islock);
    EXPECT_TRUE(entries[1]->isbuy);
    EXPECT_FALSE(entries[1]->islock);
    world.during([&] { entries[1]->object().getComponent<engine::Button>()->press(); });
    world.frames(1);
    EXPECT_EQ(world.display(), "购买");
    // The ready-made building takes its picture from the 1x1 folder, while the fused one of the
    // same name takes it from 4x4.
    EXPECT_EQ(world.sprite("show/购买/结果"), "Buildings/1x1/高楼大厦");
}

// --- remembering ---------------------------------------------------------------

TEST(BookMemory, ReopeningAfterARestartShowsThePageAndTheEntryShownLast) {
    struct Case {
        const char* page;
        // An index is used since the page holds two entries named 咖啡厅, which a path could not tell
        // apart.
        int entryIndex;  // on that page
        const char* display;
        const char* showName;
        int showFusion, showBuy;
        const char* unitName;
        const char* fusionName;
    };
    // The 电 page: 风车, 甜品店, its fused 咖啡厅 and the ready-made 咖啡厅.
    const Case cases[] = {
        {"电", 1, "未知合成", "甜品店", 0, 0, "", ""},
        // A fused entry leaves showName as the first opening wrote it.
        {"电", 2, "未知组合", "住房", 1, 0, "甜品店", "咖啡厅"},
        {"电", 3, "购买", "咖啡厅", 0, 1, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.display);
        // Two worlds stand for two runs of the game: this one stores the page and the entry, and
        // the second knows of them only through the preference file.
        BookWorld first;
        first.openBook();
        first.tap(std::string("select/") + c.page);
        first.during([&] {
            first.at(std::string("click/") + c.page)
                .child(c.entryIndex)
                ->getComponent<engine::Button>()
                ->press();
        });
        first.tap("back");
        // Gives the closed canvas time to go before its absence is checked.
        first.frames(2);
        ASSERT_FALSE(first.bookOpen());
        EXPECT_EQ(savedText(first, "showName"), c.showName);

        BookWorld restarted;
        // Has to come before the book opens, because it replaces the store from which the book
        // restores its page and entry. It also waits for the first world's pending flushes.
        restarted.readPrefsOf(first);
        restarted.openBook();
        EXPECT_EQ(restarted.display(), c.display);
        EXPECT_EQ(restarted.sprite(std::string("select/") + c.page),
                  std::string("TuJian/Select/") + c.page);
        EXPECT_EQ(restarted.pageScale(c.page), 1);
        // A first opening would show this page, so its scale of 0 proves that the remembered page
        // was used.
        EXPECT_EQ(restarted.pageScale("建筑"), 0);
        EXPECT_EQ(restarted.prefInt("showFusion"), c.showFusion);
        EXPECT_EQ(restarted.prefInt("showBuy"), c.showBuy);
        // Only a fused display needs two names to be restored. For the other rows the empty
        // strings in the table are not compared.
        if (c.showFusion) {
            EXPECT_EQ(restarted.prefText("unitName"), c.unitName);
            EXPECT_EQ(restarted.prefText("fusionName"), c.fusionName);
        }
    }
}

TEST(BookHighlight, HidesOnAnotherPageAndComesBackOnItsOwn) {
    BookWorld world;
    world.openBook();
    world.tap("click/建筑/学校");
    engine::Object& light = world.at("light");
    // A copy of the position, taken before any page change, to compare with the place where the
    // highlight comes back.
    const engine::Vec3 place = light.transform().position();
    ASSERT_TRUE(light.activeSelf());

    world.tap("select/道路");
    EXPECT_FALSE(light.activeSelf());
    // A second foreign page in a row: moving between two pages that don't own the highlight must
    // not bring it back.
    world.tap("select/水");
    EXPECT_FALSE(light.activeSelf());
    world.tap("select/建筑");
    EXPECT_TRUE(light.activeSelf()) << "back on the page where it was left";
    EXPECT_FLOAT_EQ(light.transform().position().y, place.y);

    world.tap("select/水");
    // The tap moves the highlight to this page, which from now on is the only one that shows it.
    world.tap("click/水/消防站");
    EXPECT_TRUE(light.activeSelf());
    EXPECT_FLOAT_EQ(light.transform().position().x,
                    world.at("click/水/消防站").transform().position().x);
    world.tap("select/建筑");
    EXPECT_FALSE(light.activeSelf()) << "it was left on the water page";
}

// --- closing -------------------------------------------------------------------

TEST(BookClosing, EveryThirdCloseOfAProcessPassesThroughAnInterstitial) {
    // One world serves all five closes, because the counter lives in its context. After the closes
    // tujianIndex reads 1, 2, 0, 1 and 2.
    BookWorld world;
    for (int close = 1; close <= 5; ++close) {
        SCOPED_TRACE(close);
        world.openBook();
        // Discards the sounds of the opening, so the return sound found below belongs to the
        // close.
        world.takeSounds();
        world.tap("back");
        const bool interstitial = close == 3;
        EXPECT_EQ(world.bookOpen(), interstitial) << "open until the interstitial ends";
        world.frames(1);
        EXPECT_FALSE(world.bookOpen());
        EXPECT_TRUE(heard(world.takeSounds(), "按钮音效/返回"));
        EXPECT_EQ(InterstitialCounters::of(world.context).tujianIndex, interstitial ? 0 : close % 3);
        // The canvas is gone after the close, so the pointer is cleared until openBook sets it
        // again.
        world.book = nullptr;
    }
    // The log serves as the record of what was shown, and five closes contain a single third one.
    int shown = 0;
    for (const auto& line : world.context.log().recent())
        if (line.text == "展示插屏广告") ++shown;
    EXPECT_EQ(shown, 1);
}

// --- scrolling -------------------------------------------------------------------

TEST(BookPages, ADragScrollsThePageAndTapsNoEntry) {
    BookWorld world;
    world.openBook();
    world.tap("select/电");
    engine::Object& entry = world.at("click/电/甜品店");
    const engine::Vec2 start = entry.transform().position().xy();
    const float pageY = world.at("click/电").transform().anchoredPosition().y;
    world.frames(1);
    world.takeSounds();

    // The press starts right on an entry, where a release without movement would be a tap.
    world.input->feedMouseButton(0, true, start);
    world.frames(1);
    // The pointer moves 15 pixels a frame for ten frames, 150 in all, so the page sees a gradual
    // drag and not one jump.
    for (int step = 1; step <= 10; ++step) {
        world.input->feedMouseMove(start + engine::Vec2{0, 15.0f * step});
        world.frames(1);
    }
    world.input->feedMouseButton(0, false, start + engine::Vec2{0, 150});
    world.frames(2);

    // At a scale of 2/3 the 150 pixels are 225 canvas units, so a bound of 50 checks the direction
    // and a clear movement, not the exact distance.
    EXPECT_GT(world.at("click/电").transform().anchoredPosition().y, pageY + 50)
        << "the page moved up with the pointer";
    EXPECT_EQ(world.display(), "未知创建") << "still the house of the first opening";
    for (const std::string& sound : world.takeSounds())
        EXPECT_NE(sound.rfind("随机音效/", 0), 0u) << "no entry was tapped";
}

}  // namespace
}  // namespace town::testing
