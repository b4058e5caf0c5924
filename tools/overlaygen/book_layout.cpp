/*
 * Works out which entries the collection book has and builds the JSON trees of its canvas and
 * displays. The data side runs first: the fusion pairs are read from their file, checked against
 * the recipe table and sorted into pages, with any fault thrown as a LayoutError. The canvas side
 * then turns those finished pages into scrolling grids and sets them among tabs, card, highlight
 * and back button, without checking them again. The display templates need no pages at all; they
 * are fixed arrangements built from the same small helpers, and the known and unknown variants
 * share their positions.
 */
#include "tools/overlaygen/book_layout.h"

#include <fstream>
#include <map>

#include "game/base/catalogue.h"
#include "game/base/recipe.h"

namespace overlaygen {

namespace {

// Canvas layout (1920 x 1080 reference, origin at the centre).
constexpr double kPagesX = -330, kPagesY = -75, kPagesWidth = 960, kPagesHeight = 700;
// The card's left edge is at 520 - 280 = 240 and the pages' right edge at -330 + 480 = 150, which
// leaves a gap of 90. Widening either one eats into it.
constexpr double kShowX = 520, kShowY = -75, kShowWidth = 560, kShowHeight = 700;
constexpr int kColumns = 5;
// Five cells take 5 * 190 = 950 of the page's 960 units, so a wider cell or a sixth column would
// run past the view, which clips.
constexpr double kCellWidth = 190, kCellHeight = 230, kPageMargin = 40;
// Entry pictures: a 1 x 1 building (128 x 168 pixels) and a big one (256 x 320).
constexpr double kSmallWidth = 114, kSmallHeight = 150;
// Keeps the 256 : 320 proportion, and still fits inside a 190 x 230 cell.
constexpr double kBigWidth = 160, kBigHeight = 200;
// The lock box is drawn at this scale, so that a picture at its native size
// (200 x 262.5 units) matches a small entry.
constexpr double kLockBoxScale = 0.57;
// Buildings shown on a display at native size, scaled by these.
constexpr double kResultScale = 1.0, kBigResultScale = 0.55, kInputScale = 0.6,
                 kFusingScale = 0.42, kIconScale = 1.4;
constexpr const char* kSilhouette = "#2B3A44FF";

// x and y give the entry's centre, measured from the middle of the page's top edge, so y is
// negative. Plain entries carry just the image and button; the other two kinds add a
// FusionClickButton and a small mark that hangs over the lower right of the picture.
Json entryObject(const BookEntry& entry, double x, double y) {
    const bool big = entry.kind == BookEntry::Kind::fused;
    // Only the fused entry uses the 4x4 picture. The ready-made entry bears the same big kind's
    // name but takes its picture from the 1x1 folder and the small size.
    const std::string sprite = (big ? "Buildings/4x4/" : "Buildings/1x1/") + entry.name;
    Json components = Json::array({image(sprite, true), button()});
    Json children = Json::array();
    switch (entry.kind) {
        case BookEntry::Kind::plain:
            break;
        case BookEntry::Kind::fused:
            components.push_back(
                {{"type", "FusionClickButton"}, {"unit", entry.unit}, {"fusion", entry.name}});
            children.push_back(picture("four", "TuJian/four", rect(vec(58, -78), vec(72, 44))));
            break;
        case BookEntry::Kind::readyMade:
            components.push_back({{"type", "FusionClickButton"}, {"isbuy", true}});
            children.push_back(picture("shop", "TuJian/shop", rect(vec(52, -62), vec(60, 60))));
            break;
    }
    const Json size = big ? vec(kBigWidth, kBigHeight) : vec(kSmallWidth, kSmallHeight);
    // The third argument of rect is the anchor, here the top centre; the pivot keeps its default,
    // the middle of the picture.
    return object(entry.name, rect(vec(x, y), size, vec(0.5, 1)), components, children);
}

// A page: the content of its own scroll view, whose view is "click".
Json pageObject(const BookPage& page) {
    // Rounds up to whole rows: 11 entries give (11 + 4) / 5 = 3 rows and a height of 3 * 230 + 80
    // = 770, more than the 700 of the view, so that page scrolls. An empty page has no rows and is
    // just its two margins, 80 high.
    const int rows = (static_cast<int>(page.entries.size()) + kColumns - 1) / kColumns;
    const double height = rows * kCellHeight + 2 * kPageMargin;
    Json entries = Json::array();
    for (std::size_t i = 0; i < page.entries.size(); ++i) {
        const int column = static_cast<int>(i) % kColumns, row = static_cast<int>(i) / kColumns;
        // Centres the columns on the page: column 0 lies at -2 * 190 = -380, column 2 at 0 and
        // column 4 at 380.
        const double x = (column - (kColumns - 1) / 2.0) * kCellWidth;
        // Rows count downwards from the top edge: row 0 is at -(40 + 115) = -155, row 1 at -385.
        const double y = -(kPageMargin + kCellHeight / 2 + row * kCellHeight);
        entries.push_back(entryObject(page.entries[i], x, y));
    }
    // Anchor and pivot are both at the top centre, so a taller page grows downwards and starts at
    // its first row. The fully transparent image is there to take touches, so that a drag
    // beginning between two entries still scrolls.
    Json pageNode =
        object(page.tab, rect(vec(0, 0), vec(kPagesWidth, height), vec(0.5, 1), vec(0.5, 1)),
               Json::array({colour("#FFFFFF00", true),
                            {{"type", "ScrollRect"},
                             {"content", "."},
                             {"viewport", ".."},
                             {"horizontal", false},
                             {"vertical", true}}}),
               entries);
    // Pages are shown by scale; the book opens the stored one.
    pageNode["scale"] = Json::array({0, 0, 0});
    return pageNode;
}

Json tabsObject() {
    Json tabs = Json::array();
    const auto& names = bookTabs();
    const double width = 200, spacing = 206;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // Spreads the tabs evenly about the strip's middle: five tabs land at -412, -206, 0, 206
        // and 412, with 6 units between neighbours.
        const double x = (static_cast<double>(i) - (names.size() - 1) / 2.0) * spacing;
        tabs.push_back(object(names[i], rect(vec(x, 0), vec(width, 105)),
                              Json::array({image("TuJian/NoSelect/" + names[i], true), button()})));
    }
    return object("select", rect(vec(kPagesX + 40, 395), vec(spacing * names.size(), 120)),
                  Json::array(), tabs);
}

// The pivot at 0.85 of the height puts 25.5 of the glow's 170 units above the point where it is
// placed and 144.5 below. It starts inactive.
Json lightObject() {
    // The book places the highlight some way above the entry's centre (higher
    // over a locked one); the glow hangs below that point, onto the entry,
    // with a hand pointing down at it.
    Json glow = object("light", rect(vec(0, 0), vec(170, 170), vec(0.5, 0.5), vec(0.5, 0.85)),
                       Json::array({image("TuJian/light")}),
                       Json::array({picture("hand", "TuJian/pointer",
                                            rect(vec(0, 10), vec(90, 90)))}));
    return inactive(glow);
}

// --- displays -------------------------------------------------------------------

Json displayRoot(const std::string& name, Json children) {
    // Leaves 20 units free on every side of the card. Children are placed from the centre, so a
    // display has 260 units to either side and 330 up and down.
    return object(name, rect(vec(0, 0), vec(kShowWidth - 40, kShowHeight - 40)), Json::array(),
                  std::move(children));
}

Json plus(double x, double y) { return picture("plus", "TuJian/plus", rect(vec(x, y), vec(64, 64))); }
Json arrow(double y) { return picture("arrow", "TuJian/arrow_down", rect(vec(0, y), vec(88, 88))); }
Json unknown(const std::string& name, double x, double y, double side) {
    return picture(name, "TuJian/unknown", rect(vec(x, y), vec(side, side)));
}
Json ground(double x, double y) {
    return picture("空地", "Sprite/Game/草地格", rect(vec(x, y), vec(170, 170)));
}
// An image the book fills with a picture at its native size.
Json filled(const std::string& name, double x, double y, double scale) {
    // The empty sprite name makes image() leave the key out. The 100 x 100 size is a placeholder;
    // the scale sits on the node itself, so it still applies once the picture's native size
    // replaces it.
    return scaled(picture(name, "", rect(vec(x, y), vec(100, 100))), scale);
}
Json hidden(const std::string& name, double x, double y, double scale) {
    Json node = filled(name, x, y, scale);
    // Index 0 is the Image, the one component picture() creates. Putting another component before
    // it there would tint the wrong one.
    node["components"][0]["color"] = kSilhouette;
    return node;
}
// Has to come after the result in a display's child list, since later siblings are drawn on top.
Json badge(double x, double y) { return unknown("问号", x, y, 96); }

// The arrow, 88 high, spans 18 to 106, just below the ground picture of the top row, which ends at
// 205 - 85 = 120.
constexpr double kRowY = 205, kArrowY = 62, kResultY = -150;

Json creation() {
    return displayRoot("创建", Json::array({filled("元素", -130, kRowY, kIconScale), plus(0, kRowY),
                                           ground(130, kRowY), arrow(kArrowY),
                                           filled("结果", 0, kResultY, kResultScale)}));
}
// Same places as creation(), but the element becomes a question picture and the result a
// silhouette with a badge. The ground stays visible.
Json unknownCreation() {
    return displayRoot("未知创建",
                       Json::array({unknown("元素", -130, kRowY, 130), plus(0, kRowY), ground(130, kRowY),
                                    arrow(kArrowY), hidden("结果", 0, kResultY, kResultScale),
                                    badge(0, kResultY)}));
}
Json combination() {
    return displayRoot("合成", Json::array({filled("建筑", -130, kRowY, kInputScale), plus(0, kRowY),
                                           filled("元素", 130, kRowY, kIconScale), arrow(kArrowY),
                                           filled("结果", 0, kResultY, kResultScale)}));
}
// Both inputs are replaced here, unlike in the unknown creation, because neither is the same for
// all recipes.
Json unknownCombination() {
    return displayRoot("未知合成", Json::array({unknown("建筑", -130, kRowY, 130), plus(0, kRowY),
                                              unknown("元素", 130, kRowY, 130), arrow(kArrowY),
                                              hidden("结果", 0, kResultY, kResultScale),
                                              badge(0, kResultY)}));
}
// Four buildings in a 2 x 2 square as the map shows it: back, left, right, front.
Json fusing(bool known) {
    // The square's middle is at (0, 212). Back comes first and front last so that nearer buildings
    // overlap those behind them; the order also fixes the numbers in the names, 建筑_1 for the back
    // to 建筑_4 for the front.
    const std::pair<double, double> places[] = {{0, 262}, {-82, 212}, {82, 212}, {0, 162}};
    Json out = Json::array();
    for (int i = 0; i < 4; ++i) {
        const std::string name = "建筑_" + std::to_string(i + 1);
        auto [x, y] = places[i];
        out.push_back(known ? filled(name, x, y, kFusingScale) : unknown(name, x, y, 80));
    }
    return out;
}
Json fusion(bool known) {
    // Starts from the four buildings and appends the rest. Arrow and result sit 12 and 20 units
    // lower than in the other displays, because the front building's centre is down at 162.
    Json children = fusing(known);
    children.push_back(arrow(kArrowY - 12));
    children.push_back(known ? filled("结果", 0, kResultY - 20, kBigResultScale)
                             : hidden("结果", 0, kResultY - 20, kBigResultScale));
    if (!known) children.push_back(badge(0, kResultY - 20));
    return displayRoot(known ? "组合" : "未知组合", children);
}
Json readyMade() {
    return displayRoot("购买", Json::array({picture("shop", "TuJian/shop", rect(vec(0, kRowY), vec(140, 140))),
                                           arrow(kArrowY), filled("结果", 0, kResultY, kResultScale)}));
}
// Laid over a locked entry: the entry's picture as a silhouette in a grey
// frame, with a padlock standing on top.
Json lockBox() {
    Json fusionImage = picture("Fusion", "", rect(vec(0, 0), vec(100, 100)));
    fusionImage["components"][0]["color"] = kSilhouette;
    // The padlock spans 110 to 230 in height while the frame ends at 185, so it rises 45 units
    // above the frame. Scaled as a whole, the frame comes to 171 x 210.9 units.
    Json box = object("LockBox", rect(vec(0, 0), vec(300, 370)),
                      Json::array({image("TuJian/lockframe")}),
                      Json::array({fusionImage, picture("lock", "TuJian/lock",
                                                        rect(vec(0, 170), vec(120, 120)))}));
    return scaled(box, kLockBoxScale);
}

}  // namespace

