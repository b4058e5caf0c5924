// Input queries per device type, frame by frame: mouse queries on a desktop,
// touch queries (one and two fingers, cancelled touches) on a phone, and the
// pointer positions in the portrait reference frame.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/context.h"
#include "engine/input/input.h"
#include "engine/platform/app_info.h"
#include "game/core/game_manager.h"

namespace town {
namespace {

// Feeds mouse and touch events to the input frame by frame and compares the game manager's six
// queries, or its pointer positions, with expected values. The device profile is installed in the
// context first, as it decides whether the mouse or the touches are read. Then events are fed, the
// input is sampled and the queries are asked, in that order. Held buttons and fingers carry over,
// so each row of a frame table builds on the rows before it.
struct Queries {
    // The first three are for one pointer and the last three for two fingers; each group runs
    // first frame, held, released. The tables and sample fill them by position, so the order here
    // must match theirs.
    bool click, always, up, doubleClick, doubleAlways, doubleUp;
    // Compares all six fields at once, which the single EXPECT_EQ per frame needs.
    bool operator==(const Queries&) const = default;
};

// GoogleTest uses this operator to print a mismatch with the query names instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Queries& q) {
    return out << "click " << q.click << " always " << q.always << " up " << q.up << " double "
               << q.doubleClick << " doubleAlways " << q.doubleAlways << " doubleUp " << q.doubleUp;
}

struct Frame {
    std::string what;
    // Sends only what changes in this frame. An empty function means nothing new happens, and
    // fingers already down stay down.
    std::function<void(engine::Input&)> feed;
    Queries expected;
};

void installDevice(engine::Context& context, engine::DeviceProfile profile, int w = 1080,
                   int h = 1920) {
    auto info =
        std::make_shared<engine::AppInfo>(profile, engine::SystemLanguage::English, "test", "/tmp");
    info->setScreenSize(w, h);
    context.setSingle(info);
}

Queries sample(GameManager& game) {
    return {game.GetClick(),       game.GetClickAlways(),       game.GetClickUp(),
            game.GetDoubleClick(), game.GetDoubleClickAlways(), game.GetDoubleClickUp()};
}

void runFrames(engine::DeviceProfile profile, const std::vector<Frame>& frames) {
    engine::Context context;
    installDevice(context, profile);
    auto& input = context.single<engine::Input>();
    GameManager& game = GameManager::Main();
    for (const Frame& frame : frames) {
        frame.feed(input);
        // Turns the events just fed into this frame's state, so it must stand between the feeding
        // and the queries.
        input.sample();
        EXPECT_EQ(sample(game), frame.expected) << frame.what;
    }
}

TEST(GameManagerInputTest, TouchQueriesFrameByFrame) {
    const engine::Vec2 a{100, 200}, b{300, 400};
    // A lifted finger still counts as a touch in the frame of its release. In the last row
    // GetClickAlways and GetClickUp are therefore both true, and a second finger's lift keeps the
    // two-finger held query true for that frame.
    runFrames(engine::DeviceProfile::Android,
              {
                  {"two fingers land together: both first-frame queries",
                   [&](auto& in) {
                       in.feedTouchDown(0, a);
                       in.feedTouchDown(1, b);
                   },
                   {true, true, false, true, true, false}},
                  {"both held", [](auto&) {}, {false, true, false, false, true, false}},
                  {"second finger lifts: a two-finger release, not a tap release",
                   [&](auto& in) { in.feedTouchUp(1, b); },
                   {false, true, false, false, true, true}},
                  {"first finger cancelled: still a touch, never a release",
                   [](auto& in) { in.feedTouchCancel(0); },
                   {false, true, false, false, false, false}},
                  {"no touch at all", [](auto&) {}, {false, false, false, false, false, false}},
                  {"one finger down",
                   [&](auto& in) { in.feedTouchDown(0, a); },
                   {true, true, false, false, false, false}},
                  {"and up",
                   [&](auto& in) { in.feedTouchUp(0, a); },
                   {false, true, true, false, false, false}},
              });
}

TEST(GameManagerInputTest, DesktopUsesTheMouseAndNeverSeesTwoFingers) {
    const engine::Vec2 a{100, 200}, b{300, 400};
    // Unlike a touch, a mouse button is no longer held in the frame of its release: the last row
    // has GetClickUp true and GetClickAlways false.
    runFrames(engine::DeviceProfile::Desktop,
              {
                  {"button down while two touches land",
                   [&](auto& in) {
                       in.feedMouseButton(0, true, a);
                       // The two touches would set the two-finger queries on a phone; here those
                       // must stay false.
                       in.feedTouchDown(0, a);
                       in.feedTouchDown(1, b);
                   },
                   {true, true, false, false, false, false}},
                  {"held, a finger lifts",
                   [&](auto& in) { in.feedTouchUp(1, b); },
                   {false, true, false, false, false, false}},
                  {"right button does not count",
                   [&](auto& in) { in.feedMouseButton(1, true, a); },
                   {false, true, false, false, false, false}},
                  {"button up",
                   [&](auto& in) { in.feedMouseButton(0, false, a); },
                   {false, false, true, false, false, false}},
              });
}

TEST(GameManagerInputTest, PositionsInThePortraitReferenceFrame) {
    struct Case {
        int w, h;
        // Reference units per screen pixel. For 540 x 1170 the ratio 0.46 is below 0.5625, so the
        // width gives 1080 / 540 = 2. For 1536 x 2048 it is 0.75, so the height gives 1920 / 2048
        // = 0.9375.
        float scale;
    };
    // Below 9:16 the width decides, otherwise the height.
    const Case cases[] = {{1080, 2340, 1.0f},
                          {540, 1170, 2.0f},
                          {1536, 2048, 0.9375f},
                          {1080, 1920, 1.0f},
                          {1280, 720, 1920.0f / 720}};
    for (const Case& c : cases) {
        // Both devices must give the same position, so the mouse and a finger are put on the same
        // point and each profile reads its own.
        for (auto profile : {engine::DeviceProfile::Desktop, engine::DeviceProfile::Android}) {
            engine::Context context;
            installDevice(context, profile, c.w, c.h);
            auto& input = context.single<engine::Input>();
            input.feedMouseMove({100, 40});
            input.feedTouchDown(0, {100, 40});
            input.sample();
            GameManager& game = GameManager::Main();
            const engine::Vec3 p = game.GetPos();
            const std::string what = std::to_string(c.w) + "x" + std::to_string(c.h);
            // On the 540 x 1170 screen the point 100, 40 becomes 200, 80.
            EXPECT_FLOAT_EQ(p.x, 100 * c.scale) << what;
            EXPECT_FLOAT_EQ(p.y, 40 * c.scale) << what;
            EXPECT_EQ(p.z, 0) << what;
            // GetPos also leaves its result in the pos field.
            EXPECT_EQ(game.pos, p) << what;
            // The raw position stays in screen pixels.
            EXPECT_EQ(game.GetNumPos(), engine::Vec3(100, 40, 0)) << what;
        }
    }
}

TEST(GameManagerInputTest, NumPosWithoutATouchIsZero) {
    engine::Context context;
    installDevice(context, engine::DeviceProfile::Android);
    auto& input = context.single<engine::Input>();
    // The mouse is moved away from zero to show that a phone without a touch does not fall back on
    // the mouse position.
    input.feedMouseMove({500, 600});
    input.sample();
    EXPECT_EQ(GameManager::Main().GetNumPos(), engine::Vec3(0, 0, 0));
}

}  // namespace
}  // namespace town
