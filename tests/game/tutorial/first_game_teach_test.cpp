// The first-game tutorial on the real game scene: a full run by taps on its
// overlays builds exactly what the same taps build without it, a tap over no
// game button keeps the step waiting, later visits only count, the lines
// follow the system language, and leaving halfway is safe and starts the
// tutorial again next time.

#include "game/tutorial/first_game_teach.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <map>

#include "engine/input/input.h"
#include "game/map/game_unit.h"
#include "game/tutorial/install.h"
#include "tests/game/scenes/scene_world.h"

namespace town::testing {
namespace {

class GameScreen : public SceneWorld {
  public:
    explicit GameScreen(engine::SystemLanguage language = engine::SystemLanguage::English)
        : SceneWorld(engine::DeviceProfile::Desktop, language, TOWN_ASSET_DIR) {
        town::tutorial::install(context);
        makeAudioManager();
        GameManager& game = GameManager::Main();
        game.list = MakeRecipeTable();
        game.mapname = "map_1";
        game.newmap = true;
    }

    FirstGameTeach* teach() {
        engine::Object* root = context.scenes().find("Teach");
        return root ? root->getComponent<FirstGameTeach>() : nullptr;
    }
    bool overlay(const std::string& name) {
        engine::Object* o = context.scenes().find("Teach/" + name);
        return o && o->activeInHierarchy();
    }
    engine::Vec2 screenPoint(const std::string& path) { return at(path).transform().position().xy(); }
    // A tap of the mouse at a screen point, as the player makes it; returns
    // the game's own sounds it made heard in its frames, cheers left out.
    std::vector<std::string> tapAt(engine::Vec2 point) {
        const std::size_t before = gameSounds().size();
        input->feedMouseButton(0, true, point);
        frames(1);
        input->feedMouseButton(0, false, point);
        frames(1);
        std::vector<std::string> now = gameSounds();
        // Whether a cheer follows a building, and which, are random draws.
        std::vector<std::string> out;
        for (auto s = now.begin() + static_cast<std::ptrdiff_t>(before); s != now.end(); ++s)
            if (s->rfind("游戏音效/欢呼_", 0) != 0) out.push_back(*s);
        return out;
    }
    float music() { return AudioManager::Main()->bgm; }
    bool mapMovable() { return at("Main Camera").getComponent<MapMove>()->enabled(); }
    std::string cell(int x, int y) {
        auto* unit = at("Map/MoveMap/Cells/" + std::to_string(x) + "_" + std::to_string(y))
                         .getComponent<GameUnit>();
        return unit ? toText(unit->jianzhu) : "?";
    }
    // Runs frames until the overlay shows, at most `seconds` of game time
    // (the lengths of the lines before it); false when it never did.
    bool waitFor(const std::string& name, double seconds) {
        const double until = now() + seconds + 0.25;
        while (now() < until && !overlay(name)) frames();
        return overlay(name);
    }
    // Seconds the line plays for.
    double line(int n) { return teach()->clips.at(n)->lengthSeconds(); }

    // Every clip heard so far, the game's own sounds and the voice lines apart.
    std::vector<std::string> gameSounds() { return heard(false); }
    std::vector<std::string> voiceLines() { return heard(true); }

