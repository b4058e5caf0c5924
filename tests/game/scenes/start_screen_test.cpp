// How the app opens: the splash skip, the intro's logo sequence and launch
// counters, and the start screen's first and later visits, its logos by
// language, its pulsing play button and where play leads.

#include <gtest/gtest.h>

#include <limits>

#include "engine/anim/armature.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/platform/splash_screen.h"
#include "engine/platform/startup_hooks.h"
#include "game/ads/analytics.h"
#include "game/base/prefs.h"
#include "game/base/recipe.h"
#include "game/scenes/game_start_anim.h"
#include "game/scenes/install.h"
#include "game/scenes/skip_engine_logo.h"
#include "scene_world.h"

namespace town::testing {
namespace {

// Takes the app from its splash to the first play, in a bare engine context for the splash and in
// a simulated world for the intro and the start screen. Stored counters and flags are set before a
// scene opens, then simulated time is run or play is tapped, and the loads, sounds, events and
// preferences are compared. The intro tests write their own short animations, so the moments they
// look at follow from frame counts. The start screen tests share the game manager and the
// analytics through their Main() accessors, and the later-visit test checks that this state
// outlives the scene.
TEST(SkipEngineLogo, TheSplashStopsBeforeTheFirstFrame) {
    engine::Context context;
    town::scenes::install(context);
    auto& hooks = context.single<engine::StartupHooks>();
    hooks.runBeforeSplash(context);
    // The hooks may leave work running in the background, so the splash is only looked at once
    // that work has ended.
    hooks.waitForBackgroundTasks();
    EXPECT_TRUE(context.single<engine::SplashScreen>().isStopped());
    EXPECT_FALSE(context.single<engine::SplashScreen>().showsAfter(0));
}

// The intro scene of the app with short logo animations: "hd_1" of the
// first armature lasts 0.2 s, "hd" of the second 0.3 s, of the third 0.2 s.
class IntroTest : public ::testing::Test {
  protected:
    SceneWorld world;