const std::vector<std::string>& bookTabs() {
    // This order sets both the row of tabs and the order of the pages. The names must equal the
    // element names without 元素, or bookPages() finds no page for a recipe.
    static const std::vector<std::string> tabs = {"建筑", "道路", "水", "电", "植物"};
    return tabs;
}

std::vector<FusionPair> readFusionTable(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw LayoutError(path + ": cannot be read");
    nlohmann::json table;
    try {
        // Parser errors are rethrown as LayoutError with the path in front, so callers have one
        // type to catch.
        table = nlohmann::json::parse(in);
    } catch (const nlohmann::json::exception& error) {
        throw LayoutError(path + ": " + error.what());
    }
    if (!table.is_array()) throw LayoutError(path + ": not a list of pairs");
    std::vector<FusionPair> pairs;
    // Entries are numbered from 0 in the message. Further keys in a row are ignored, and an empty
    // list gives no pairs.
    for (std::size_t i = 0; i < table.size(); ++i) {
        const auto& row = table[i];
        if (!row.is_object() || !row.contains("small") || !row.contains("big") ||
            !row["small"].is_string() || !row["big"].is_string())
            throw LayoutError(path + ": entry " + std::to_string(i) + " needs small and big names");
        pairs.push_back({row["small"].get<std::string>(), row["big"].get<std::string>()});
    }
    return pairs;
}

