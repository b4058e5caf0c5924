/*
 * Turns one dump of the game into the next thing a random player does. targetsOf lists the buttons
 * a tap can reach, with their kinds from kindOf, and scrollAreasOf lists the views that can be
 * dragged. Player::next makes a weighted draw among those kinds and the gestures that need no
 * button, then returns script lines for the caller to send. The generator is the one thing that
 * changes between calls, so within one build the same seed, calls and dumps give the same actions.
 */
#include "tests/soak/play.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

namespace soak {

namespace {

using Json = nlohmann::json;

// A text shorter than the prefix does not match: "Canvas" against "Canvas/tianqi/" is false.
bool startsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}
bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Gives the first component of that type, or null. The pointer leads into the dump, so it holds
// only while the dump is alive and unchanged.
const Json* componentOf(const Json& object, const std::string& type) {
    for (const Json& component : object["components"])
        if (component["type"] == type) return &component;
    return nullptr;
}

Area areaOf(const Json& rect) {
    return {rect["x"].get<double>(), rect["y"].get<double>(), rect["width"].get<double>(),
            rect["height"].get<double>()};
}

// The edges count as inside: with x 100 and width 50, both 100 and 150 pass.
bool inside(const Area& area, double x, double y) {
    return x >= area.x && x <= area.x + area.width && y >= area.y && y <= area.y + area.height;
}

// How often each kind is chosen when it is on the screen; the map's cells
// most, the exits least, so that a visit builds something before it ends.
const std::map<std::string, int>& kindWeights() {
    // A weight belongs to the kind, however many buttons share it: hundreds of cells draw 40
    // together, a single back button draws 1.
    static const std::map<std::string, int> weights = {
        {"cell", 40},       {"tab", 8},      {"tool", 8},    {"animal", 6},
        {"ready-made", 6},  {"weather", 4},  {"book", 6},    {"book-open", 2},
        {"back", 1},        {"map-open", 6}, {"map-new", 3}, {"map-delete", 2},
        {"map-list-back", 1}, {"start", 6},  {"photo", 1},   {"parents", 1},
        {"undo", 4},        {"other", 1},
    };
    return weights;
}

}  // namespace

std::string kindOf(const std::string& path) {
    if (startsWith(path, "Map/MoveMap/Cells/")) return "cell";
    if (startsWith(path, "Canvas/banzi/selectButton_jianzhu/")) return "tool";
    if (contains(path, "/Content/renwu/")) return "animal";
    if (contains(path, "/Content/buy/")) return "ready-made";
    if (startsWith(path, "Canvas/tianqi/")) return "weather";
    for (const char* tab : {"jianzhu", "renwu", "buy"}) {
        const std::string name = std::string("Canvas/") + tab;
        if (path == name + "_select" || path == name + "_noselect") return "tab";
    }
    if (path == "Canvas/Back") return "back";
    if (path == "Canvas/tujian") return "book-open";
    if (startsWith(path, "TuJianCanvas")) return "book";
    if (path == "Canvas/camera") return "photo";
    if (path == "Canvas/undo") return "undo";
    // Has to come before the prefix test below, which would make this button a "map-open".
    if (path == "Canvas/SelectMap/back") return "map-list-back";
    if (startsWith(path, "Canvas/SelectMap/")) {
        if (path.size() >= 7 && path.compare(path.size() - 7, 7, "/newmap") == 0) return "map-new";
        if (path.size() >= 7 && path.compare(path.size() - 7, 7, "/delete") == 0)
            return "map-delete";
        return "map-open";
    }
    if (path == "Canvas/start") return "start";
    if (path == "Canvas/parents" || startsWith(path, "CPManager/")) return "parents";
    return "other";
}

std::vector<Target> targetsOf(const Json& dump, double width, double height) {
    // Masks clip what lies outside them: a button there cannot be pressed.
    std::map<std::string, Area> masks;
    // The masks are gathered in a pass of their own, so the second pass does not depend on the
    // order of objects in the dump.
    for (const Json& object : dump["objects"]) {
        if (!object["active"].get<bool>() || object["rect"].is_null()) continue;
        if (componentOf(object, "RectMask2D") || componentOf(object, "Mask"))
            masks[object["path"]] = areaOf(object["rect"]);
    }
    std::vector<Target> targets;
    for (const Json& object : dump["objects"]) {
        if (!object["active"].get<bool>() || object["rect"].is_null()) continue;
        const Json* button = componentOf(object, "Button");
        // A button whose fields lack "interactable" counts as one that cannot be pressed.
        if (!button || !(*button)["enabled"].get<bool>() ||
            !(*button)["fields"].value("interactable", false))
            continue;
        const Area rect = areaOf(object["rect"]);
        const double x = rect.x + rect.width / 2, y = rect.y + rect.height / 2;
        if (x < 0 || y < 0 || x > width || y > height) continue;
        const std::string path = object["path"];
        bool clipped = false;
        // Walks up the path one parent at a time: for "Canvas/a/b" it looks up "Canvas/a", then
        // "Canvas". The button's own path is not looked up, and one mask that leaves the centre
        // out is enough to drop it. A slash at position 0 must end the walk, since slash - 1 would
        // wrap round and rfind would start again from the end of the path.
        for (auto slash = path.rfind('/'); slash != std::string::npos && !clipped;
             slash = slash == 0 ? std::string::npos : path.rfind('/', slash - 1)) {
            const auto mask = masks.find(path.substr(0, slash));
            clipped = mask != masks.end() && !inside(mask->second, x, y);
        }
        if (!clipped) targets.push_back({kindOf(path), path, x, y});
    }
    return targets;
}