  private:
    std::vector<std::string> heard(bool voice) {
        for (std::string& s : takeSounds()) history_.push_back(std::move(s));
        std::vector<std::string> out;
        for (const std::string& s : history_) {
            const bool isVoice = s.rfind("en/", 0) == 0 || s.rfind("cn/", 0) == 0;
            if (isVoice == voice) out.push_back(s);
        }
        return out;
    }
    std::vector<std::string> history_;
};

// The four targets, as the overlays place them over the game's buttons.
struct Targets {
    engine::Vec2 buildingTool, cell, waterTool;
};

Targets targetsOf(GameScreen& screen) {
    return {screen.screenPoint("Teach/one/btn"), screen.screenPoint("Teach/two/btn"),
            screen.screenPoint("Teach/three/btn")};
}

TEST(FirstGameTeach, AFullRunBuildsWhatTheSameTapsBuildWithoutIt) {
    GameScreen taught;
    taught.open("Game");
    const Targets at = targetsOf(taught);
    EXPECT_EQ(taught.store->getInt("RoomIndex"), 1);
    EXPECT_TRUE(taught.overlay("wait"));
    EXPECT_FLOAT_EQ(taught.music(), 50);
    EXPECT_FALSE(taught.mapMovable());

    const double start = taught.now();
    ASSERT_TRUE(taught.waitFor("one", taught.line(0) + taught.line(1)));
    EXPECT_NEAR(taught.now() - start, taught.line(0) + taught.line(1), 0.05)
        << "each timed step lasts exactly its line";
    EXPECT_FALSE(taught.overlay("wait"));
    std::vector<std::vector<std::string>> taughtTaps;
    taughtTaps.push_back(taught.tapAt(at.buildingTool));
    EXPECT_EQ(GameManager::Main().selectnow, 元素::建筑元素);
    ASSERT_TRUE(taught.overlay("two"));
    taughtTaps.push_back(taught.tapAt(at.cell));
    EXPECT_EQ(taught.cell(9, 8), "住房");
    ASSERT_TRUE(taught.overlay("wait"));
    ASSERT_TRUE(taught.waitFor("three", taught.line(4)));
    taughtTaps.push_back(taught.tapAt(at.waterTool));
    ASSERT_TRUE(taught.overlay("four"));
    taughtTaps.push_back(taught.tapAt(at.cell));
    EXPECT_EQ(taught.cell(9, 8), "消防站");
    taught.wait(taught.line(7) + taught.line(8) + 0.5);

    EXPECT_EQ(taught.teach(), nullptr) << "its object is gone";
    EXPECT_EQ(taught.store->getInt("Teach"), 1);
    EXPECT_FLOAT_EQ(taught.music(), 100);
    EXPECT_TRUE(taught.mapMovable());
    EXPECT_EQ(taught.voiceLines(), (std::vector<std::string>{"en/0", "en/1", "en/2", "en/3", "en/4",
                                                            "en/5", "en/6", "en/7", "en/8"}));

    // The same four taps by a player who has finished the tutorial.
    GameScreen plain;
    plain.store->setInt("Teach", 1);
    plain.open("Game");
    std::vector<std::vector<std::string>> plainTaps;
    for (engine::Vec2 point : {at.buildingTool, at.cell, at.waterTool, at.cell})
        plainTaps.push_back(plain.tapAt(point));
    plain.wait(0.5);
    EXPECT_EQ(plain.cell(9, 8), "消防站");
    EXPECT_EQ(plainTaps, taughtTaps) << "each tap sounds the same";
    EXPECT_EQ(taughtTaps[1], std::vector<std::string>{"游戏音效/创建"});
    EXPECT_EQ(taughtTaps[3], std::vector<std::string>{"游戏音效/合成"});
    for (const char* key : {"map_1_9_8", "住房_isUnlock", "消防站_isUnlock"}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(taught.store->getString(key), plain.store->getString(key));
        EXPECT_EQ(taught.store->getInt(key), plain.store->getInt(key));
    }
    EXPECT_EQ(taught.store->getString("map_1_9_8"), "消防站");
    EXPECT_EQ(taught.store->getInt("消防站_isUnlock"), 1);
}

TEST(FirstGameTeach, ATapOverNoGameButtonLeavesTheStepWaiting) {
    GameScreen screen;
    screen.open("Game");
    ASSERT_TRUE(screen.waitFor("one", screen.line(0) + screen.line(1)));
    // The pointer over the empty middle of the screen: the UI has no button there.
    auto pressWithPointerAt = [&](const std::string& button, engine::Vec2 pointer) {
        screen.input->feedMouseMove(pointer);
        screen.frames(1);
        screen.during([&] { screen.at(button).getComponent<engine::Button>()->press(); });
    };
    pressWithPointerAt("Teach/one/btn", {640, 400});
    EXPECT_TRUE(screen.overlay("one"));
    EXPECT_EQ(screen.teach()->index, 2);

    screen.tapAt(screen.screenPoint("Teach/one/btn"));
    ASSERT_TRUE(screen.overlay("two"));
    // The pointer off the map, in a corner of the sky.
    pressWithPointerAt("Teach/two/btn", {4, 4});
    EXPECT_TRUE(screen.overlay("two"));
    EXPECT_EQ(screen.teach()->index, 3);
    EXPECT_EQ(screen.cell(9, 8), "空地");
}

TEST(FirstGameTeach, LaterVisitsOnlyCountTheRoomAndPlayNoLine) {
    GameScreen screen;
    screen.store->setInt("Teach", 1);
    screen.store->setInt("RoomIndex", 4);
    screen.open("Game");
    screen.wait(1);
    EXPECT_EQ(screen.store->getInt("RoomIndex"), 5);
    // A stored count at the largest integer stays there.
    screen.store->setInt("RoomIndex", std::numeric_limits<int>::max());
    screen.open("Game");
    EXPECT_EQ(screen.store->getInt("RoomIndex"), std::numeric_limits<int>::max());
    EXPECT_EQ(screen.voiceLines(), std::vector<std::string>{});
    EXPECT_TRUE(screen.mapMovable());
    EXPECT_FLOAT_EQ(screen.music(), 100);
    for (const char* overlay : {"wait", "one", "two", "three", "four"})
        EXPECT_FALSE(screen.overlay(overlay)) << overlay;
}

TEST(FirstGameTeach, TheLinesFollowTheSystemLanguage) {
    struct Case {
        engine::SystemLanguage language;
        const char* firstLine;
    };
    const Case cases[] = {{engine::SystemLanguage::English, "en/0"},
                          {engine::SystemLanguage::ChineseSimplified, "cn/0"},
                          {engine::SystemLanguage::ChineseTraditional, "cn/0"},
                          {engine::SystemLanguage::Chinese, "cn/0"},
                          {engine::SystemLanguage::Japanese, "en/0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.firstLine);
        GameScreen screen(c.language);
        screen.open("Game");
        EXPECT_EQ(screen.voiceLines(), std::vector<std::string>{c.firstLine});
    }
}

TEST(FirstGameTeach, LeavingHalfwayIsSafeAndTheNextVisitStartsItAgain) {
    // Left during a timed step (its wait still pending) and during a tap step.
    for (const bool atATapStep : {false, true}) {
        SCOPED_TRACE(atATapStep ? "tap step" : "timed step");
        GameScreen screen;
        screen.open("Game");
        const double pending = screen.line(0) + screen.line(1) + 1;
        if (atATapStep) {
            ASSERT_TRUE(screen.waitFor("one", screen.line(0) + screen.line(1)));
        } else {
            screen.wait(screen.line(0) / 2);
        }
        screen.open("SelectMap");
        EXPECT_FLOAT_EQ(screen.music(), 100) << "not left at half";
        const std::size_t linesBefore = screen.voiceLines().size();
        screen.wait(pending);  // the pending step's time passes
        EXPECT_EQ(screen.store->getInt("Teach"), 0);
        EXPECT_EQ(screen.voiceLines().size(), linesBefore) << "no step ran after leaving";
        bool speaking = false;
        for (const auto& source : AudioManager::Main()->audios) {
            const engine::AudioSource* s = source.get();
            if (s && s->isPlaying() && s->clip() && s->clip()->path.rfind("Audio/en/", 0) == 0)
                speaking = true;
        }
        EXPECT_FALSE(speaking) << "the line of the screen that went is stopped";

        screen.open("Game");
        EXPECT_EQ(screen.store->getInt("RoomIndex"), 2);
        EXPECT_TRUE(screen.overlay("wait"));
        EXPECT_EQ(screen.teach()->index, 0);
        EXPECT_EQ(screen.voiceLines().back(), "en/0");
        EXPECT_FLOAT_EQ(screen.music(), 50);
    }
}

}  // namespace
}  // namespace town::testing
