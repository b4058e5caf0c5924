// Motion tickets: takeover, ignored shakes, completion actions, minimum
// durations, and what happens when the element goes away.

#include "game/core/unit_manager.h"

#include <gtest/gtest.h>

#include "engine/core/context.h"
#include "engine/core/object.h"
#include "engine/ui/image.h"

namespace town {
namespace {

constexpr double kFrame = 1.0 / 60.0;

void runFrames(engine::Context& context, int n) {
    for (int i = 0; i < n; ++i) context.runFrame(kFrame);
}

// Makes the request from inside a frame, at the UI event stage, so that a motion takes its first
// step at the end of that same frame with t = 0. The hook is popped before returning, so it runs
// once and references captured by the request need not outlive the call.
void runDuring(engine::Context& context, std::function<void()> request) {
    auto& hooks = context.hooks().uiEvents;
    hooks.push_back(std::move(request));
    context.runFrame(kFrame);
    hooks.pop_back();
}

class UnitManagerTest : public ::testing::Test {
  protected:
    engine::Context context;
    engine::Object& canvas = makeRect(engine::Object::createRoot(context, "Canvas"));
    engine::Object& panel = makeRect(canvas.createChild("diban"));
    UnitManager& units = UnitManager::Main();

    static engine::Object& makeRect(engine::Object& o) {
        o.transform().makeRect();
        return o;
    }
    void frames(int n) { runFrames(context, n); }
    // Runs one frame in which `request` is made, as a tap callback would.
    void during(std::function<void()> request) { runDuring(context, std::move(request)); }
    engine::Vec2 at() const { return panel.transform().anchoredPosition(); }
};

TEST_F(UnitManagerTest, MoveIsLinearAndLandsExactlyOnTheTarget) {
    during([&] { units.Domove(panel, {0, -300, 5}, 0.25f); });  // first step at its end: t = 0
    EXPECT_FLOAT_EQ(at().y, 0);
    frames(6);  // 0.1 s later
    // 0.1 s of 0.25 s is 40% of -300, so -120. Eight more frames make 14, or 0.233 s, which gives
    // -280, still short of the target; the 15th completes the 0.25 s.
    EXPECT_NEAR(at().y, -120, 1e-3);
    frames(8);
    EXPECT_LT(at().y, -279);
    EXPECT_TRUE(units.hasLiveMotion(panel));
    frames(1);  // 0.25 s
    EXPECT_FLOAT_EQ(at().y, -300);
    EXPECT_FALSE(units.hasLiveMotion(panel));
}

TEST_F(UnitManagerTest, SecondMoveTakesOverFromWhereTheFirstStopped) {
    during([&] { units.Domove(panel, {0, -300, 0}, 0.25f); });
    frames(6);
    const float reached = at().y;
    // The first move has reached about -120 here. The second takes its first step at t = 0, so the
    // position must not jump in the requesting frame.
    during([&] { units.Domove(panel, {0, 0, 0}, 0.25f); });
    EXPECT_FLOAT_EQ(at().y, reached)
        << "the second move starts from the position the first reached";
    frames(20);
    EXPECT_FLOAT_EQ(at().y, 0);
    // An accepted request raises rect_number by one: two moves give 2, while the ignored shake
    // further down leaves it at 1.
    EXPECT_EQ(units.rect_number, 2);
}

TEST_F(UnitManagerTest, CompletionActionsBelongToTheElement) {
    struct Case {
        const char* name;
        // The log records which actions ran, in order, so a stray or doubled call shows as an
        // extra entry.
        std::function<void(UnitManager&, engine::Object&, std::vector<std::string>&)> requests;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"plain move after a move with an action keeps the action",
         [](UnitManager& u, engine::Object& e, auto& log) {
             u.Domove(e, {0, -300, 0}, 0.25f, [&log] { log.push_back("first"); });
             u.Domove(e, {0, 0, 0}, 0.25f);
         },
         {"first"}},
        {"a second action replaces the first",
         [](UnitManager& u, engine::Object& e, auto& log) {
             u.Domove(e, {0, -300, 0}, 0.25f, [&log] { log.push_back("first"); });
             u.Domove(e, {0, 0, 0}, 0.25f, [&log] { log.push_back("second"); });
         },
         {"second"}},
        {"an ignored shake still registers its action",
         [](UnitManager& u, engine::Object& e, auto& log) {
             u.Domove(e, {0, -300, 0}, 0.25f);
             u.DoShakePos(e, 15, 0.25f, [&log] { log.push_back("shake action"); });
         },
         {"shake action"}},
        {"an action registering a new one for its element loses it",
         [](UnitManager& u, engine::Object& e, auto& log) {
             // The outer action runs when its move completes. The inner one is registered while
             // the outer is still running and is expected never to be called, so an action cannot
             // chain a further action on its own element this way.
             u.Domove(e, {0, -300, 0}, 0.25f, [&u, &e, &log] {
                 log.push_back("outer");
                 u.Domove(e, {0, 0, 0}, 0.25f, [&log] { log.push_back("inner"); });
             });
         },
         {"outer"}},
    };
    for (const auto& c : cases) {
        engine::Context fresh;
        engine::Object& root = makeRect(engine::Object::createRoot(fresh, "Canvas"));
        engine::Object& element = makeRect(root.createChild("e"));
        UnitManager& u = UnitManager::Main();
        std::vector<std::string> log;
        c.requests(u, element, log);
        for (int i = 0; i < 60; ++i) fresh.runFrame(kFrame);
        EXPECT_EQ(log, c.expected) << c.name;
    }
}

TEST_F(UnitManagerTest, ShakeIsIgnoredWhileMovingAndEndsOnItsOrigin) {
    panel.transform().setAnchoredPosition({10, 20});
    units.DoShakePos(panel, 15, 0.25f);
    units.DoShakePos(panel, 15, 0.25f);
    EXPECT_EQ(units.rect_number, 1) << "the second shake is ignored";
    bool moved = false;
    // 14 frames are 0.233 s, so every sample falls within the 0.25 s shake. Each axis may stray up
    // to 15 from the origin, x between -5 and 25 and y between 5 and 35. moved is needed because a
    // shake that did nothing would meet these bounds too.
    for (int i = 0; i < 14; ++i) {
        frames(1);
        const engine::Vec2 p = at();
        EXPECT_LE(std::abs(p.x - 10), 15.0f);
        EXPECT_LE(std::abs(p.y - 20), 15.0f);
        moved |= p.x != 10 || p.y != 20;
    }
    EXPECT_TRUE(moved);
    frames(10);
    EXPECT_EQ(at(), (engine::Vec2{10, 20}));
    EXPECT_FALSE(units.hasLiveMotion(panel));
}

TEST_F(UnitManagerTest, MoveSupersedingAShakeStartsFromTheOffsetPosition) {
    units.DoShakePos(panel, 15, 1.0f);
    frames(4);  // past the first 0.05 s step
    const engine::Vec2 shaken = at();
    ASSERT_NE(shaken, (engine::Vec2{0, 0}));
    during([&] { units.Domove(panel, {100, 0, 0}, 0.5f); });
    EXPECT_EQ(at(), shaken);
    // By the end 65 frames, or 1.08 s, have passed since the shake began, so its own 1 s is over
    // as well: landing on 100 shows that it does not put the element back on its origin.
    frames(60);
    EXPECT_EQ(at(), (engine::Vec2{100, 0}));
}

TEST_F(UnitManagerTest, DurationsBelowATenthOfASecondLastATenth) {
    for (float d : {0.0f, -1.0f, 0.05f}) {
        engine::Context fresh;
        engine::Object& e = makeRect(engine::Object::createRoot(fresh, "e"));
        UnitManager& u = UnitManager::Main();
        runDuring(fresh, [&] { u.Domove(e, {60, 0, 0}, d); });
        // With the 0.1 s minimum, three frames are half the way, 30 of 60, and six the whole. If
        // 0.05 were taken as given, the element would already be at 60 here.
        runFrames(fresh, 3);
        EXPECT_NEAR(e.transform().anchoredPosition().x, 30, 0.01) << d << ": half way after 0.05 s";
        runFrames(fresh, 3);
        EXPECT_FLOAT_EQ(e.transform().anchoredPosition().x, 60) << d;
    }
}

TEST_F(UnitManagerTest, DestroyedElementStopsItsMotionQuietly) {
    int ran = 0;
    units.Domove(panel, {0, -300, 0}, 0.25f, [&] { ++ran; });
    frames(2);
    panel.destroy();
    frames(30);
    EXPECT_EQ(ran, 0);
}

TEST_F(UnitManagerTest, WaitsRunTheirActionOnceAndSurviveSceneLoads) {
    context.scenes().setSceneLoader([](engine::Context&, const std::string&) { return true; });
    int later = 0, endOfFrame = 0;
    units.Wait(0.5f, [&] { ++later; });
    units.Wait([&] { ++endOfFrame; });
    frames(1);
    EXPECT_EQ(endOfFrame, 1);
    // The load happens with the 0.5 s wait still pending: one frame has passed, and the 40 after
    // it bring the total to 0.68 s.
    context.scenes().loadScene("Other");
    frames(40);
    EXPECT_EQ(later, 1);
    EXPECT_EQ(&UnitManager::Main(), &units) << "the instance survives the scene load";
}

engine::SpriteRef pictureNamed(const std::string& path) {
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->path = path;
    return sprite;
}

// Picture i shows from i × time on, the last one stays; an image gone
// before its turn is left alone.
TEST_F(UnitManagerTest, SpriteAnimShowsEachPictureInTurnAndKeepsTheLast) {
    const struct {
        float time;
        std::vector<double> shownAt;  // game time each picture first shows
    } cases[] = {{0.2f, {0, 0.2, 0.4}}, {0.5f, {0, 0.5, 1.0}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.time);
        engine::Context fresh;
        engine::Object& element = makeRect(engine::Object::createRoot(fresh, "picture"));
        auto& image = element.addComponent<engine::Image>();
        UnitManager& manager = UnitManager::Main();
        // Taken before the requesting frame, so the first picture is seen after one frame, not at
        // 0; the tolerance of two frames covers this.
        const double from = fresh.clock().time();
        runDuring(fresh, [&] {
            manager.SpriteAnim(image, c.time, {pictureNamed("a"), pictureNamed("b"),
                                               pictureNamed("c")});
        });
        std::vector<std::string> seen;
        std::vector<double> times;
        // 120 frames are 2 s, which is 1 s past the last change of the slower case. A name is
        // noted only when it differs from the one before, so a picture that came back or vanished
        // would add a fourth entry.
        for (int i = 0; i < 120; ++i) {
            const std::string now = image.sprite ? image.sprite->path : "none";
            if (seen.empty() || seen.back() != now) {
                seen.push_back(now);
                times.push_back(fresh.clock().time() - from);
            }
            runFrames(fresh, 1);
        }
        EXPECT_EQ(seen, (std::vector<std::string>{"a", "b", "c"}));
        ASSERT_EQ(times.size(), 3u);
        for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(times[i], c.shownAt[i], 2 * kFrame) << i;
    }
}

TEST_F(UnitManagerTest, ChangeSpriteLeavesAnImageThatIsGoneAlone) {
    auto& gone = panel.addComponent<engine::Image>();
    auto& kept = makeRect(canvas.createChild("kept")).addComponent<engine::Image>();
    // Both changes are due at the same time. The kept image shows that they did come due while the
    // other image was already gone.
    units.ChangeSprite(0.1f, gone, pictureNamed("late"));
    units.ChangeSprite(0.1f, kept, pictureNamed("late"));
    panel.destroy();
    frames(20);
    ASSERT_TRUE(kept.sprite);
    EXPECT_EQ(kept.sprite->path, "late");
}

}  // namespace
}  // namespace town