    IntroTest() {
        world.assets.writePng("Intro/frame.png", 4, 4, [](int, int) { return 255; });
        // Writes an animation that shows one picture several times. At 10 frames a second, 2
        // entries last 0.2 s and 3 last 0.3 s; "loop" is false so that it comes to an end and the
        // intro can go on.
        auto anim = [&](const std::string& armature, const std::string& name, int frames) {
            std::string list;
            // Puts a comma before every entry but the first, so 2 frames give
            // "Intro/frame","Intro/frame" and the list stays valid JSON.
            for (int i = 0; i < frames; ++i) list += std::string(i ? "," : "") + "\"Intro/frame\"";
            world.assets.write("Intro/" + armature + "/anim.json",
                               R"({"fps": 10, "animations": {")" + name + R"(": {"frames": [)" +
                                   list + R"(], "loop": false}}})");
        };
        anim("mirelqiu", "hd_1", 2);
        anim("qiu", "hd", 2);
        anim("mireltu", "hd", 3);
        anim("zunoword", "hd", 2);
        world.assets.write("Audio/Intro/logo.wav", silentWav(1));
    }
    // Opens the intro scene up to its logo sequence's start: the consent
    // step (GetATT) switches the intro on two frames after the scene starts,
    // and the intro starts in the frame after that.
    void openIntro() {
        world.open("Intro");
        world.frames(3);
    }
    // Which armatures are active, as "mirelqiu mireltu ...".
    std::string shown() {
        // Names come out in this fixed order, whatever order the armatures were switched on in,
        // and an armature that does not exist counts as not shown.
        std::string out;
        for (const char* name : {"mirelqiu", "qiu", "mireltu", "zunoword"}) {
            engine::Object* o = world.context.scenes().find(std::string("Canvas/Intro/") + name);
            if (o && o->activeInHierarchy()) out += std::string(out.empty() ? "" : " ") + name;
        }
        return out;
    }
};

TEST_F(IntroTest, PlaysTheThreeLogosInTurnThenOpensTheStartScreen) {
    openIntro();
    auto* intro = world.at("Canvas/Intro").getComponent<GameStartAnim>();
    ASSERT_NE(intro, nullptr);
    // Counted and not just flagged, so that a second announcement of the end would fail the test
    // too.
    int finished = 0;
    intro->animFinished.addListener([&] { ++finished; });
    EXPECT_EQ(shown(), "mirelqiu") << "the first armature waits 0.1 s, still in its layout";

    struct Step {
        double at;  // seconds after the start pass
        const char* shown;
        const char* playing;
    };
    // The first logo starts after 0.1 s and lasts 0.2 s, so the second begins at 0.3 s and, with
    // its 0.3 s, the third at 0.6 s. Each look is 0.05 s after such a change.
    const Step steps[] = {
        {0.15, "mirelqiu", "hd_1"}, {0.35, "mireltu", "hd"}, {0.65, "zunoword", "hd"}};
    const double begin = world.now();
    for (const Step& step : steps) {
        // Waits up to a moment counted from the common start, so that the rounding of one wait to
        // whole frames does not add to the next.
        world.wait(begin + step.at - world.now());
        EXPECT_EQ(shown(), step.shown) << step.at;
        auto* armature =
            world.at(std::string("Canvas/Intro/") + step.shown).getComponent<engine::Armature>();
        EXPECT_EQ(armature->lastAnimationName(), step.playing) << step.at;
        EXPECT_TRUE(world.loads.empty());
    }
    // The third logo ends at 0.6 + 0.2 = 0.8 s. Up to then no scene may have been asked for, which
    // the loop checks at each step.
    world.wait(begin + 0.85 - world.now());
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(world.loads, std::vector<std::string>{"Start"});
}

TEST_F(IntroTest, TheBallShowsWhenAskedForAndHidesWhenItsTurnEnds) {
    // A word mark of 3 s keeps the intro on screen long enough.
    std::string frames;
    // 30 entries at 10 frames a second make the 3 s. The whole sequence then takes 0.1 + 0.2 + 0.3
    // + 3 = 3.6 s, while this test waits 1.45 s. The file replaces the fixture's and has to be
    // written before the scene opens.
    for (int i = 0; i < 30; ++i) frames += std::string(i ? "," : "") + "\"Intro/frame\"";
    world.assets.write(
        "Intro/zunoword/anim.json",
        R"({"fps": 10, "animations": {"hd": {"frames": [)" + frames + R"(], "loop": false}}})");
    openIntro();
    auto* intro = world.at("Canvas/Intro").getComponent<GameStartAnim>();
    // Started by the test on top of the sequence that is already running, so the two play side by
    // side.
    intro->startCoroutine(intro->PlayMireltu());
    world.wait(1.1);
    // The search text is also part of "mirelqiu", so the check needs the first logo to be gone as
    // well; its turn ended about 0.3 s after the start.
    EXPECT_EQ(shown().find("qiu"), std::string::npos);
    world.wait(0.1);
    EXPECT_NE(shown().find("qiu"), std::string::npos) << "1.17 s after it was asked for";
    // This ends 1.45 s after the call. The ball came at 1.17 s and plays for 0.2 s, so it is due
    // to go at about 1.37 s.
    world.wait(0.25);
    EXPECT_EQ(shown().find("qiu"), std::string::npos) << "hidden when its 0.2 s have played";
}

TEST_F(IntroTest, StartsTheIntroSoundWithTheFirstLogoAndHearsItThroughAListener) {
    openIntro();
    engine::Object& intro = world.at("Canvas/Intro");
    auto* sound = intro.getComponent<engine::AudioSource>();
    EXPECT_FALSE(sound->isPlaying());
    EXPECT_NE(intro.getComponent<engine::AudioListener>(), nullptr)
        << "the scene had no listener, so the intro brings one";
    // Just past the first logo's delay of 0.1 s; the check before it falls within the delay, when
    // the sound must still be silent.
    world.wait(0.12);
    EXPECT_TRUE(sound->isPlaying());
    EXPECT_EQ(world.takeSounds(), std::vector<std::string>{"Intro/logo"});
}

TEST_F(IntroTest, CountsTheLaunchAndResetsTheReviewCounterOnlyFromOne) {
    const struct { int roomIndex, after; } cases[] = {{0, 0}, {1, 0}, {2, 2}};
    // Not reset between the cases: the intro is opened three times over the same preferences, so
    // the stored launch count must read 1, 2 and 3.
    int launches = 0;
    for (const auto& c : cases) {
        prefs::setInt(world.context, "RoomIndex", c.roomIndex);
        openIntro();
        ++launches;
        EXPECT_EQ(prefs::getInt(world.context, "PlayGame"), launches);
        EXPECT_EQ(prefs::getInt(world.context, "RoomIndex"), c.after) << c.roomIndex;
    }
}

TEST_F(IntroTest, ALaunchCountAtTheLargestIntegerStaysThere) {
    // Adding one to this value would overflow a signed int, which C++ leaves undefined, so the
    // count has to stop here.
    const int largest = std::numeric_limits<int>::max();
    prefs::setInt(world.context, "PlayGame", largest);
    world.open("Intro");
    EXPECT_EQ(prefs::getInt(world.context, "PlayGame"), largest);
}

class StartScreenTest : public ::testing::Test {
  protected:
    SceneWorld world;
    GameManager& game = GameManager::Main();

