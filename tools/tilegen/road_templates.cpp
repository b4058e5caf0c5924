#include "tools/tilegen/road_templates.h"

#include <cmath>
#include <cstdio>
#include <utility>

#include "game/base/catalogue.h"
#include "game/tiles/road_shape.h"
#include "tools/tilegen/carway_plan.h"
#include "tools/tilegen/map_geometry.h"
#include "tools/tilegen/template_json.h"

namespace tilegen {

namespace {

using town::岔路;

// Picture sizes in canvas units at native size (pixels × 100 / 64 ppu):
// road pictures are 128 × 128 px, overlays 128 × 168 px with the cell
// centre at 21.43 % of their height; cars 64 × 64 px.
constexpr double kRoadSide = 200;
constexpr double kOverlayWidth = 200, kOverlayHeight = 262.5, kOverlayPivotY = 0.2143;
constexpr double kCarSide = 100;

struct RoadKind {
    const char* name;
    bool deadEndsOnly;
    bool overlay;
};
constexpr RoadKind kRoadKinds[] = {
    {"小马路", false, false}, {"大马路", false, false}, {"行道树", false, true},
    {"车站", true, true},     {"隧道", true, true},     {"加油站", true, true},
};

nlohmann::json shapePicture(const RoadKind& kind, 岔路 shape) {
    const std::string shapeName = town::toText(shape);
    const std::string picture = std::string("Tiles/Road/") + kind.name + "/" + shapeName;
    nlohmann::json tile = uiObject(shapeName, centredRect(0, 0, kRoadSide, kRoadSide));
    tile["components"].push_back(image(picture));
    if (kind.overlay) {
        nlohmann::json overlay = uiObject(
            "overlay", centredRect(0, 0, kOverlayWidth, kOverlayHeight, 0.5, kOverlayPivotY));
        overlay["components"].push_back(image(picture + "_overlay"));
        tile["children"] = nlohmann::json::array({overlay});
    }
    return tile;
}

nlohmann::json carway(岔路 shape) {
    nlohmann::json root = uiObject(town::toText(shape), centredRect(0, 0, 0, 0));
    root["children"] = nlohmann::json::array();
    int index = 0;
    for (const GuidePoint& guide : planCarway(shape)) {
        const CanvasPoint at = toCanvas(guide.u, guide.r);
        const std::string name = (guide.newcar ? "spawn_" : "turn_") + std::to_string(index++) +
                                 "_" + town::toText(guide.way);
        nlohmann::json point = uiObject(name, centredRect(at.x, at.y, kGuideSide, kGuideSide));
        point["components"].push_back(
            {{"type", "CarWay"}, {"newcar", guide.newcar}, {"way", town::toText(guide.way)}});
        // Spawn points steer nothing, so only turning points need a body.
        // Guides are solid: only the cars' trigger sensors meet them, never
        // the solid collider of a car's body.
        if (!guide.newcar)
            point["components"].push_back(boxCollider(kGuideSide, kGuideSide, false));
        root["children"].push_back(point);
    }
    return root;
}

// The car's sensors sit ahead of its centre along the unmirrored views:
// "up" towards the top right (heading 上), "down" towards the bottom right
// (heading 右); mirroring the car turns them to face 左 and 下.
nlohmann::json car() {
    nlohmann::json root = uiObject("car", centredRect(0, 0, kCarSide, kCarSide));
    root["components"] = nlohmann::json::array({
        image("Sprite/Car/car_up_0"),
        {{"type", "Car"}},
        {{"type", "Rigidbody"}, {"bodyType", "Kinematic"}},
        boxCollider(kCarSide * 0.5, kCarSide * 0.3, false),
    });
    const double ahead = kSensorReach * kCanvasUnitsPerWorldUnit;
    const double dx = ahead * std::cos(M_PI / 6), dy = ahead * std::sin(M_PI / 6);
    nlohmann::json up = uiObject("up", centredRect(dx, dy, kSensorSide, kSensorSide));
    up["components"].push_back(boxCollider(kSensorSide, kSensorSide, true));
    nlohmann::json down = uiObject("down", centredRect(dx, -dy, kSensorSide, kSensorSide));
    down["components"].push_back(boxCollider(kSensorSide, kSensorSide, true));
    root["children"] = nlohmann::json::array({up, down});
    return root;
}

// The building object of a road cell is its road tile, drawn first as a
// straight road; the tile picks its real shape when it starts. Tree and
// road-side tiles bring their overlay as their child, which the tile moves
// beside itself when it first draws.
//
// The big road's object is a plain rectangle whose child is the tile: cell
// editing hands taps on an anchor's first child to its road tile, so with
// the tile one level down the big road's recipes (bridge, fountain,
// amusement park, traffic island) stay reachable, while it still joins and
// reshapes like every road.
nlohmann::json roadObject(const char* kind, const char* behaviour, bool overlay) {
    const std::string firstShape = overlay && std::string(behaviour) == "RoadUnitSpriteChange"
                                       ? town::toText(岔路::上单向路)
                                       : town::toText(岔路::上下路);
    const std::string picture = std::string("Tiles/Road/") + kind + "/" + firstShape;
    nlohmann::json tile = uiObject(kind, centredRect(0, 0, kRoadSide, kRoadSide));
    tile["components"].push_back(image(picture));
    tile["components"].push_back({{"type", behaviour}});
    if (overlay) {
        nlohmann::json child = uiObject(
            "overlay", centredRect(0, 0, kOverlayWidth, kOverlayHeight, 0.5, kOverlayPivotY));
        child["components"].push_back(image(picture + "_overlay"));
        tile["children"] = nlohmann::json::array({child});
    }
    return tile;
}

nlohmann::json bigRoadObject() {
    nlohmann::json holder = uiObject("大马路", centredRect(0, 0, 0, 0));
    nlohmann::json tile = roadObject("大马路", "RoadSpriteChange", false);
    tile["name"] = "road";
    holder["children"] = nlohmann::json::array({tile});
    return holder;
}

// The water cell: its tile, drawn first as a lone pool, and a trigger area
// over the cell's rhombus in which animals swim.
nlohmann::json waterObject() {
    nlohmann::json tile = uiObject("水", centredRect(0, 0, kRoadSide, kRoadSide));
    nlohmann::json points = nlohmann::json::array();
    for (const auto& [u, r] : {std::pair{0.5, 0.5}, {0.5, -0.5}, {-0.5, -0.5}, {-0.5, 0.5}}) {
        const CanvasPoint corner = toCanvas(u, r);
        char text[32];
        std::snprintf(text, sizeof text, "%.1f,%.1f", corner.x, corner.y);
        points.push_back(text);
    }
    tile["components"] = nlohmann::json::array({
        image("Sprite/水/单水"),
        {{"type", "WaterSpriteChange"}},
        {{"type", "PolygonCollider"}, {"isTrigger", true}, {"points", points}},
        {{"type", "WaterTrigger"}},
    });
    return tile;
}

}  // namespace

std::map<std::string, nlohmann::json> roadTemplates() {
    std::map<std::string, nlohmann::json> out;
    for (int value = 0; value < town::kRoadShapeCount; ++value) {
        const auto shape = static_cast<岔路>(value);
        const std::string shapeName = town::toText(shape);
        for (const RoadKind& kind : kRoadKinds) {
            if (kind.deadEndsOnly && !town::IsDeadEnd(shape)) continue;
            out[std::string("Sprite/") + kind.name + "/" + shapeName] = shapePicture(kind, shape);
        }
        out["Prefab/Game/Carway/" + shapeName] = carway(shape);
    }
    out["Prefab/Game/Car/car"] = car();
    out["Prefab/Game/1x1/小马路"] = roadObject("小马路", "RoadSpriteChange", false);
    out["Prefab/Game/1x1/大马路"] = bigRoadObject();
    out["Prefab/Game/1x1/行道树"] = roadObject("行道树", "RoadTreeSpriteChange", true);
    for (const char* kind : {"车站", "隧道", "加油站"}) {
        out[std::string("Prefab/Game/1x1/") + kind] =
            roadObject(kind, "RoadUnitSpriteChange", true);
    }
    out["Prefab/Game/1x1/水"] = waterObject();
    return out;
}

}  // namespace tilegen
