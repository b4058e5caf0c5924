// The parental gate: every question has exactly one right button among
// distinct numbers, wrong answers shake and ask again while taps are
// ignored, back reports false once, and the start screen's parents' button
// leads through the gate to the parents' page.

#include "game/parent/parent_verify.h"

#include <gtest/gtest.h>

#include <set>

#include "game/parent/cp_manager.h"
#include "game/parent/for_parents.h"
#include "game/parent/parents_button.h"
#include "tests/game/parent/parent_world.h"

namespace town::testing {
namespace {

using CPNS::CPManager;
using CPNS::ParentVerify;

// A gate page built in code with `count` answer buttons.
struct Gate {
    ParentWorld& world;
    // The members initialise in the order written, and the initialisers below use the page made
    // here, so it has to stay ahead of them.
    engine::Object& page = engine::Object::createRoot(world.context, "gate");
    ParentVerify& gate = page.addComponent<ParentVerify>();
    engine::Object& options = page.createChild("options");
    engine::Object& row = page.createChild("row");
    // One element per callback, so a test can check how often the gate reported as well as what.
    std::vector<bool> results;

    Gate(ParentWorld& w, int count) : world(w) {
        gate.qTxt = &row.createChild("question").addComponent<engine::Text>();
        gate.answerTxt = &row.createChild("answer").addComponent<engine::Text>();
        engine::Object& back = page.createChild("back");
        gate.btnBack = &back.addComponent<engine::Button>();
        for (int i = 0; i < count; ++i) {
            // The options object gets no other children, so child j is answer button j, the same
            // numbering as answerIndex.
            engine::Object& button = options.createChild("option" + std::to_string(i));
            button.addComponent<engine::Button>();
            button.createChild("label").addComponent<engine::Text>();
        }
        gate.options = options.handle();
        page.setActive(false);
    }
    void show() {
        gate.Show([this](bool answered) { results.push_back(answered); });
        world.frames(1);  // the page's start wires the buttons
    }
    int sum() const {
        // Reads a question such as "12 + 30 = ": the plus is found at 2, stoi stops at the space
        // after 12, and the text from 5 on gives 30, so the result is 42. It relies on the
        // separator being there.
        const std::string& q = gate.qTxt->text;
        const auto plus = q.find(" + ");
        return std::stoi(q.substr(0, plus)) + std::stoi(q.substr(plus + 3));
    }
    engine::Object& button(int j) { return *options.child(static_cast<std::size_t>(j)); }
    // Needs a gate with at least two buttons; button 0 serves unless it holds the answer.
    int wrongIndex() const { return gate.answerIndex == 0 ? 1 : 0; }
};

TEST(ParentVerifyTest, EveryQuestionHasExactlyOneRightButtonAmongDistinctNumbers) {
    // The extremes matter: 1 leaves room for the sum alone, and 95 distinct numbers between 0 and
    // 94 must use up the whole range, each number once.
    for (int count : {1, 2, 4, 95}) {
        SCOPED_TRACE(count);
        ParentWorld world;
        Gate g(world, count);
        g.show();
        for (int round = 0; round < 100; ++round) {
            g.gate.CreateQ();
            const std::string& q = g.gate.qTxt->text;
            // Stops the test on a shorter text, where size() - 2 below would wrap around.
            ASSERT_GE(q.size(), 2u);
            EXPECT_EQ(q.substr(q.size() - 2), "= ");
            const auto plus = q.find(" + ");
            const int first = std::stoi(q.substr(0, plus));
            const int sum = g.sum();
            EXPECT_GE(sum, 40);
            EXPECT_LE(sum, 79);
            EXPECT_GE(first, 10);
            // Leaves at least 11 for the second number: with a sum of 40 the first may run from 10
            // to 29.
            EXPECT_LE(first, sum - 11);
            std::set<int> seen;
            int right = 0;
            for (int j = 0; j < count; ++j) {
                const int value = std::stoi(g.gate.optionText(j));
                EXPECT_TRUE(seen.insert(value).second) << "repeated " << value;
                // The right button is found by its number and then compared with answerIndex, so
                // the two are checked against each other.
                if (value == sum) {
                    ++right;
                    EXPECT_EQ(j, g.gate.answerIndex);
                } else {
                    EXPECT_GE(value, 0);
                    EXPECT_LE(value, 94);
                }
            }
            EXPECT_EQ(right, 1);
            EXPECT_TRUE(g.gate.canCheck);
        }
    }
}

TEST(ParentVerifyTest, WrongAnswerShakesAndIgnoresTapsUntilTheNewQuestion) {
    ParentWorld world;
    Gate g(world, 4);
    g.show();
    // Index and text are taken before the tap, because the new question later replaces both.
    const int wrong = g.wrongIndex();
    const std::string picked = g.gate.optionText(wrong);
    const float rowX = g.row.transform().localPosition().x;

    world.press(g.button(wrong));
    EXPECT_EQ(g.gate.answerTxt->text, picked);
    EXPECT_FALSE(g.gate.canCheck);
    // Taps during the delay and the shake change nothing, the right one included.
    world.wait(0.3);
    world.press(g.button(g.gate.answerIndex));
    world.wait(0.5);
    bool moved = false;
    // Any shift in twenty frames counts, since in a single frame the row could be just passing its
    // place of rest.
    for (int i = 0; i < 20; ++i) {
        world.frames(1);
        moved = moved || g.row.transform().localPosition().x != rowX;
    }
    EXPECT_TRUE(moved) << "the answer row shakes";
    world.press(g.button(g.gate.answerIndex));
    EXPECT_EQ(g.gate.answerTxt->text, picked) << "cleared only with the new question";
    EXPECT_TRUE(g.results.empty());
    EXPECT_TRUE(g.page.activeSelf());

    // The waits of 0.3, 0.5 and 0.7 s make 1.5 s, and the frames run between them carry the clock
    // past it.
    world.wait(0.7);  // past 1.5 s: the new question is open
    EXPECT_TRUE(g.gate.canCheck);
    EXPECT_EQ(g.gate.answerTxt->text, "");
    // The shake must leave the row where it began, or repeated wrong answers would make it drift.
    EXPECT_FLOAT_EQ(g.row.transform().localPosition().x, rowX);
    // The index is read afresh, as the new question may have put the answer on another button.
    world.press(g.button(g.gate.answerIndex));
    // A single true: the taps during the pause were dropped, not saved up for later.
    EXPECT_EQ(g.results, std::vector<bool>{true});
    EXPECT_FALSE(g.page.activeSelf());
}

TEST(ParentVerifyTest, BackReportsFalseOnceAndALaterShowReportsTrue) {
    ParentWorld world;
    Gate g(world, 4);
    g.show();
    world.press(*g.page.find("back"));
    EXPECT_EQ(g.results, std::vector<bool>{false});
    EXPECT_FALSE(g.page.activeSelf());
    // A few more frames would bring out a second report that comes late.
    world.frames(5);
    EXPECT_EQ(g.results.size(), 1u);

    g.show();
    world.press(g.button(g.gate.answerIndex));
    // One new element for the second showing: the earlier false is not reported again.
    EXPECT_EQ(g.results, (std::vector<bool>{false, true}));
}

TEST(ParentVerifyTest, SingleButtonHoldsTheSum) {
    ParentWorld world;
    Gate g(world, 1);
    g.show();
    EXPECT_EQ(g.gate.answerIndex, 0);
    // The expected number comes from the question text, not from the gate's own record of the
    // answer.
    EXPECT_EQ(std::stoi(g.gate.optionText(0)), g.sum());
}

TEST(ParentVerifyTest, ParentsButtonLeadsThroughTheGateToTheParentsPage) {
    ParentWorld world;
    engine::Object& start = engine::Object::createRoot(world.context, "parents");
    start.addComponent<engine::Button>();
    start.addComponent<CPNS::ParentsButton>();
    world.frames(1);

    world.press(start);
    CPManager* manager = CPManager::Instance();
    ASSERT_NE(manager, nullptr);
    ParentVerify* gate = manager->parentVerify.get();
    ASSERT_NE(gate, nullptr);
    EXPECT_TRUE(gate->object().activeInHierarchy());
    world.frames(1);

    // Backing out shows nothing.
    world.press(gate->btnBack->object());
    // The parents' page is not even created until the gate has been passed.
    EXPECT_EQ(manager->forParents.get(), nullptr);

    world.press(start);
    world.frames(1);
    EXPECT_EQ(CPManager::Instance(), manager) << "one manager per process";
    // The buttons are laid out by answerIndex here too, so the test can pick the right one without
    // reading the question.
    world.press(*gate->options->child(static_cast<std::size_t>(gate->answerIndex)));
    CPNS::ForParents* page = manager->forParents.get();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->object().activeInHierarchy());
    EXPECT_FALSE(gate->object().activeSelf());
    world.frames(1);

    world.press(page->btnHome->object());
    EXPECT_FALSE(page->object().activeSelf());
    // Called directly, past the gate, to look at the reuse of the page alone.
    manager->ShowParent();
    EXPECT_EQ(manager->forParents.get(), page) << "created once, then reused";
    EXPECT_TRUE(page->object().activeSelf());
    // Shown again, the page must be the last of the manager's children, behind the gate in the
    // list.
    EXPECT_EQ(manager->object().children().back().get(), &page->object());
}

}  // namespace
}  // namespace town::testing
