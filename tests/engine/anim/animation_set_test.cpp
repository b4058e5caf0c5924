// Reading animation sets: rates and play counts from the data, and every
// kind of bad entry left out with a reason.

#include "engine/anim/animation_set.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

using nlohmann::json;

// Stands in for the picture lookup. A path containing "missing" finds nothing; other paths give a
// sprite that carries just its path.
SpriteRef anySprite(const std::string& path) {
    if (path.find("missing") != std::string::npos) return nullptr;
    auto s = std::make_shared<Sprite>();
    s->path = path;
    return s;
}

// Looks for a part of a message, so the tests do not depend on its full wording or on the order of
// the problems.
bool mentions(const std::vector<std::string>& problems, const std::string& part) {
    for (const auto& p : problems)
        if (p.find(part) != std::string::npos) return true;
    return false;
}

// Covers both levels of the data: an entry's own rate goes before the set's, and a play count goes
// before the loop flag.
TEST(AnimationSet, RatesAndPlayCountsComeFromTheEntryThenTheSet) {
    std::vector<std::string> problems;
    const auto set = AnimationSet::parse(json::parse(R"({"fps": 6, "animations": {
        "own": {"frames": ["a"], "fps": 10, "loop": false},
        "inherited": {"frames": ["a", "b", "c"]},
        "counted": {"frames": ["a"], "playTimes": 4, "loop": true}}})"),
                                         anySprite, problems);
    ASSERT_TRUE(set);
    EXPECT_TRUE(problems.empty());
    EXPECT_EQ(set->find("own")->fps, 10);
    // "loop": false alone means one play, while an entry with neither setting gets 0, the same
    // count that stands for endless repeating.
    EXPECT_EQ(set->find("own")->playTimes, 1);
    EXPECT_EQ(set->find("inherited")->fps, 6);
    EXPECT_EQ(set->find("inherited")->playTimes, 0);
    // 3 frames at the inherited 6 per second last 0.5 seconds.
    EXPECT_DOUBLE_EQ(set->find("inherited")->duration(), 0.5);
    // The entry also says "loop": true, but its explicit count of 4 wins.
    EXPECT_EQ(set->find("counted")->playTimes, 4);
    EXPECT_EQ(set->find("nothing"), nullptr);

    const auto plain = AnimationSet::parse(
        json::parse(R"({"animations": {"x": {"frames": ["a"]}}})"), anySprite, problems);
    // With no rate in the entry or in the set, the built-in default applies.
    EXPECT_EQ(plain->find("x")->fps, AnimationSet::kDefaultFps);
}

TEST(AnimationSet, BadEntriesAreLeftOutWithAReason) {
    struct Case {
        const char* entry;
        const char* reason;
    };
    // Each entry is the JSON text put in as the value of "bad". One wrong element spoils the whole
    // frame list, as ["a", 3] shows, and a play count has to be whole and not negative.
    const Case cases[] = {
        {R"("not an object")", "is not an object"},
        {R"({})", "\"frames\" must be a non-empty list"},
        {R"({"frames": []})", "\"frames\" must be a non-empty list"},
        {R"({"frames": ["a", 3]})", "\"frames\" must be a non-empty list"},
        {R"({"frames": "a"})", "\"frames\" must be a non-empty list"},
        {R"({"frames": ["a"], "fps": 0})", "\"fps\" must be a number above 0"},
        {R"({"frames": ["a"], "fps": "fast"})", "\"fps\" must be a number above 0"},
        {R"({"frames": ["a"], "playTimes": -2})", "\"playTimes\" must be a whole number"},
        {R"({"frames": ["a"], "playTimes": 1.5})", "\"playTimes\" must be a whole number"},
        {R"({"frames": ["a"], "loop": "yes"})", "\"loop\" must be true or false"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> problems;
        // The valid "good" entry sits beside the bad one to show that a faulty animation is
        // dropped alone and the set survives.
        const std::string text =
            std::string(R"({"animations": {"good": {"frames": ["a"]}, "bad": )") + c.entry + "}}";
        const auto set = AnimationSet::parse(json::parse(text), anySprite, problems);
        // Asserted, not expected, because the lines below dereference the set.
        ASSERT_TRUE(set) << c.entry;
        EXPECT_NE(set->find("good"), nullptr);
        EXPECT_EQ(set->find("bad"), nullptr) << c.entry;
        // The animation's name and the reason are looked for separately; together they let a
        // reader of the log find the entry.
        EXPECT_TRUE(mentions(problems, "animation \"bad\"")) << c.entry;
        EXPECT_TRUE(mentions(problems, c.reason)) << c.entry;
    }
}

TEST(AnimationSet, UnusableDataIsNoSet) {
    // These faults leave nothing to play. A bad rate on the set itself refuses all of it, unlike a
    // bad rate in one entry, and a set whose only animation is dropped counts as empty.
    const char* cases[] = {
        R"([1, 2])",
        R"({"fps": 8})",
        R"({"animations": ["zou"]})",
        R"({"fps": -1, "animations": {"x": {"frames": ["a"]}}})",
        R"({"animations": {"x": {"frames": []}}})",
        R"({"animations": {}})",
    };
    for (const char* text : cases) {
        std::vector<std::string> problems;
        EXPECT_FALSE(AnimationSet::parse(json::parse(text), anySprite, problems)) << text;
        // Each refusal must also leave a problem to report, even for an empty but well-formed list
        // of animations.
        EXPECT_FALSE(problems.empty()) << text;
    }
}

// A picture that is not found is reported but does not drop the animation. Its slot stays as null,
// so the later frames keep their index and their time.
TEST(AnimationSet, MissingPicturesKeepTheirPlaceInTheAnimation) {
    std::vector<std::string> problems;
    const auto set = AnimationSet::parse(
        json::parse(R"({"animations": {"x": {"frames": ["a", "missing_1", "c"]}}})"), anySprite,
        problems);
    ASSERT_TRUE(set);
    const AnimationClip* clip = set->find("x");
    // Asserted first, since the checks below index into the list.
    ASSERT_EQ(clip->frames.size(), 3u);
    EXPECT_EQ(clip->frames[1], nullptr);
    EXPECT_EQ(clip->frames[2]->path, "c");
    EXPECT_TRUE(mentions(problems, "picture \"missing_1\" not found"));
}

}  // namespace
}  // namespace engine
