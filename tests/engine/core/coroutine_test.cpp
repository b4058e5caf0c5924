// Coroutines on the game clock: when each kind of wait resumes, and that a
// coroutine ends with its owner.

#include "engine/core/coroutine.h"

#include <gtest/gtest.h>

#include "probe.h"

namespace engine::testing {
namespace {

// The smallest scene that runs coroutines: one object with one behaviour.
struct Rig {
    // Members are initialised in this order, and each one needs the one above it.
    Context context;
    Object& owner = Object::createRoot(context, "Owner");
    Probe& probe = addProbe(owner, "o");

    void frames(int n) {
        for (int i = 0; i < n; ++i) context.runFrame(kFrame);
    }
    // Tags an event with the current frame number, such as "s@16", so one string comparison checks
    // both what resumed and when.
    std::string at(const std::string& what) {
        return what + "@" + std::to_string(context.clock().frameCount());
    }
};

class CoroutineTest : public ::testing::Test, public Rig {
  protected:
    std::vector<std::string> events;
};

TEST_F(CoroutineTest, RunsAtOnceUpToTheFirstWait) {
    // The target is passed as a parameter because parameters are copied into the coroutine's
    // frame, while lambda captures stay in the closure object and are lost if it dies before the
    // coroutine resumes.
    auto body = [](std::vector<std::string>* ev) -> Coroutine {
        ev->push_back("before");
        co_await nextFrame();
        ev->push_back("after");
    };
    probe.startCoroutine(body(&events));
    EXPECT_EQ(events, (std::vector<std::string>{"before"}));
    frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"before", "after"}));
}

TEST_F(CoroutineTest, WaitsTableOfKinds) {
    struct Case {
        const char* name;
        std::function<Coroutine(Rig&, std::vector<std::string>&)> body;
        int startFrame;  // started in the update of this frame
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"seconds 0.25 resumes 15 frames later",
         [](Rig& t, std::vector<std::string>& ev) -> Coroutine {
             // Started in frame 1 and resumed 15 frames later gives "s@16"; 15 frames of 1/60 s
             // make 0.25 s.
             co_await waitSeconds(0.25);
             ev.push_back(t.at("s"));
         },
         1, "s@16"},
        {"seconds 0 resumes in the same frame's coroutine step",
         [](Rig& t, std::vector<std::string>& ev) -> Coroutine {
             // Even a zero wait suspends. The coroutine step comes after update in the same frame,
             // so it resumes in frame 1.
             co_await waitSeconds(0);
             ev.push_back(t.at("s"));
         },
         1, "s@1"},
        {"next frame resumes one frame later",
         [](Rig& t, std::vector<std::string>& ev) -> Coroutine {
             co_await nextFrame();
             ev.push_back(t.at("n"));
         },
         1, "n@2"},
        {"end of frame resumes in the same frame",
         [](Rig& t, std::vector<std::string>& ev) -> Coroutine {
             co_await endOfFrame();
             ev.push_back(t.at("e"));
         },
         1, "e@1"},
        {"condition is checked every frame",
         [](Rig& t, std::vector<std::string>& ev) -> Coroutine {
             // The condition is false in frames 1 to 4 and first holds in frame 5.
             co_await waitUntil([&t] { return t.context.clock().frameCount() >= 5; });
             ev.push_back(t.at("c"));
         },
         1, "c@5"},
    };
    for (const auto& c : cases) {
        // A new rig for each case starts the frame count afresh; t and ev outlive the coroutine's
        // run, which holds references to them.
        Rig t;
        std::vector<std::string> ev;
        // Starting from inside update fixes the point within the frame, with that frame's
        // coroutine step still ahead. The frame check makes the coroutine start just once.
        t.probe.onUpdate = [&](Probe& self) {
            if (self.context().clock().frameCount() == c.startFrame)
                self.startCoroutine(c.body(t, ev));
        };
        // The longest wait ends in frame 16; the spare frames would expose a coroutine that
        // resumed twice.
        t.frames(20);
        EXPECT_EQ(ev, (std::vector<std::string>{c.expected})) << c.name;
    }
}

TEST_F(CoroutineTest, EndOfFrameRunsAfterRender) {
    std::vector<std::string> order;
    context.hooks().render.push_back([&] { order.push_back("render"); });
    auto body = [](std::vector<std::string>* o) -> Coroutine {
        co_await endOfFrame();
        o->push_back("end of frame");
    };
    probe.startCoroutine(body(&order));
    frames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"render", "end of frame"}));
}

