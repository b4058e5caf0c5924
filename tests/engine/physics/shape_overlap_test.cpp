// Overlap and containment of world shapes: circles, boxes (rotated too) and
// polygons, concave ones included. Touching counts as overlapping.

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "engine/physics/world_shape.h"

namespace engine::testing {
namespace {

// Checks the overlap and containment functions against shapes whose answers can be worked out by
// hand. Small builders turn centres, sizes and corner lists into finished world shapes, which two
// parameter tables feed to overlaps() and containsPoint(). A further test covers the convexity
// check that the polygon builder itself relies on. The last one draws random pairs and asks for
// each answer twice, the second time with the shortcut flags cleared, so the quick paths are held
// to the general one.
WorldShape circle(Vec2 c, float r) {
    WorldShape s;
    s.setCircle(c, r);
    return s;
}

WorldShape polygon(std::vector<Vec2> points) {
    WorldShape s;
    // Must be worked out before the points are moved away on the next line. Outlines with fewer
    // than three points count as not convex and so are finished as Concave.
    const bool convex = isConvexOutline(points);
    s.points = std::move(points);
    s.finishPolygon(convex ? WorldShape::Outline::Convex : WorldShape::Outline::Concave);
    return s;
}

WorldShape box(Vec2 center, Vec2 size, float degrees = 0) {
    // Turns about the box's own centre, then moves it into place: the corners are given relative
    // to the centre. For a 2 x 2 box at 45 degrees the corner (1, 1) lands on (0, 1.414).
    const Affine2 m = Affine2::trs(center, degrees, {1, 1});
    const Vec2 h = size / 2;
    WorldShape s;
    // The corners run round the outline from the lower left, counter-clockwise before any turn;
    // swapping two of them would make the outline cross itself.
    s.points = {m.apply({-h.x, -h.y}), m.apply({h.x, -h.y}), m.apply({h.x, h.y}),
                m.apply({-h.x, h.y})};
    s.finishBox();
    return s;
}

// An L: a 3 x 3 square without its upper-right 2 x 2; the notch corner is (1, 1).
WorldShape ell() { return polygon({{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}}); }

// Half the diagonal of a 2 x 2 box, so the distance from its centre to a tip once turned by 45
// degrees. Two such diamonds offset by (kRoot2, kRoot2) have centres 2 apart, the sum of their
// half widths, and so just touch.
const float kRoot2 = std::sqrt(2.0f);

// One row of the table. The name also becomes part of the test's name, so it must be unique and
// hold only letters, digits or underscores.
struct OverlapCase {
    const char* name;
    WorldShape a, b;
    bool overlapping;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name in place of the
// struct's raw bytes.
void PrintTo(const OverlapCase& c, std::ostream* os) { *os << c.name; }

class ShapeOverlapTest : public ::testing::TestWithParam<OverlapCase> {};

// Overlap is symmetric, but the two shapes may be of different kinds, so both argument orders are
// tried against the same answer.
TEST_P(ShapeOverlapTest, OverlapsEitherWayRound) {
    const OverlapCase& c = GetParam();
    EXPECT_EQ(overlaps(c.a, c.b), c.overlapping);
    EXPECT_EQ(overlaps(c.b, c.a), c.overlapping);
}

// Some rows hang on one distance. The circle at (2, 2) is 1 from both notch edges of the L, so
// radius 0.9 is clear and 1 touches. The box at (2.2, 2.2) spans 1.7 to 2.7, inside the L's bounds
// but off its arms. The first triangle ends at x + y = 2 and its neighbour starts at 3.1. Where
// one shape lies wholly inside another, no edges cross, so an edge test alone would miss it. The
// two-point polygon overlaps nothing, even inside the box.
INSTANTIATE_TEST_SUITE_P(
    Physics, ShapeOverlapTest,
    ::testing::Values(
        OverlapCase{"CirclesApart", circle({0, 0}, 1), circle({2.01f, 0}, 1), false},
        OverlapCase{"CirclesTangent", circle({0, 0}, 1), circle({2, 0}, 1), true},
        OverlapCase{"CircleInsideCircle", circle({0, 0}, 3), circle({0.5f, 0}, 0.5f), true},
        OverlapCase{"CircleTouchingBoxEdge", box({0, 0}, {2, 2}), circle({1.5f, 0}, 0.5f), true},
        // The bounds overlap, the corner is 0.566 away.
        OverlapCase{"CircleOffBoxCorner", box({0, 0}, {2, 2}), circle({1.4f, 1.4f}, 0.5f), false},
        OverlapCase{"CircleInsideBox", box({0, 0}, {4, 4}), circle({0, 0}, 0.5f), true},
        OverlapCase{"BoxInsideCircle", circle({0, 0}, 5), box({2, 0}, {1, 1}), true},
        OverlapCase{"BoxesSharingAnEdge", box({0, 0}, {2, 2}), box({2, 0}, {2, 2}), true},
        OverlapCase{"BoxesTouchingAtACorner", box({0, 0}, {2, 2}), box({2, 2}, {2, 2}), true},
        OverlapCase{"BoxesApartByAHair", box({0, 0}, {2, 2}), box({2.001f, 0}, {2, 2}), false},
        OverlapCase{"BoxInsideBox", box({0, 0}, {4, 4}), box({0.5f, 0.5f}, {1, 1}), true},
        // Bounds overlap; the diamond reaches |x| + |y| <= 1.414, the box starts at 2.2.
        OverlapCase{"DiamondClearOfBoxCorner", box({0, 0}, {2, 2}, 45), box({1.6f, 1.6f}, {1, 1}),
                    false},
        OverlapCase{"DiamondsEdgeOnEdge", box({0, 0}, {2, 2}, 45),
                    box({kRoot2, kRoot2}, {2, 2}, 45), true},
        OverlapCase{"DiamondsApartAlongAnEdge", box({0, 0}, {2, 2}, 45),
                    box({kRoot2 + 0.01f, kRoot2 + 0.01f}, {2, 2}, 45), false},
        OverlapCase{"BoxInTheNotchOfAnEll", ell(), box({2.2f, 2.2f}, {1, 1}), false},
        OverlapCase{"BoxOnTheArmOfAnEll", ell(), box({2.5f, 0.5f}, {1, 1}), true},
        OverlapCase{"BoxWithinAnEllsArm", ell(), box({0.5f, 2}, {0.4f, 0.4f}), true},
        OverlapCase{"BoxTouchingTheNotchCorner", ell(), box({1.5f, 1.5f}, {1, 1}), true},
        OverlapCase{"CircleInTheNotchClear", ell(), circle({2, 2}, 0.9f), false},
        OverlapCase{"CircleInTheNotchTouching", ell(), circle({2, 2}, 1), true},
        OverlapCase{
            "EllAroundASmallerEll", ell(),
            polygon({{0.1f, 0.1f}, {2, 0.1f}, {2, 0.5f}, {0.5f, 0.5f}, {0.5f, 2}, {0.1f, 2}}),
            true},
        OverlapCase{"TriangleInsideTriangle", polygon({{0, 0}, {10, 0}, {0, 10}}),
                    polygon({{1, 1}, {2, 1}, {1, 2}}), true},
        OverlapCase{"TrianglesApartOnTheDiagonal", polygon({{0, 0}, {2, 0}, {0, 2}}),
                    polygon({{2, 2}, {1.1f, 2}, {2, 1.1f}}), false},
        // Zero area: a flattened polygon still collides as its segment.
        OverlapCase{"FlatPolygonCrossingABox", polygon({{-2, -2}, {2, 2}, {0, 0}}),
                    box({0, 0}, {1, 1}), true},
        OverlapCase{"FlatPolygonBesideABox", polygon({{-2, -2}, {2, 2}, {0, 0}}),
                    box({1.5f, -1.5f}, {1, 1}), false},
        OverlapCase{"EmptyPolygonTouchesNothing", polygon({{0, 0}, {1, 1}}), box({0, 0}, {5, 5}),
                    false}),
    [](const auto& info) { return std::string(info.param.name); });

struct PointCase {
    const char* name;
    WorldShape shape;
    Vec2 point;
    bool inside;
};

void PrintTo(const PointCase& c, std::ostream* os) { *os << c.name; }

class ShapeContainsPointTest : public ::testing::TestWithParam<PointCase> {};

TEST_P(ShapeContainsPointTest, ContainsPoint) {
    EXPECT_EQ(containsPoint(GetParam().shape, GetParam().point), GetParam().inside);
}

// Points on an edge, corner or rim count as inside. On the unit circle (0.7, 0.7) gives 0.98 for
// the squared distance and is in, while (0.72, 0.72) gives 1.037 and is out. The point (1, 1) lies
// within the diamond's bounds of 1.414 each way, but its |x| + |y| is 2, past the slanted side.
INSTANTIATE_TEST_SUITE_P(
    Physics, ShapeContainsPointTest,
    ::testing::Values(PointCase{"BoxCentre", box({0, 0}, {2, 2}), {0, 0}, true},
                      PointCase{"BoxEdge", box({0, 0}, {2, 2}), {1, 0.3f}, true},
                      PointCase{"BoxCorner", box({0, 0}, {2, 2}), {-1, -1}, true},
                      PointCase{"JustOutsideBox", box({0, 0}, {2, 2}), {1.001f, 0}, false},
                      PointCase{"DiamondTip", box({0, 0}, {2, 2}, 45), {kRoot2, 0}, true},
                      PointCase{
                          "OutsideDiamondInItsBounds", box({0, 0}, {2, 2}, 45), {1, 1}, false},
                      PointCase{"EllNotch", ell(), {2, 2}, false},
                      PointCase{"EllArm", ell(), {2, 0.5f}, true},
                      PointCase{"EllNotchCorner", ell(), {1, 1}, true},
                      PointCase{"CircleRim", circle({0, 0}, 1), {0, -1}, true},
                      PointCase{"CircleDiagonalInside", circle({0, 0}, 1), {0.7f, 0.7f}, true},
                      PointCase{"CircleDiagonalOutside", circle({0, 0}, 1), {0.72f, 0.72f}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ConvexOutlineTest, TellsConvexFromConcaveAndStars) {
    EXPECT_TRUE(isConvexOutline({{0, 0}, {1, 0}, {1, 1}, {0, 1}}));
    EXPECT_TRUE(isConvexOutline({{0, 1}, {1, 1}, {1, 0}, {0, 0}})) << "clockwise";
    EXPECT_TRUE(isConvexOutline({{0, 0}, {0.5f, 0}, {1, 0}, {1, 1}, {0, 1}})) << "collinear point";
    // The L turns the other way at its notch corner (1, 1), which is what makes it concave.
    EXPECT_FALSE(isConvexOutline({{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}}));
    std::vector<Vec2> star;
    for (int i = 0; i < 5; ++i) {
        // Each point is 144 degrees on from the last, so five steps make 720 degrees. All the
        // turns have the same sign, so checking signs alone would call the star convex.
        const float a = kPi / 2 + i * 4 * kPi / 5;
        star.push_back({std::cos(a), std::sin(a)});
    }
    EXPECT_FALSE(isConvexOutline(star)) << "a pentagram turns one way but goes round twice";
    EXPECT_FALSE(isConvexOutline({{0, 0}, {1, 1}})) << "too few points";
}

// The fast tests (rectangles, the separating-axis test for convex pairs)
// must agree with the general polygon test on every pair they take.
TEST(ShapeOverlapAgreementTest, FastAndGeneralTestsAgree) {
    // A fixed seed repeats the same pairs on each run of a given build, so a reported pair number
    // can be traced again.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> position(-3, 3), extent(0.1f, 2.5f), angle(0, 360);
    const auto anyBox = [&](bool turned) {
        return box({position(random), position(random)}, {extent(random), extent(random)},
                   turned ? angle(random) : 0.0f);
    };
    int overlapping = 0, apart = 0, rectangles = 0;
    for (int i = 0; i < 4000; ++i) {
        // The remainders of i mix the kinds: pair 0 is an upright box and a triangle, 1 two turned
        // boxes, 2 a turned box and a circle, 3 a turned and an upright box.
        WorldShape a = anyBox(i % 4 != 0);
        WorldShape b = i % 2        ? anyBox(i % 3 != 0)
                       : i % 4 == 2 ? circle({position(random), position(random)}, extent(random))
                                    : polygon({{position(random), position(random)},
                                               {position(random), position(random)},
                                               {position(random), position(random)}});
        ASSERT_TRUE(a.convex);
        // Each flag adds 0 or 1. The count has to come before the flags are cleared below.
        rectangles += a.rectangle + b.rectangle;
        const bool fastAnswer = overlaps(a, b);
        // Only the flags change; the geometry stays, so the second call answers the same question
        // without the shortcuts.
        a.convex = b.convex = a.rectangle = b.rectangle = false;
        EXPECT_EQ(overlaps(a, b), fastAnswer) << "pair " << i;
        // The conditional picks one of the two counters itself, not a copy, so the increment lands
        // in it.
        ++(fastAnswer ? overlapping : apart);
    }
    // Every kind of answer is well represented, so the agreement means something.
    EXPECT_GT(overlapping, 800);
    // Without these floors the agreement could pass on pairs that nearly all gave the same answer.
    EXPECT_GT(apart, 800);
    EXPECT_GT(rectangles, 800);
}

}  // namespace
}  // namespace engine::testing