    // The play button, pressed the way a click reaches it.
    void play() { world.tap("Canvas/start"); }
    // The list grows with each press, so a test that plays more than once compares only the part
    // added since.
    std::vector<std::string> events() { return Analytics::Main().events(); }
};

TEST_F(StartScreenTest, FirstLaunchCreatesMapOneAndOpensTheGameDirectly) {
    world.open("Start");
    EXPECT_TRUE(world.context.log().contains(engine::LogLevel::Info, "DOinit"));
    EXPECT_EQ(world.takeSounds(), std::vector<std::string>{"背景音乐/片头"});
    EXPECT_EQ(game.list.size(), 48u);
    EXPECT_TRUE(game.secondtGame);
    play();
    // The second event belongs to the first play alone; the later-visit tests expect just the
    // first one.
    EXPECT_EQ(events(), (std::vector<std::string>{"开始游戏", "用户第一次开始游戏"}));
    EXPECT_EQ(game.mapnumber(), 1);
    EXPECT_EQ(prefs::getString(world.context, "Map_Number_1"), "map_1");
    EXPECT_EQ(game.mapname, "map_1");
    EXPECT_TRUE(game.newmap);
    EXPECT_EQ(world.loads, std::vector<std::string>{"Game"}) << "no map list on the first play";
    // The music was taken off the list above, so the one entry is the sound of the press. This
    // stops the test before the next line would index an empty list.
    ASSERT_EQ(world.sounds.size(), 1u);
    // True when the clip's name begins with this folder. Which clip of the folder plays is left
    // open.
    EXPECT_EQ(world.sounds[0].clip.rfind("随机音效/", 0), 0u);

    // "FirstOpenGame" reached the disk with the press.
    world.store->waitForFlushes();
    engine::PreferenceStore disk(world.data.root() / "prefs.dat", world.context.log());
    disk.load();
    EXPECT_EQ(disk.getInt("FirstOpenGame"), 1);
}

TEST_F(StartScreenTest, LaterVisitsKeepTheSoundPlayerAndTheGameStateAndOpenTheMapList) {
    world.open("Start");
    game.list.pop_back();  // a mark: a rebuilt table would have 48 rows again
    // A second mark: had the visit reset the game state, this list would be empty again.
    game.file.emplace_back("map_1");
    play();
    world.frames(1);
    // Comes back by loading the scene in the running world, so the sound player and the game state
    // of the first visit are still there to be kept or doubled.
    world.context.scenes().loadScene("Start");
    world.frames(2);
    EXPECT_EQ(world.rootsNamed("AudioManager"), 1);
    EXPECT_EQ(game.list.size(), 47u);
    EXPECT_EQ(game.file.size(), 1u);
    world.loads.clear();
    // Remembers where the second play's events begin; the first play already left two.
    const std::size_t before = events().size();
    play();
    const std::vector<std::string> all = events();
    EXPECT_EQ(std::vector<std::string>(all.begin() + before, all.end()),
              std::vector<std::string>{"开始游戏"});
    EXPECT_EQ(world.loads, std::vector<std::string>{"SelectMap"});
}

TEST_F(StartScreenTest, WithEveryMapDeletedPlayCreatesMapOneAgain) {
    // Marks the first play as done while no map is counted. Play then leads to the game and not to
    // an empty map list, without the first-play event, and the leftover name in slot 1 is
    // overwritten.
    prefs::setInt(world.context, "FirstOpenGame", 1);
    prefs::setString(world.context, "Map_Number_1", "map_4");  // left beyond the count
    world.open("Start");
    play();
    EXPECT_EQ(events(), std::vector<std::string>{"开始游戏"});
    EXPECT_EQ(prefs::getString(world.context, "Map_Number_1"), "map_1");
    EXPECT_EQ(world.loads, std::vector<std::string>{"Game"});
}

TEST_F(StartScreenTest, ThePlayButtonPulsesBetweenOneAndOneAndAQuarter) {
    world.open("Start");
    engine::Object& button = world.at("Canvas/start");
    world.wait(0.5);
    EXPECT_NEAR(button.transform().localScale().x, 1.25f, 0.02f);
    world.wait(0.5);
    EXPECT_NEAR(button.transform().localScale().x, 1.0f, 0.02f);
    // Now 1.25 s in. A pulse that ended after one round would rest at 1; a scale above 1.1 shows
    // that the next round is on its way up.
    world.wait(0.25);
    EXPECT_GT(button.transform().localScale().x, 1.1f) << "and on, for ever";
}

TEST(StartScreenLogos, OnlyTheLogoOfThePlayersLanguageShows) {
    const struct {
        engine::SystemLanguage language;
        bool chinese;
    } cases[] = {{engine::SystemLanguage::Chinese, true},
                 {engine::SystemLanguage::ChineseSimplified, true},
                 {engine::SystemLanguage::ChineseTraditional, true},
                 {engine::SystemLanguage::English, false},
                 {engine::SystemLanguage::Japanese, false}};
    for (const auto& c : cases) {
        // The language is given to the world when it is built, so each case needs its own.
        SceneWorld world(engine::DeviceProfile::Desktop, c.language);
        world.open("Start");
        EXPECT_EQ(world.at("Canvas/logo_cn").activeSelf(), c.chinese);
        EXPECT_EQ(world.at("Canvas/logo_en").activeSelf(), !c.chinese);
    }
}

}  // namespace
}  // namespace town::testing