std::vector<BookPage> bookPages(const std::vector<FusionPair>& fusion) {
    const auto recipes = town::MakeRecipeTable();
    // Holds pointers into `fusion`, which stays unchanged for the whole call. Pairs with the same
    // small kind keep their order in the file.
    std::map<std::string, std::vector<const FusionPair*>> fusesInto;
    for (const FusionPair& pair : fusion) {
        const auto small = town::fromText<town::建筑>(pair.small);
        if (!small || !town::fromText<town::建筑>(pair.big))
            throw LayoutError("fusion.json: " + pair.small + " → " + pair.big +
                              " is not a pair of building kinds");
        // Fused entries are added only while placing the small kind's plain entry, so without this
        // check such a pair would be dropped silently.
        if (!town::FindMaking(recipes, *small))
            throw LayoutError("fusion.json: no recipe makes " + pair.small +
                              ", so its fused entry has no page");
        fusesInto[pair.small].push_back(&pair);
    }
    std::vector<BookPage> pages;
    for (const std::string& tab : bookTabs()) pages.push_back({tab, {}});
    std::vector<bool> placed(town::kKindCount, false);
    for (const town::合成列表& recipe : recipes) {
        const int value = static_cast<int>(recipe.hechengjieguo);
        // Later recipes for a kind already placed are skipped, which is why the first one decides
        // the page.
        if (placed[value]) continue;
        placed[value] = true;
        std::string element = town::toText(recipe.yuansu);
        // Cuts the ending by its length in bytes, turning 水元素 into 水. It relies on every element's
        // text ending in 元素.
        element = element.substr(0, element.size() - std::string("元素").size());
        // The pointer into `pages` stays valid because the list of pages no longer grows; only the
        // entries inside a page do.
        BookPage* page = nullptr;
        for (BookPage& candidate : pages)
            if (candidate.tab == element) page = &candidate;
        if (!page) throw LayoutError("no book page for the element " + town::toText(recipe.yuansu));
        const std::string kind = town::toText(recipe.hechengjieguo);
        page->entries.push_back({BookEntry::Kind::plain, kind, {}});
        // Looking up a kind that fuses into nothing adds an empty list to the map, so the loop
        // simply does not run.
        for (const FusionPair* pair : fusesInto[kind]) {
            page->entries.push_back({BookEntry::Kind::fused, pair->big, pair->small});
            page->entries.push_back({BookEntry::Kind::readyMade, pair->big, {}});
        }
    }
    return pages;
}

