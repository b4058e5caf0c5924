// Shakes stay within their strength, fade out, shake to and fro `vibrato`
// times per second, and always end on the starting place.

#include <cmath>
#include <vector>

#include "tween_fixture.h"

namespace engine::testing {
namespace {

// Starts a shake on the box and records one offset per frame, leaving the tests to check limits,
// shape and end. The completion count lives in the fixture and run() does not reset it, so a test
// that calls run() repeatedly and checks the count has to zero it first.
class ShakeTween : public TweenTest {
  protected:
    // Offsets from `start` sampled every frame until the shake has ended.
    std::vector<Vec2> run(float duration, ShakeOptions options, Vec2 start) {
        // The depth of 7 is there so that a test can see the shake leave z alone.
        box.transform().setLocalPosition({start.x, start.y, 7});
        tweens().shakePosition(box, duration, options).onComplete([this] { ++completions; });
        std::vector<Vec2> offsets;
        // Rounded rather than cut off, since a product that falls just short of a whole number
        // would lose the last frame, and with it the return to the start. A duration of 0.25 s
        // gives 15 frames.
        const int count = static_cast<int>(std::lround(duration * 60));
        for (int i = 0; i < count; ++i) {
            frames(1);
            // Read after the frame has run, so entry 0 is the state at 1/60 s and the last entry
            // is the end of the shake.
            offsets.push_back(box.transform().localPosition().xy() - start);
        }
        return offsets;
    }
    int completions = 0;
};

TEST_F(ShakeTween, EndsExactlyOnTheStartAndStaysWithinStrength) {
    struct Case {
        ShakeOptions options;
        float duration;
    };
    // The first row has no strength on y, so y may not move beyond the tolerance. The other two do
    // not fade, so their return to the start cannot come from a shrinking strength.
    const Case cases[] = {
        {{.strength = {20, 0}, .vibrato = 8, .randomness = 80, .fadeOut = true}, 1.0f},
        {{.strength = {15, 15}, .vibrato = 10, .randomness = 90, .fadeOut = false}, 0.25f},
        {{.strength = {3, 40}, .vibrato = 30, .randomness = 180, .fadeOut = false}, 0.5f},
    };
    for (const auto& c : cases) {
        // The counter carries over from the row before.
        completions = 0;
        const Vec2 start{12.5f, -4.25f};
        const auto offsets = run(c.duration, c.options, start);
        // The largest offset of the run; without it, a shake that never moved would pass the
        // limits below.
        float reach = 0;
        for (const Vec2& o : offsets) {
            EXPECT_LE(std::fabs(o.x), c.options.strength.x + 1e-4f);
            EXPECT_LE(std::fabs(o.y), c.options.strength.y + 1e-4f);
            reach = std::max(reach, o.length());
        }
        EXPECT_GT(reach, 0.0f) << "it did shake";
        // Exact on all three axes, so rounding left over from the offsets would fail here.
        EXPECT_EQ(box.transform().localPosition(), (Vec3{start.x, start.y, 7}));
        EXPECT_EQ(completions, 1);
    }
}

TEST_F(ShakeTween, FadingOutShrinksTheOffsetsToZero) {
    // fadeOut is left at its default, so the shrinking limit below also checks that shakes fade
    // unless told otherwise.
    const ShakeOptions options{.strength = {20, 20}, .vibrato = 10, .randomness = 90};
    const auto offsets = run(2.0f, options, {0, 0});
    // With 20 moves in 2 s, move i may reach at most (20 - i) / 20 of the strength.
    for (std::size_t f = 0; f < offsets.size(); ++f) {
        const float t = static_cast<float>(f + 1) / 120.0f;
        // The small subtraction keeps a frame that ends right on a border in the move it finishes:
        // frame index 5 gives 0.05 * 20 = 1, which still counts as move 0. The last frame falls in
        // move 19, where the limit is 20 * 1 / 20 = 1.
        const int move = static_cast<int>(t * 20 - 1e-4f);
        const float envelope = 20.0f * static_cast<float>(20 - move) / 20.0f;
        EXPECT_LE(std::fabs(offsets[f].x), envelope + 1e-3f) << "frame " << f;
        EXPECT_LE(std::fabs(offsets[f].y), envelope + 1e-3f) << "frame " << f;
    }
}

TEST_F(ShakeTween, WithoutRandomnessItGoesToAndFroVibratoTimesPerSecond) {
    // No randomness and no fading leaves a plain swing along one line, so its turns can be
    // counted.
    const ShakeOptions options{
        .strength = {20, 20}, .vibrato = 8, .randomness = 0, .fadeOut = false};
    const auto offsets = run(1.0f, options, {0, 0});
    // One line through the start: every offset is parallel to the first.
    const Vec2 axis = offsets[3] / offsets[3].length();
    int reversals = 0;
    float previous = 0, direction = 0;
    for (const Vec2& o : offsets) {
        // The cross product with a unit axis is the offset's distance from the line.
        EXPECT_NEAR(axis.x * o.y - axis.y * o.x, 0.0f, 1e-2f);
        // The signed distance along the line; its change from frame to frame tells which way the
        // box is going.
        const float along = Vec2::dot(axis, o);
        const float step = along - previous;
        // Tiny steps are skipped so that a near standstill at a turning point is not taken for a
        // change of direction. A direction of 0 means that no real step has been seen yet, so the
        // first one is not counted as a reversal.
        if (std::fabs(step) > 1e-4f) {
            if (direction != 0 && (step > 0) != (direction > 0)) ++reversals;
            direction = step;
        }
        previous = along;
    }
    // 8 moves in 1 s: out, 6 times across, back home.
    EXPECT_EQ(reversals, 7);
}

TEST_F(ShakeTween, SnappingKeepsWholeNumbers) {
    const ShakeOptions options{.strength = {9, 9}, .vibrato = 12, .snapping = true};
    const auto offsets = run(0.5f, options, {0, 0});
    for (const Vec2& o : offsets) {
        EXPECT_EQ(o.x, std::round(o.x));
        EXPECT_EQ(o.y, std::round(o.y));
    }
}

TEST_F(ShakeTween, ShakesARectanglesAnchoredPosition) {
    // The parent gives the cell a rectangle to be anchored in. On an object with a rectangle the
    // shake is expected in the anchored position, not just in the local one.
    Object& parent = Object::createRoot(context, "Canvas");
    parent.transform().makeRect();
    parent.transform().setSizeDelta({800, 600});
    Object& cell = parent.createChild("Cell");
    cell.transform().makeRect();
    cell.transform().setAnchoredPosition({30, 40});
    // 0.25 s is the 15 frames of the loop below, so the exact check after it reads the finished
    // shake.
    tweens().shakePosition(cell, 0.25f, {.strength = {15, 15}});
    bool moved = false;
    for (int i = 0; i < 15; ++i) {
        frames(1);
        const Vec2 p = cell.transform().anchoredPosition();
        // Stays true once the cell has left its place, since the last frame brings it back.
        moved = moved || p != Vec2{30, 40};
        EXPECT_LE(std::fabs(p.x - 30), 15.0f + 1e-4f);
        EXPECT_LE(std::fabs(p.y - 40), 15.0f + 1e-4f);
    }
    EXPECT_TRUE(moved);
    EXPECT_EQ(cell.transform().anchoredPosition(), (Vec2{30, 40}));
}

TEST_F(ShakeTween, AbsurdVibratoIsCapped) {
    // Taken literally, this would be 500 million moves in half a second. The test asks only that
    // the shake stays in range and completes once.
    const auto offsets = run(0.5f, {.strength = {5, 5}, .vibrato = 1e9f}, {0, 0});
    for (const Vec2& o : offsets) {
        EXPECT_LE(std::fabs(o.x), 5 + 1e-4f);
        EXPECT_LE(std::fabs(o.y), 5 + 1e-4f);
    }
    EXPECT_EQ(completions, 1);
}

TEST_F(ShakeTween, SameSeedShakesTheSameWay) {
    const ShakeOptions options{.strength = {10, 10}};
    // This has to be the first shake in the fixture's context, as the twin's is in its own; an
    // earlier one could have used up random numbers.
    const auto first = run(0.5f, options, {0, 0});
    // The fixture's context is made without an argument, so the two shakes match only while 1
    // equals its default seed.
    Context other(1);
    other.log().setEchoToStderr(false);
    tween::install(other);
    Object& twin = Object::createRoot(other, "Box");
    twin.transform().setLocalPosition({0, 0, 7});
    other.single<TweenManager>().shakePosition(twin, 0.5f, options);
    // The twin is stepped by the same frame time, and the offsets must be equal to the last bit,
    // not merely close. It starts at 0, 0, so its position is its offset.
    for (std::size_t i = 0; i < first.size(); ++i) {
        other.runFrame(kFrame);
        EXPECT_EQ(twin.transform().localPosition().xy(), first[i]) << i;
    }
}

}  // namespace
}  // namespace engine::testing
