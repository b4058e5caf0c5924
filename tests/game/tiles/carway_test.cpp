// The carway templates lead cars along their roads: on a town with every
// kind of junction, bend, dead end, road-side building, tree-lined and big
// road, no car ever leaves the road, and a road laid piece by piece starts
// no car that drives off its first piece.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "game/life/car.h"
#include "game/tiles/road_shape.h"
#include "tests/game/tiles/tile_map.h"

namespace town {
namespace {

// Cell coordinates of a world point: p = a·U + b·R with U = (cos 30°, sin 30°)
// and R = (cos 30°, −sin 30°); the cell is (round a, round b).
struct CellPoint {
    int x, y;
    double u, r;
};

CellPoint cellPointOf(engine::Vec3 p) {
    const double a = p.x / std::sqrt(3.0) + p.y, b = p.x / std::sqrt(3.0) - p.y;
    const int x = static_cast<int>(std::lround(a)), y = static_cast<int>(std::lround(b));
    return {x, y, a - x, b - y};
}

class CarwayTest : public testing::TileMapTest {
  protected:
    // Whether (u, r) lies on the road of a cell of this shape: within
    // kHalfWidth of the centre or of an arm towards a connected side.
    static bool onRoad(岔路 shape, double u, double r) {
        constexpr double kHalfWidth = 0.2;
        if (std::abs(u) <= kHalfWidth && std::abs(r) <= kHalfWidth) return true;
        const auto has = [&](bool up, bool down, bool left, bool right) {
            return RoadShapeFromSides(up, down, left, right) == shape;
        };
        bool upArm = false, downArm = false, leftArm = false, rightArm = false;
        for (int bits = 0; bits < 16; ++bits) {
            if (!has(bits & 1, bits & 2, bits & 4, bits & 8)) continue;
            upArm |= (bits & 1) != 0;
            downArm |= (bits & 2) != 0;
            leftArm |= (bits & 4) != 0;
            rightArm |= (bits & 8) != 0;
        }
        if (std::abs(r) <= kHalfWidth && ((upArm && u > 0) || (downArm && u < 0))) return true;
        return std::abs(u) <= kHalfWidth && ((rightArm && r > 0) || (leftArm && r < 0));
    }

    // Runs `steps` physics steps; fails at the first car off the road and
    // returns the most cars seen at once.
    int driveOnRoads(int steps, std::set<std::string>* headingsSeen = nullptr) {
        int carsSeen = 0;
        for (int step = 0; step < steps; ++step) {
            context.runFrame(0.02);
            for (const auto& child : cars->children()) {
                const Car* car = child->getComponent<Car>();
                if (!car || child->isDestroyPending()) continue;
                const CellPoint at = cellPointOf(child->transform().position());
                const RoadSpriteChange* road = tile(at.x, at.y);
                if (!road || !onRoad(road->road, at.u, at.r)) {
                    ADD_FAILURE() << "a car heading " << toText(car->way) << " at (" << at.u << ", "
                                  << at.r << ") in " << at.x << "_" << at.y << " ("
                                  << (road ? toText(road->road) : "no road") << ") after " << step
                                  << " steps";
                    return carsSeen;
                }
                if (headingsSeen) headingsSeen->insert(toText(car->way));
            }
            carsSeen = std::max(carsSeen, static_cast<int>(cars->childCount()));
        }
        return carsSeen;
    }
};

TEST_F(CarwayTest, CarsStayOnTheRoadsOfATown) {
    std::vector<std::pair<int, int>> roads;
    for (int i = 2; i <= 8; ++i) {
        for (auto cell : {std::pair{2, i}, {8, i}, {i, 2}, {i, 8}, {5, i}, {i, 5}}) {
            roads.push_back(cell);
        }
    }
    for (auto cell : {std::pair{5, 9}, {5, 10}, {9, 5}, {10, 5}, {3, 11}, {3, 12}}) {
        roads.push_back(cell);
    }
    placeAll(roads, 建筑::小马路);
    place(8, 3, 建筑::大马路);
    apply(元素::植物元素, 2, 4);
    apply(元素::建筑元素, 10, 5);  // a station at the end of a spur
    apply(元素::水元素, 5, 10);    // a tunnel at the end of another
    ASSERT_EQ(shape(5, 5), "四岔路");
    ASSERT_EQ(shape(2, 5), "上左右三岔路");
    ASSERT_EQ(shape(2, 2), "上右拐角");
    ASSERT_EQ(shape(10, 5), "下单向路");
    ASSERT_EQ(shape(3, 12), "左单向路");  // an unconnected pair stands apart
    errors();

    std::set<std::string> headingsSeen;
    const int carsSeen = driveOnRoads(2000, &headingsSeen);
    EXPECT_GT(carsSeen, 10);
    EXPECT_EQ(headingsSeen.size(), 4u);
}

// A lone road is drawn as the straight 上下路; a car started there would
// drive off it at once, or when the next piece joins it from the side.
// First pieces on a grid, three or four of each case: left alone, or
// joined at once by a second piece on one of the four sides.
TEST_F(CarwayTest, AFirstPieceOfRoadStartsNoCarThatDrivesOffIt) {
    struct Side {
        int dx, dy;
    };
    const Side cases[] = {{0, 0}, {1, 0}, {-1, 0}, {0, -1}, {0, 1}};
    std::vector<std::pair<int, int>> first, next;
    int index = 0;
    for (int x = 1; x < 17; x += 4) {
        for (int y = 1; y < 17; y += 4) {
            const Side side = cases[index++ % 5];
            first.push_back({x, y});
            if (side.dx != 0 || side.dy != 0) next.push_back({x + side.dx, y + side.dy});
        }
    }
    placeAll(first, 建筑::小马路);
    ASSERT_EQ(shape(1, 1), "上下路");
    placeAll(next, 建筑::小马路);
    ASSERT_EQ(shape(1, 5), "上单向路");
    ASSERT_EQ(shape(1, 9), "下单向路");
    ASSERT_EQ(shape(1, 13), "左单向路");
    ASSERT_EQ(shape(5, 1), "右单向路");
    ASSERT_EQ(shape(5, 5), "上下路");
    errors();

    EXPECT_GT(driveOnRoads(500), 0) << "the joined pieces start cars";
}

}  // namespace
}  // namespace town
