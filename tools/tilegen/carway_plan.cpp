#include "tools/tilegen/carway_plan.h"

#include <cmath>

#include "tools/tilegen/map_geometry.h"

namespace tilegen {

namespace {

using town::岔路;
using town::方向;

struct Sides {
    bool up = false, down = false, left = false, right = false;
    bool has(方向 side) const {
        switch (side) {
            case 方向::上:
                return up;
            case 方向::下:
                return down;
            case 方向::左:
                return left;
            case 方向::右:
                return right;
        }
        return false;
    }
    int count() const { return up + down + left + right; }
};

Sides sidesOf(岔路 shape) {
    for (int bits = 0; bits < 16; ++bits) {
        const Sides s{(bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0, (bits & 8) != 0};
        if (bits != 0 && town::RoadShapeFromSides(s.up, s.down, s.left, s.right) == shape) return s;
    }
    return {};
}

方向 opposite(方向 way) {
    switch (way) {
        case 方向::上:
            return 方向::下;
        case 方向::下:
            return 方向::上;
        case 方向::左:
            return 方向::右;
        case 方向::右:
            return 方向::左;
    }
    return way;
}

// Clockwise on screen: 上 (up-right), 右 (down-right), 下 (down-left), 左 (up-left).
方向 rightOf(方向 way) {
    switch (way) {
        case 方向::上:
            return 方向::右;
        case 方向::右:
            return 方向::下;
        case 方向::下:
            return 方向::左;
        case 方向::左:
            return 方向::上;
    }
    return way;
}

方向 leftOf(方向 way) { return opposite(rightOf(way)); }

bool alongU(方向 way) { return way == 方向::上 || way == 方向::下; }

// The fixed coordinate of a heading's lane: r for 上/下, u for 左/右.
double laneOffset(方向 way) {
    switch (way) {
        case 方向::上:
            return kLane;  // r
        case 方向::下:
            return -kLane;  // r
        case 方向::右:
            return -kLane;  // u
        case 方向::左:
            return kLane;  // u
    }
    return 0;
}

// How far ahead of the car's centre the front sensor first touches a guide:
// the reach plus the two boxes' half sides over the larger axis component
// of a diagonal heading, less half a physics step so the turn is centred.
double turnLead() {
    const double halfSides = (kSensorSide + kGuideSide) / 2 / kCanvasUnitsPerWorldUnit;
    const double halfStep = 0.0115;
    return kSensorReach + halfSides / std::cos(M_PI / 6) - halfStep;
}

GuidePoint turn(方向 from, 方向 to) {
    GuidePoint guide;
    guide.u = alongU(from) ? laneOffset(to) : laneOffset(from);
    guide.r = alongU(from) ? laneOffset(from) : laneOffset(to);
    const CellDirection step = directionOf(from);
    guide.u += step.du * turnLead();
    guide.r += step.dr * turnLead();
    guide.way = to;
    return guide;
}

GuidePoint spawn(方向 way, double along) {
    GuidePoint guide;
    const CellDirection step = directionOf(way);
    guide.u = alongU(way) ? step.du * along : laneOffset(way);
    guide.r = alongU(way) ? laneOffset(way) : step.dr * along;
    guide.newcar = true;
    guide.way = way;
    return guide;
}

}  // namespace

std::vector<GuidePoint> planCarway(岔路 shape) {
    const Sides sides = sidesOf(shape);
    std::vector<GuidePoint> guides;
    for (方向 entry : {方向::上, 方向::下, 方向::左, 方向::右}) {
        if (!sides.has(entry)) continue;
        const 方向 heading = opposite(entry);
        if (sides.has(heading)) continue;  // straight on
        if (sides.count() == 1) {
            guides.push_back(turn(heading, leftOf(heading)));
            guides.push_back(turn(leftOf(heading), entry));
            continue;
        }
        const 方向 exit = sides.has(rightOf(heading)) ? rightOf(heading) : leftOf(heading);
        guides.push_back(turn(heading, exit));
    }
    if (town::IsDeadEnd(shape)) {
        for (方向 side : {方向::上, 方向::下, 方向::左, 方向::右}) {
            if (sides.has(side)) guides.push_back(spawn(side, 0.1));
        }
    } else if (shape == 岔路::左右路) {
        guides.push_back(spawn(方向::右, 0));
    }
    return guides;
}

}  // namespace tilegen
