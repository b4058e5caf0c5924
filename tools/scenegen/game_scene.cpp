/*
 * Builds the game scene as a JSON tree with four roots: a camera, a world-space canvas holding the
 * isometric map, a screen canvas with the tool bar and buttons, and a reference to the tutorial's
 * template. Small helpers make nodes, rectangles and components, and the functions after them nest
 * these until gameScene joins the results. Nothing is kept between calls; parts that must fit
 * together share constants. The order of children matters, since later siblings are drawn over
 * earlier ones.
 */
#include "tools/scenegen/game_scene.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "game/base/catalogue.h"
#include "game/base/recipe.h"

namespace scenegen {

namespace {

using Json = nlohmann::ordered_json;

constexpr int kMapSize = 18;
// Map layout units (100 to the world unit): one cell along U is
// (86.6, 50), along R (86.6, −50). The map is centred on the world origin.
constexpr double kStepX = 86.6, kStepY = 50;
// x + y runs from 0 to 34, so taking off 86.6 * 17 = 1472.2 puts cell 0_0 at -1472.2 and cell
// 17_17 at +1472.2.
constexpr double kCentreX = kStepX * (kMapSize - 1);
constexpr double kCellSide = 200;  // a 128-pixel ground picture at 64 pixels per unit

// UI layout: a 1920 x 1080 reference; pictures of the UI kit are drawn for a
// 1280 x 720 screen, so they are laid out at 1.5 times their pixel size
// (1.3 for the tool bar, which has to fit in the band where no pan starts).
constexpr double kBar = 1.3;

Json vec(double x, double y) { return Json::array({x, y}); }

// Both anchors are one point, so the node keeps its size whatever the parent's. The position runs
// from that point to the pivot: anchor (0, 1) with y -100 puts the pivot 100 units below the
// parent's top edge.
Json rect(Json position, Json size, Json anchor = vec(0.5, 0.5), Json pivot = vec(0.5, 0.5)) {
    return {{"anchorMin", anchor},
            {"anchorMax", anchor},
            {"pivot", pivot},
            {"anchoredPosition", position},
            {"size", size}};
}
// With the anchors on opposite corners, size is added to the parent's own, so (0, 0) fills it
// exactly.
Json stretch() { return {{"anchorMin", vec(0, 0)}, {"anchorMax", vec(1, 1)}, {"size", vec(0, 0)}}; }
Json object(const std::string& name, Json layout, Json components = Json::array(),
            Json children = Json::array()) {
    // Empty lists leave no key behind, and ordered_json keeps the keys in the order they are added
    // here.
    Json node = {{"name", name}, {"rect", std::move(layout)}};
    if (!components.empty()) node["components"] = std::move(components);
    if (!children.empty()) node["children"] = std::move(children);
    return node;
}
Json image(const std::string& sprite, bool taps = true) {
    Json component = {{"type", "Image"}};
    if (!sprite.empty()) component["sprite"] = sprite;
    if (!taps) component["raycastTarget"] = false;
    return component;
}
Json button() { return {{"type", "Button"}}; }
Json picture(const std::string& name, const std::string& sprite, Json layout) {
    return object(name, std::move(layout), Json::array({image(sprite, false)}));
}
Json inactive(Json node) {
    node["active"] = false;
    return node;
}

std::string cellName(int x, int y) { return std::to_string(x) + "_" + std::to_string(y); }
// x + y moves a cell right and x - y moves it up: cell 9_8 lies at (0, 50), just above the middle
// of the map.
Json cellAt(int x, int y) { return vec(kStepX * (x + y) - kCentreX, kStepY * (x - y)); }

// --- the map -------------------------------------------------------------------

Json cells() {
    Json children = Json::array();
    for (int x = 0; x < kMapSize; ++x) {
        for (int y = 0; y < kMapSize; ++y) {
            // Cells and anchors use the same names and positions through cellName and cellAt, so a
            // cell and its anchor stay matched.
            children.push_back(object(cellName(x, y), rect(cellAt(x, y), vec(kCellSide, kCellSide)),
                                      Json::array({image("Sprite/Game/草地格"), button()})));
        }
    }
    return object("Cells", stretch(), Json::array({{{"type", "SetGameUnit"}}}), children);
}

// Anchors back to front: rows higher on the screen first, so that the
// buildings in front are drawn over those behind.
Json anchors() {
    std::vector<std::pair<int, int>> order;
    for (int x = 0; x < kMapSize; ++x)
        for (int y = 0; y < kMapSize; ++y) order.emplace_back(x, y);
    // x - y gives the height on the screen, so 17_0 (y 850) comes first and 0_17 (y -850) last.
    // Within a row x + y orders from left to right: 0_0, 1_1, 2_2. No two cells share both values,
    // so there are no ties.
    std::stable_sort(order.begin(), order.end(), [](auto one, auto other) {
        if (one.first - one.second != other.first - other.second)
            return one.first - one.second > other.first - other.second;
        return one.first + one.second < other.first + other.second;
    });
    Json children = Json::array();
    for (auto [x, y] : order)
        children.push_back(object(cellName(x, y), rect(cellAt(x, y), vec(kCellSide, kCellSide))));
    return object("Anchors", stretch(), Json::array({{{"type", "GamePosUnit"}}}), children);
}

// A strip one cell wide along an edge of the map, a little outside it, that
// takes away the animals and cars reaching it: from (fromX, fromY) to
// (toX, toY), pushed outwards by a part of (outX, outY).
Json outside(const std::string& name, double fromX, double fromY, double toX, double toY,
             double outX, double outY) {
    // near leaves a gap beside the map and far is the outer side. For out_up, the edge from (0,
    // 900) to (1558.8, 0) pushed by (173.2, 100) gives the corners (52, 930), (1610.8, 30), (1784,
    // 130) and (225.2, 1030).
    const double near = 0.3, far = 1.3;
    auto point = [](double x, double y) {
        char text[64];
        std::snprintf(text, sizeof text, "%.1f,%.1f", x, y);
        return std::string(text);
    };
    // The points go along the near side and back along the far side; in another order the outline
    // could cross itself.
    Json points = Json::array({point(fromX + outX * near, fromY + outY * near),
                               point(toX + outX * near, toY + outY * near),
                               point(toX + outX * far, toY + outY * far),
                               point(fromX + outX * far, fromY + outY * far)});
    Json strip = object(
        name, rect(vec(0, 0), vec(0, 0)),
        Json::array({{{"type", "PolygonCollider"}, {"isTrigger", true}, {"points", points}}}));
    strip["tag"] = "MapOutwater";
    return strip;
}

Json edges() {
    // A cell reaches one step beyond its centre, so the corner is at 1472.2 + 86.6 = 1558.8. In
    // the same way the top is 850 + 50 = 900.
    const double half = kCentreX + kStepX;  // the left and right corners
    const double top = kStepY * kMapSize;   // the top and bottom corners
    return Json::array({
        outside("out_up", 0, top, half, 0, kStepX * 2, kStepY * 2),
        outside("out_down", -half, 0, 0, -top, -kStepX * 2, -kStepY * 2),
        outside("out_left", -half, 0, 0, top, -kStepX * 2, kStepY * 2),
        outside("out_right", 0, -top, half, 0, kStepX * 2, -kStepY * 2),
    });
}

Json map() {
    // Drawn in this order: ground, building anchors, cars, animals. The layers all fill MoveMap,
    // so positions measured from the middle agree between them.
    Json moveMap = object(
        "MoveMap", stretch(), Json::array(),
        Json::array({cells(), anchors(), object("Car", stretch()),
                     object("Animal", stretch(), Json::array({{{"type", "AnimalController"}}}))}));
    for (Json& edge : edges()) moveMap["children"].push_back(edge);
    Json root = object("Map", rect(vec(0, 0), vec(3300, 2000)),
                       Json::array({{{"type", "Canvas"}, {"renderMode", "worldSpace"}},
                                    {{"type", "GraphicRaycaster"}}}),
                       Json::array({moveMap}));
    // Turns 100 layout units into one world unit. The map is then about 31.2 by 18 world units, of
    // which the camera, with half-height 8, shows 16 in height.
    root["scale"] = Json::array({0.01, 0.01, 1});
    return root;
}

Json camera() {
    return {{"name", "Main Camera"},
            {"tag", "MainCamera"},
            {"position", Json::array({0, 0, -10})},
            {"components", Json::array({{{"type", "Camera"},
                                         {"orthographicSize", 8},
                                         {"clearFlags", "SolidColor"},
                                         {"backgroundColor", "#9FD8F2FF"}},
                                        {{"type", "MapMove"}},
                                        {{"type", "MapWheelZoom"}},
                                        {{"type", "RayCamera"}},
                                        {{"type", "GetPlayerOut"}}})}};
}

// --- the tool bar --------------------------------------------------------------

constexpr double kEntry = 112 * kBar;  // element and palette buttons
// With an entry of 145.6 this makes a step of 167.6. The tutorial's layout in
// tools/overlaygen/teach_layout.cpp repeats the results as plain numbers, such as 85.8 for half
// the panel height and -419 for the first tool, so a change to these constants has to be made
// there too.
constexpr double kEntryGap = 22;
constexpr double kPanelWidth = 800 * kBar, kPanelHeight = 132 * kBar;

Json elementPage() {
    const std::pair<const char*, const char*> entries[] = {
        {"jianzhu", "建筑元素"}, {"daolu", "道路元素"}, {"shui", "水元素"},
        {"dian", "电元素"},      {"zhiwu", "植物元素"}, {"chanzi", "铲子元素"}};
    Json children = Json::array();
    // Centres six slots on the panel, at -419, -251.4, -83.8, 83.8, 251.4 and 419. The order of
    // entries decides the places, and the tutorial points at the first and the third.
    const double first = -2.5 * (kEntry + kEntryGap);
    int slot = 0;
    for (auto [name, element] : entries) {
        children.push_back(
            object(name, rect(vec(first + slot++ * (kEntry + kEntryGap), 0), vec(kEntry, kEntry)),
                   Json::array({image(std::string("UI/Element/") + element), button()})));
    }
    return object("selectButton_jianzhu", stretch(), Json::array(), children);
}

// "Scroll View/Viewport/Content/<list>" with the entries in a row.
Json scrollPage(const std::string& page, const std::string& list, Json entries) {
    // Read before entries is moved away below. It covers the entries, the gaps between them and 22
    // units at both ends: seven animals need 7 * 167.6 + 22 = 1195.2, more than the 1000 units the
    // view leaves, so the row scrolls.
    const double width = entries.size() * (kEntry + kEntryGap) + kEntryGap;
    Json row = object(list, stretch(),
                      Json::array({{{"type", "HorizontalLayoutGroup"},
                                    {"paddingLeft", static_cast<int>(kEntryGap)},
                                    {"spacing", kEntryGap},
                                    {"childAlignment", "middleLeft"}}}),
                      std::move(entries));
    // Tied to the viewport's left edge and as high as the viewport, so the row starts at its first
    // entry and extends to the right.
    Json content = object("Content",
                          {{"anchorMin", vec(0, 0)},
                           {"anchorMax", vec(0, 1)},
                           {"pivot", vec(0, 0.5)},
                           {"anchoredPosition", vec(0, 0)},
                           {"size", vec(width, 0)}},
                          Json::array(), Json::array({row}));
    Json viewport = object("Viewport", stretch(), Json::array({{{"type", "RectMask2D"}}}),
                           Json::array({content}));
    // The negative size leaves margins of 20 units at the sides and 8 above and below. ScrollRect
    // finds its parts by path, so renaming Viewport or Content means changing these strings as
    // well.
    Json view =
        object("Scroll View",
               {{"anchorMin", vec(0, 0)}, {"anchorMax", vec(1, 1)}, {"size", vec(-40, -16)}},
               Json::array({{{"type", "Image"}, {"color", "#FFFFFF00"}},
                            {{"type", "ScrollRect"},
                             {"content", "Viewport/Content"},
                             {"viewport", "Viewport"},
                             {"horizontal", true},
                             {"vertical", false}}}),
               Json::array({viewport}));
    return object(page, stretch(), Json::array(), Json::array({view}));
}

Json characterPage() {
    Json entries = Json::array();
    for (int value = 1; value <= 7; ++value) {
        const std::string animal = town::toText(static_cast<town::动物>(value));
        // The first child names the animal; the ring shows while it is chosen.
        Json ring = inactive(picture("frame", "UI/Game/buy_frame",
                                     rect(vec(0, 0), vec(kEntry * 1.1, kEntry * 1.1))));
        // The number goes into the entry's name, animal_1 to animal_7, while the animal's text
        // names the child and its picture folder.
        entries.push_back(
            object("animal_" + std::to_string(value), rect(vec(0, 0), vec(kEntry, kEntry)),
                   Json::array({image("UI/Game/slot"), button()}),
                   Json::array({picture(animal, "Animals/" + animal + "/hd_0",
                                        rect(vec(0, 4), vec(kEntry * 0.95, kEntry * 0.95))),
                                ring})));
    }
    return inactive(scrollPage("selectButton_renwu", "renwu", entries));
}

// The kinds no recipe makes, in value order.
std::vector<std::string> readyMadeKinds() {
    // The list follows the recipe table: a kind that gains a recipe leaves the buy page with no
    // change here. Value 0 is skipped.
    const auto recipes = town::MakeRecipeTable();
    std::vector<std::string> kinds;
    for (int value = 1; value < town::kKindCount; ++value) {
        const auto kind = static_cast<town::建筑>(value);
        if (!town::FindMaking(recipes, kind)) kinds.push_back(town::toText(kind));
    }
    return kinds;
}

Json readyMadePage() {
    Json entries = Json::array();
    for (const std::string& kind : readyMadeKinds()) {
        Json frame = inactive(picture("frame", "UI/Game/buy_frame",
                                      rect(vec(0, 0), vec(kEntry * 1.1, kEntry * 1.1))));
        // Here the entry itself bears the kind's name, unlike on the animal page, and the frame
        // comes first, so the picture is drawn over it.
        entries.push_back(object(
            kind, rect(vec(0, 0), vec(kEntry, kEntry)),
            Json::array({image("UI/Game/slot"), button()}),
            Json::array({frame, picture("picture", "Buildings/1x1/" + kind,
                                        rect(vec(0, 4), vec(kEntry * 0.7, kEntry * 0.92)))})));
    }
    return inactive(scrollPage("selectButton_buy", "buy", entries));
}

// The three pages fill the same panel, and the element page is the one not made inactive, which
// has to agree with the tab shown open in tabs().
Json panel() {
    return object("banzi",
                  rect(vec(0, 0), vec(kPanelWidth, kPanelHeight), vec(0.5, 0), vec(0.5, 0)),
                  Json::array({image("UI/Game/banzi")}),
                  Json::array({elementPage(), characterPage(), readyMadePage()}));
}

Json tabs() {
    constexpr double width = 120 * kBar, height = 64 * kBar;
    // The centre at 171.6 + 41.6 - 4 = 209.2 puts the lower edge 4 units below the panel's top.
    // uiCanvas adds the tabs before the panel, so the panel covers that overlap.
    const double y = kPanelHeight + height / 2 - 4;
    Json out = Json::array();
    const char* names[] = {"jianzhu", "renwu", "buy"};
    for (int i = 0; i < 3; ++i) {
        // Starts 24 units inside the panel's left edge, which gives centres at -418, -250 and -82.
        const double x = -kPanelWidth / 2 + width / 2 + 24 + i * (width + 12);
        for (const char* state : {"_select", "_noselect"}) {
            const std::string name = std::string(names[i]) + state;
            Json tab = object(name, rect(vec(x, y), vec(width, height), vec(0.5, 0)),
                              Json::array({image("UI/Game/" + name), button()}));
            // The layout shows the buildings tab open, the others closed.
            const bool open = std::string(state) == "_select";
            // Two buttons share one place and one of them is active: "_select" for the first tab,
            // "_noselect" for the other two.
            tab["active"] = open == (i == 0);
            out.push_back(tab);
        }
    }
    return out;
}

// The dial peeks out of the top-right corner; its buttons sit a quarter turn
// apart, each turned so that it stands upright when the dial brings it to
// the visible place.
Json weatherDial() {
    constexpr double side = 480, radius = 160, size = 96 * 1.5;
    Json buttons = Json::array();
    const char* names[] = {"sun", "nosun", "rain", "snow"};
    for (int i = 0; i < 4; ++i) {
        // The dial's centre lies on the screen corner, so its lower-left quarter is what shows.
        // That is 225 degrees, where sun starts at about (-113.1, -113.1).
        const double angle = (225.0 + 90.0 * i) * M_PI / 180.0;
        Json dialButton =
            object(names[i],
                   rect(vec(radius * std::cos(angle), radius * std::sin(angle)), vec(size, size)),
                   Json::array({image(std::string("UI/Game/") + names[i]), button()}));
        // nosun sits at 315 degrees, so the dial turns by -90 to bring it to 225, and that cancels
        // its own +90.
        dialButton["rotation"] = 90.0 * i;
        buttons.push_back(dialButton);
    }
    return object("tianqi", rect(vec(0, 0), vec(side, side), vec(1, 1)),
                  Json::array({image("UI/Game/tianqi", false)}), buttons);
}

Json uiCanvas() {
    Json children = Json::array({{{"name", "Weather"}, {"template", "Prefab/Game/Weather"}}});
    for (Json& tab : tabs()) children.push_back(tab);
    children.push_back(panel());
    children.push_back(weatherDial());
    children.push_back(
        object("Back", rect(vec(100, -100), vec(144, 144), vec(0, 1)),
               Json::array({image("UI/Game/Back"), button(), {{"type", "EscapeBack"}}})));
    // Back, tujian and camera form a column spaced by hand: Back ends 172 units below the top,
    // tujian covers 192 to 348 and camera begins at 358. Resizing one means moving its neighbours.
    children.push_back(object("tujian", rect(vec(100, -270), vec(156, 156), vec(0, 1)),
                              Json::array({image("UI/Game/tujian"), button()})));
    // Undo: a big button in the corner the tool bar leaves free.
    children.push_back(
        object("undo", rect(vec(150, 150), vec(200, 200), vec(0, 0)),
               Json::array({image("UI/Game/undo"), button(), {{"type", "UndoButton"}}})));
    // The town photo: its button under the book's, and the white flash over
    // everything (shown only while a photo is taken).
    children.push_back(
        object("camera", rect(vec(100, -430), vec(144, 144), vec(0, 1)),
               Json::array({image("UI/Game/camera"), button(),
                            {{"type", "TownPhoto"}, {"flash", "../flash"}}})));
    // The camera button reaches this node as "../flash", so it must keep its name and stay a
    // sibling of that button. It is added last to lie over the rest of the canvas.
    Json flash = object("flash", stretch(),
                        Json::array({{{"type", "Image"}, {"raycastTarget", false}}}));
    flash["active"] = false;
    children.push_back(flash);
    return object(
        "Canvas", rect(vec(0, 0), vec(1920, 1080)),
        Json::array(
            {{{"type", "Canvas"}, {"renderMode", "screenSpaceOverlay"}, {"sortingOrder", 1}},
             {{"type", "CanvasScaler"},
              {"uiScaleMode", "scaleWithScreenSize"},
              {"referenceResolution", vec(1920, 1080)},
              {"matchWidthOrHeight", 0}},
             {{"type", "GraphicRaycaster"}},
             {{"type", "ScreenAudoChange"}},
             {{"type", "GameUIController"}}}),
        children);
}

}  // namespace

// The tutorial is a root of its own, outside "Canvas", and is stored as a template reference, so
// its nodes come from the overlay generator's output.
nlohmann::ordered_json gameScene() {
    // The first-game tutorial's overlays, above the UI (tools/overlaygen).
    const Json teach = {{"name", "Teach"}, {"template", "Prefab/Game/Teach"}};
    return {{"roots", Json::array({camera(), map(), uiCanvas(), teach})}};
}

}  // namespace scenegen
