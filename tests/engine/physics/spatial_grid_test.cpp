// The grid must report exactly the pairs of overlapping boxes a brute-force
// check finds, each once, whatever the mix of sizes and places.

#include "engine/physics/spatial_grid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <vector>

#include "engine/physics/world_shape.h"

namespace engine::testing {
namespace {

// Compares the grid's pairs with those from testing every box against every later one. Both lists
// go through the same order, lower index first and then sorted, so they can be compared whole. The
// inputs run from a dense random field with awkward extras to no boxes at all and bounds that are
// not finite.
std::vector<SpatialGrid::Pair> bruteForcePairs(const std::vector<Rect>& boxes) {
    std::vector<SpatialGrid::Pair> out;
    for (SpatialGrid::Index i = 0; i < boxes.size(); ++i) {
        // Starting past i gives each pair once with the smaller index first, and leaves the list
        // already sorted.
        for (SpatialGrid::Index j = i + 1; j < boxes.size(); ++j) {
            if (boundsOverlap(boxes[i], boxes[j])) out.emplace_back(i, j);
        }
    }
    return out;
}

std::vector<SpatialGrid::Pair> gridPairs(const std::vector<Rect>& boxes) {
    SpatialGrid grid;
    grid.build(boxes);
    std::vector<SpatialGrid::Pair> out;
    grid.overlappingPairs(out);
    // Duplicates are checked apart from the comparison, so a repeat gets its own message.
    const std::set<SpatialGrid::Pair> unique(out.begin(), out.end());
    EXPECT_EQ(unique.size(), out.size()) << "a pair was reported twice";
    std::sort(out.begin(), out.end());
    return out;
}

TEST(SpatialGridTest, FindsTheSamePairsAsBruteForce) {
    std::mt19937 random(11);
    std::uniform_real_distribution<float> place(-9, 9), size(0.05f, 1.5f);
    std::vector<Rect> boxes;
    for (int i = 0; i < 600; ++i)
        boxes.push_back({place(random), place(random), size(random), size(random)});
    // Map-sized areas, points, twins, edge-to-edge neighbours, and a far cluster.
    boxes.push_back({-30, -30, 60, 4});
    boxes.push_back({-12, -12, 24, 24});
    for (int i = 0; i < 20; ++i) boxes.push_back({place(random), place(random), 0, 0});
    boxes.push_back({1, 1, 1, 1});
    boxes.push_back({1, 1, 1, 1});
    boxes.push_back({2, 1, 1, 1});
    boxes.push_back({1e6f, 1e6f, 1, 1});
    // Floats near a million are 0.0625 apart, so the offset of 0.5 survives and the two boxes
    // overlap.
    boxes.push_back({1e6f + 0.5f, 1e6f, 1, 1});
    const auto expected = bruteForcePairs(boxes);
    // Guards against a field so sparse that agreement would prove little.
    ASSERT_GT(expected.size(), 1000u);
    EXPECT_EQ(gridPairs(boxes), expected);
}

TEST(SpatialGridTest, HandlesEmptyAndDegenerateInput) {
    EXPECT_TRUE(gridPairs({}).empty());
    // Two boxes of no size at one point still touch, so they form a pair.
    EXPECT_EQ(gridPairs({{0, 0, 0, 0}, {0, 0, 0, 0}}), (std::vector<SpatialGrid::Pair>{{0, 1}}));
    // Comparisons with NaN are false, and the box from -inf with width inf has a NaN right edge,
    // since -inf + inf is NaN.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Broken bounds overlap nothing and break nothing.
    EXPECT_EQ(
        gridPairs({{nan, 0, 1, 1}, {0, 0, 1, 1}, {0.5f, 0.5f, 1, 1}, {-inf, 0, inf, 1}}),
        bruteForcePairs({{nan, 0, 1, 1}, {0, 0, 1, 1}, {0.5f, 0.5f, 1, 1}, {-inf, 0, inf, 1}}));
}

}  // namespace
}  // namespace engine::testing
