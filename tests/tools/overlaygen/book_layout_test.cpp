// Which entries the collection book's pages hold: every building kind once,
// fused and ready-made entries beside the kind that fuses, and fusion tables
// the book cannot place refused before anything is written.

#include "tools/overlaygen/book_layout.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "game/base/catalogue.h"

namespace overlaygen {
namespace {

std::vector<FusionPair> realFusionTable() {
    return readFusionTable(std::string(TOWN_SOURCE_DIR) + "/assets/fusion.json");
}

TEST(BookPages, EveryKindHasOneEntryAndEveryBigKindAFusedAndAReadyMadeOne) {
    const auto pages = bookPages(realFusionTable());
    ASSERT_EQ(pages.size(), bookTabs().size());
    // Counts per kind name, so a kind that sits on two pages shows up as 2 instead of being
    // overwritten.
    std::map<std::string, int> plain, fused, readyMade;
    for (const BookPage& page : pages) {
        for (const BookEntry& entry : page.entries) {
            switch (entry.kind) {
                case BookEntry::Kind::plain: ++plain[entry.name]; break;
                case BookEntry::Kind::fused: ++fused[entry.name]; break;
                case BookEntry::Kind::readyMade: ++readyMade[entry.name]; break;
            }
        }
    }
    // Starts at 1, so the kind with value 0 is not expected in the book.
    for (int v = 1; v < town::kKindCount; ++v) {
        const std::string kind = town::toText(static_cast<town::建筑>(v));
        SCOPED_TRACE(kind);
        // Must be read before the next line, because fused[kind] inserts a zero entry and count
        // would then be 1 for a plain kind too.
        const bool big = fused.count(kind) > 0;
        // A kind is either plain or fused. 高楼大厦 has a fused entry, so it counts 0 + 1 and needs
        // one ready-made entry; a plain kind counts 1 + 0 and must have no ready-made one.
        EXPECT_EQ(plain[kind] + fused[kind], 1) << "one way to look it up";
        EXPECT_EQ(readyMade[kind], big ? 1 : 0);
    }
}

TEST(BookPages, AKindSitsOnThePageOfItsFirstRecipeWithItsFusedFormsBehindIt) {
    const auto pages = bookPages(realFusionTable());
    // Finds a page by its tab and returns a reference into pages, which is why the loop variable
    // is a reference as well. For an unknown tab it records a failure and hands back the first
    // page, so the remaining checks can still run.
    auto page = [&](const std::string& tab) -> const BookPage& {
        for (const BookPage& candidate : pages)
            if (candidate.tab == tab) return candidate;
        ADD_FAILURE() << tab;
        return pages.front();
    };
    const auto& building = page("建筑").entries;
    // Guards the indexes 0 to 2 used below.
    ASSERT_GE(building.size(), 3u);
    EXPECT_EQ(building[0].name, "住房") << "empty ground and the building tool";
    // The fused form follows its unit directly and the ready-made form comes after it, so the
    // order of the entries is part of what is tested.
    EXPECT_EQ(building[1].kind, BookEntry::Kind::fused);
    EXPECT_EQ(building[1].unit, "住房");
    EXPECT_EQ(building[1].name, "高楼大厦");
    EXPECT_EQ(building[2].kind, BookEntry::Kind::readyMade);
    EXPECT_EQ(page("水").entries[0].name, "水");
    EXPECT_EQ(page("道路").entries[0].name, "小马路");
}

TEST(BookPages, FusionTablesTheBookCannotPlaceAreRefused) {
    // Each table holds a single pair, so the refusal can only come from that pair. The first fails
    // on its small side, the second on its big side.
    const std::vector<std::vector<FusionPair>> bad = {
        {{"空想", "高楼大厦"}},  // not a kind
        {{"高楼大厦", "山地森林"}},  // a kind no recipe makes has no page
    };
    for (const auto& table : bad) {
        SCOPED_TRACE(table[0].small);
        EXPECT_THROW(bookPages(table), LayoutError);
    }
    const std::filesystem::path broken =
        std::filesystem::temp_directory_path() / "overlaygen_broken_fusion.json";
    // The text is valid JSON but the pair lacks "big". The reader must refuse this itself, before
    // bookPages sees the table.
    std::ofstream(broken) << R"([{"small": "住房"}])";
    EXPECT_THROW(readFusionTable(broken.string()), LayoutError);
    std::filesystem::remove(broken);
}

TEST(BookCanvas, PagesAreScrollViewsOfTheirOwnEntriesAndStartHidden) {
    // The tree goes from the canvas to its child "click", then to one page per tab, then to the
    // entries of that page.
    const Json canvas = bookCanvas(bookPages(realFusionTable()));
    // Points into canvas, which is const and outlives it.
    const Json* click = nullptr;
    for (const Json& child : canvas["children"])
        if (child["name"] == "click") click = &child;
    ASSERT_NE(click, nullptr);
    ASSERT_EQ((*click)["children"].size(), bookTabs().size());
    for (const Json& page : (*click)["children"]) {
        SCOPED_TRACE(page["name"].get<std::string>());
        // A scale of zero on all axes is how a page starts hidden.
        EXPECT_EQ(page["scale"], Json::array({0, 0, 0}));
        bool scrolls = false;
        // A ScrollRect alone is not enough; its content must be ".".
        for (const Json& component : page["components"])
            if (component["type"] == "ScrollRect") scrolls = component["content"] == ".";
        EXPECT_TRUE(scrolls);
        for (const Json& entry : page["children"]) {
            // The Button has to be among the entry's own components. One on a child of the entry
            // would not count.
            bool tappable = false;
            for (const Json& component : entry["components"])
                if (component["type"] == "Button") tappable = true;
            EXPECT_TRUE(tappable) << entry["name"];
        }
    }
}

}  // namespace
}  // namespace overlaygen