TEST_F(CoroutineTest, AwaitingAChildRunsItToTheEnd) {
    auto child = [](std::vector<std::string>* ev) -> Coroutine {
        ev->push_back("child start");
        co_await nextFrame();
        ev->push_back("child end");
    };
    // child is captured by value, and parent itself stays alive until the test ends, so the
    // capture remains valid while the coroutine runs.
    auto parent = [child](std::vector<std::string>* ev) -> Coroutine {
        co_await child(ev);
        ev->push_back("parent after child");
    };
    probe.startCoroutine(parent(&events));
    frames(3);
    EXPECT_EQ(events, (std::vector<std::string>{"child start", "child end", "parent after child"}));
}

// Each case reaches resumed == 1 before the action. After destroy() the next frame still resumes
// it once, making 2; after deactivation it stays at 1 through both frames.
TEST_F(CoroutineTest, EndsWhenItsOwnerIsDestroyedOrDeactivated) {
    struct Case {
        const char* name;
        std::function<void(Object&)> action;
        int resumesAfter;  // destruction waits for the end of the frame, deactivation does not
    };
    const std::vector<Case> cases = {
        {"destroyed", [](Object& o) { o.destroy(); }, 1},
        {"deactivated", [](Object& o) { o.setActive(false); }, 0},
        {"parent deactivated", [](Object& o) { o.parent()->setActive(false); }, 0},
    };
    for (const auto& c : cases) {
        Context fresh;
        Object& root = Object::createRoot(fresh, "Root");
        Object& o = root.createChild("O");
        auto& p = addProbe(o, "p");
        int resumed = 0;
        auto body = [](int* r) -> Coroutine {
            // The loop has no end of its own, so only the loss of its owner can stop the count.
            for (;;) {
                co_await nextFrame();
                ++*r;
            }
        };
        p.startCoroutine(body(&resumed));
        fresh.runFrame(kFrame);
        EXPECT_EQ(resumed, 1) << c.name;
        c.action(o);
        fresh.runFrame(kFrame);
        fresh.runFrame(kFrame);
        EXPECT_EQ(resumed, 1 + c.resumesAfter) << c.name;
        // The coroutine must be gone from the scheduler, not merely skipped.
        EXPECT_EQ(fresh.scheduler().count(), 0u) << c.name;
    }
}

TEST_F(CoroutineTest, ReactivatedOwnerDoesNotResumeOldCoroutines) {
    int resumed = 0;
    auto body = [](int* r) -> Coroutine {
        co_await waitSeconds(0.1);
        ++*r;
    };
    probe.startCoroutine(body(&resumed));
    // No frame runs between the two calls, so the coroutine has to be dropped by setActive(false)
    // itself. The 20 frames afterwards are well past the 0.1 s wait, so a surviving coroutine
    // would have counted.
    owner.setActive(false);
    owner.setActive(true);
    frames(20);
    EXPECT_EQ(resumed, 0);
}

TEST_F(CoroutineTest, CoroutineMayDeactivateItsOwnObject) {
    auto body = [](Object* o, int* r) -> Coroutine {
        co_await nextFrame();
        // Deactivation ends the coroutine while its own body is still executing. The body runs on
        // to the next co_await, so the first increment happens and the second never does; its
        // frame must stay valid until then.
        o->setActive(false);
        ++*r;
        co_await nextFrame();
        ++*r;
    };
    int resumed = 0;
    probe.startCoroutine(body(&owner, &resumed));
    frames(3);
    EXPECT_EQ(resumed, 1);
}

TEST_F(CoroutineTest, StartingOnAnInactiveBehaviourIsRefusedWithALogLine) {
    owner.setActive(false);
    auto body = [](int* r) -> Coroutine {
        ++*r;
        // The co_return is what makes this lambda a coroutine, as it has no co_await.
        co_return;
    };
    int ran = 0;
    probe.startCoroutine(body(&ran));
    // A coroutine normally runs at once up to its first wait, so 0 shows that the body was never
    // entered.
    EXPECT_EQ(ran, 0);
    EXPECT_FALSE(context.log().recent().empty());
}

}  // namespace
}  // namespace engine::testing