Json bookCanvas(const std::vector<BookPage>& pages) {
    Json pageObjects = Json::array();
    for (const BookPage& page : pages) pageObjects.push_back(pageObject(page));
    Json components = overlayCanvas(10);
    components.push_back({{"type", "TuJianManager"}});
    // The order is the drawing order: shade and background lie beneath, the highlight comes after
    // the pages so that it shows over the entries, and the back button is on top.
    Json children = Json::array({
        // Everything beneath the book is dimmed and out of reach of taps.
        object("shade", stretch(), Json::array({colour("#1A2B4A80", true)})),
        picture("background", "TuJian/background", rect(vec(0, -10), vec(1700, 990))),
        tabsObject(),
        object("click", rect(vec(kPagesX, kPagesY), vec(kPagesWidth, kPagesHeight)),
               Json::array({image("TuJian/well"), {{"type", "RectMask2D"}}}), pageObjects),
        picture("show", "TuJian/card", rect(vec(kShowX, kShowY), vec(kShowWidth, kShowHeight))),
        lightObject(),
        object("back", rect(vec(800, 440), vec(124, 124)),
               Json::array({image("TuJian/back", true), button()})),
    });
    return object("TuJianCanvas", rect(vec(0, 0), vec(1920, 1080)), components, children);
}

// The last part of each path equals the name of the tree's root object, so rename both together.
std::vector<std::pair<std::string, Json>> showTemplates() {
    return {{"TuJian/Show/创建", creation()},
            {"TuJian/Show/未知创建", unknownCreation()},
            {"TuJian/Show/合成", combination()},
            {"TuJian/Show/未知合成", unknownCombination()},
            {"TuJian/Show/组合", fusion(true)},
            {"TuJian/Show/未知组合", fusion(false)},
            {"TuJian/Show/购买", readyMade()},
            {"TuJian/Show/LockBox", lockBox()}};
}

}  // namespace overlaygen