std::vector<Area> scrollAreasOf(const Json& dump, double width, double height) {
    std::vector<Area> areas;
    for (const Json& object : dump["objects"]) {
        if (!object["active"].get<bool>() || object["rect"].is_null()) continue;
        if (!componentOf(object, "ScrollRect")) continue;
        const Area area = areaOf(object["rect"]);
        // The whole view must be on the screen, not just its centre as for a button, because a
        // scroll drag may start and end anywhere across its width. A view at x -20 is left out.
        if (area.x >= 0 && area.y >= 0 && area.x + area.width <= width &&
            area.y + area.height <= height)
            areas.push_back(area);
    }
    return areas;
}

Player::Player(std::uint32_t seed, double width, double height)
    : random_(seed), width_(width), height_(height) {}

// Needs low no greater than high.
double Player::uniform(double low, double high) {
    return std::uniform_real_distribution<double>(low, high)(random_);
}

// Needs a count of at least 1; below(3) gives 0, 1 or 2.
int Player::below(int count) { return std::uniform_int_distribution<int>(0, count - 1)(random_); }

int Player::burstLength() { return 1 + below(8); }

// Rounds down first, since the format alone would round to the nearest: 1279.6 becomes 1279 and
// stays on a screen 1280 wide.
std::string Player::tapAt(double x, double y) const {
    char line[64];
    std::snprintf(line, sizeof line, "tapat %.0f %.0f", std::floor(x), std::floor(y));
    return line;
}

Action Player::next(const Json& dump) {
    const std::vector<Target> targets = targetsOf(dump, width_, height_);
    // The lists point into targets, which therefore must stay unchanged until the action is made.
    std::map<std::string, std::vector<const Target*>> byKind;
    for (const Target& target : targets) byKind[target.kind].push_back(&target);
    const bool inGame = dump["scene"] == "Game";
    const std::vector<Area> scrollAreas = scrollAreasOf(dump, width_, height_);

    // Every choice with its weight; the buttons' kinds, then the gestures.
    std::vector<std::pair<std::string, int>> choices;
    for (const auto& [kind, list] : byKind) {
        const auto weight = kindWeights().find(kind);
        // A kind that kindOf returns but the table lacks still gets a chance, with weight 1.
        choices.emplace_back(kind, weight == kindWeights().end() ? 1 : weight->second);
    }
    if (inGame) choices.emplace_back("pan", 4);
    if (!scrollAreas.empty()) choices.emplace_back("scroll", 4);
    // These four are offered on every screen, so the total is at least 7 and the draw below has
    // something to choose from.
    choices.emplace_back("wait", 3);
    choices.emplace_back("misclick", 2);
    choices.emplace_back("pause", 1);
    choices.emplace_back("escape", 1);
    if (inGame) choices.emplace_back("undo-key", 2);
    int total = 0;
    for (const auto& choice : choices) total += choice.second;
    int pick = below(total);
    std::string kind;
    // Takes each weight off the pick until it falls within one. With back 1 before cell 40, a pick
    // of 0 is back; a pick of 1 is not below 1, becomes 0 and lands on cell.
    for (const auto& [name, weight] : choices) {
        if (pick < weight) {
            kind = name;
            break;
        }
        pick -= weight;
    }

    Action action;
    action.kind = kind;
    auto drag = [&](double x1, double y1, double x2, double y2, double seconds) {
        char line[96];
        std::snprintf(line, sizeof line, "drag %.0f %.0f %.0f %.0f %.2f", x1, y1, x2, y2, seconds);
        action.lines.push_back(line);
    };
    // The gestures' names must differ from the kinds of kindOf, as a name found here is taken for
    // a button. Within a kind each button is equally likely.
    if (auto list = byKind.find(kind); list != byKind.end()) {
        const Target& target = *list->second[below(static_cast<int>(list->second.size()))];
        action.target = target.path;
        action.lines.push_back(tapAt(target.x, target.y));
    } else if (kind == "pan") {
        // Starts away from the edges, at x 150 to 1130 and y 150 to 620 on a 1280x720 screen. Only
        // the end is clamped: from x 200 a shift of -400 ends at 0. The screen must be at least
        // 300 wide and 250 high for these ranges to hold.
        const double x = uniform(150, width_ - 150), y = uniform(150, height_ - 100);
        drag(x, y, std::clamp(x + uniform(-400, 400), 0.0, width_),
             std::clamp(y + uniform(-300, 300), 0.0, height_), uniform(0.1, 0.6));
    } else if (kind == "scroll") {
        const Area& area = scrollAreas[below(static_cast<int>(scrollAreas.size()))];
        // One y for both ends keeps the drag level, and the clamp keeps its end within the view.
        const double y = area.y + area.height / 2;
        const double from = uniform(area.x, area.x + area.width);
        drag(from, y, std::clamp(from + uniform(-500, 500), area.x, area.x + area.width), y,
             uniform(0.1, 0.4));
    } else if (kind == "wait") {
        action.lines.push_back("frames " + std::to_string(1 + below(120)));
    } else if (kind == "misclick") {
        action.lines.push_back(tapAt(uniform(0, width_), uniform(0, height_)));
    } else if (kind == "pause") {
        action.lines = {"pause"};  // the soak checks the store file, then resumes
        action.pauses = true;
    } else if (kind == "escape") {
        action.lines.push_back("key Escape");
    } else if (kind == "undo-key") {
        static const char* chords[] = {"key Ctrl+Z", "key Ctrl+Shift+Z", "key Ctrl+Y"};
        action.lines.push_back(chords[below(3)]);
    }
    return action;
}

}  // namespace soak
