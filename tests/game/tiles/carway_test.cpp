// The carway templates lead cars along their roads: on a town with every
// kind of junction, bend, dead end, road-side building, tree-lined and big
// road, no car ever leaves the road.

#include <gtest/gtest.h>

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
    int carsSeen = 0;
    for (int step = 0; step < 2000; ++step) {
        context.runFrame(0.02);
        for (const auto& child : cars->children()) {
            const Car* car = child->getComponent<Car>();
            if (!car || child->isDestroyPending()) continue;
            const CellPoint at = cellPointOf(child->transform().position());
            RoadSpriteChange* road = tile(at.x, at.y);
            ASSERT_NE(road, nullptr) << "a car left the roads at cell " << at.x << "_" << at.y
                                     << " after " << step << " steps";
            ASSERT_TRUE(onRoad(road->road, at.u, at.r))
                << "a car at (" << at.u << ", " << at.r << ") in " << at.x << "_" << at.y << " ("
                << toText(road->road) << ") after " << step << " steps";
            headingsSeen.insert(toText(car->way));
        }
        carsSeen = std::max(carsSeen, static_cast<int>(cars->childCount()));
    }
    EXPECT_GT(carsSeen, 10);
    EXPECT_EQ(headingsSeen.size(), 4u);
}

}  // namespace
}  // namespace town
