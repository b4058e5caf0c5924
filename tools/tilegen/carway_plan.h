#pragma once
// The car guides of each road shape. Cars keep to the right: a lane runs
// kLane to the right of its heading. A car that enters a cell goes straight
// on when the opposite side is connected; in a bend, and from the stem of
// a T-junction, it turns right where possible and otherwise left; at a dead
// end it turns left twice and drives back out. Each turn is a guide point
// placed ahead of the turn point by the distance at which the car's front
// sensor reaches it, so that the car's centre turns on the crossing lane.
// Dead ends and the straight 左右路 also carry one spawn point. The straight
// 上下路 carries none: a lone road is drawn as 上下路, and a car started
// there would drive off it onto the grass.

#include <vector>

#include "game/base/catalogue.h"
#include "game/tiles/road_shape.h"

namespace tilegen {

// Lane offset, cell units (a cell side is one world unit).
constexpr double kLane = 0.11;
// The car's sensors: centre ahead of the car's centre (world units, along
// the heading) and box side (canvas units); guide boxes have the same side.
constexpr double kSensorReach = 0.3;
constexpr double kSensorSide = 4;
constexpr double kGuideSide = 4;

struct GuidePoint {
    double u = 0;
    double r = 0;
    bool newcar = false;
    town::方向 way = town::方向::上;
};

std::vector<GuidePoint> planCarway(town::岔路 shape);

}  // namespace tilegen
