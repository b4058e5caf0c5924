// The game screen's tool bar: tab switches and their timing, closing during
// a switch, the start state, the palettes installed on the pages, the
// weather dial's lock and turn, the back button's interstitial rhythm
// across visits, and the collection-book button.

#include "game/screen/game_ui_controller.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/image.h"
#include "game/core/weather_contorler_base.h"
#include "game/map/buy_unit.h"
#include "game/map/jianzhu_unit.h"
#include "screen_world.h"

namespace town::testing {
namespace {

// Records the weathers it is asked for.
class RecordingWeather : public WeatherContorlerBase {
    ENGINE_COMPONENT(RecordingWeather)
  public:
    std::vector<Weather> asked;
    // Only notes the request, in order and with repeats, so that a tap let through by mistake
    // would show up as an extra entry.
    void ChangeWeather(Weather weather) override { asked.push_back(weather); }
};

// The game screen's canvas as the scene lays it out: the buildings tab
// open with its page on the raised panel, the other two tabs closed.
class GameScreen : public ScreenWorld {
  public:
    // These three point into the canvas built last. Loading "Game" again runs build() and replaces
    // them, so take them, and whatever was found through them, afresh after a reload.
    engine::Object* canvas = nullptr;
    GameUIController* controller = nullptr;
    RecordingWeather* weather = nullptr;
    GameManager& game = GameManager::Main();

    // With `openNow` false the test sets up the game state first, then open()s.
    explicit GameScreen(bool openNow = true) {
        makeAudioManager();
        // Lets the world rebuild this screen when a test comes back to "Game"; for other scene
        // names, such as the map list, nothing is laid out. The function keeps a pointer to this
        // object, so it must not outlive it.
        buildScene = [this](const std::string& name) {
            if (name == "Game") build();
        };
        if (openNow) open();
    }
    void open() {
        // One frame gives the controller its start pass. Sounds are cleared last, so a test's list
        // begins with its own first tap.
        build();
        frames(1);  // start pass
        sounds.clear();
    }

    void build() {
        canvas = &engine::Object::createRoot(context, "Canvas");
        canvas->transform().makeRect();
        canvas->addComponent<engine::Canvas>();
        canvas->addComponent<engine::GraphicRaycaster>();
        button(*canvas, "jianzhu_select");
        // Left active beside jianzhu_select, unlike the pairs of the other tabs. The tests still
        // expect the tab to read as open after the start pass, so it is the controller that hides
        // this button.
        button(*canvas, "jianzhu_noselect");
        button(*canvas, "renwu_select").setActive(false);
        button(*canvas, "renwu_noselect");
        button(*canvas, "buy_select").setActive(false);
        button(*canvas, "buy_noselect");
        button(*canvas, "Back");
        button(*canvas, "tujian");
        engine::Object& panel = rect(*canvas, "banzi");
        engine::Object& elements = rect(panel, "selectButton_jianzhu");
        for (const char* name : {"jianzhu", "daolu", "shui", "dian", "zhiwu", "chanzi"})
            button(elements, name);
        // Also left active, although only the buildings page may show after the start: pages() is
        // expected to be "jianzhu" alone, so the controller has to hide this page itself.
        engine::Object& characters = rect(panel, "selectButton_renwu");
        engine::Object& animals = list(characters, "renwu");
        // All animal buttons have the same name and the kind is the name of their child, from
        // which the palette takes it. The ready-made buildings below are the other way round: the
        // button bears the kind.
        for (const char* animal : {"兔子", "猫"}) rect(button(animals, "animal"), animal);
        engine::Object& readyMade = rect(panel, "selectButton_buy");
        readyMade.setActive(false);
        engine::Object& kinds = list(readyMade, "buy");
        for (const char* kind : {"高楼大厦", "摩天轮"}) rect(button(kinds, kind), "frame");
        engine::Object& dial = rect(*canvas, "tianqi");
        for (const char* name : {"sun", "nosun", "rain", "snow"}) button(dial, name);
        engine::Object& layer = engine::Object::createRoot(context, "Weather");
        weather = &layer.addComponent<RecordingWeather>();
        game.weather = engine::Handle<WeatherContorlerBase>(weather);
        // Added last, when the widgets it works on and the game's weather are in place.
        controller = &canvas->addComponent<GameUIController>();
    }

    engine::Object& rect(engine::Object& parent, const std::string& name) {
        engine::Object& o = parent.createChild(name);
        o.transform().makeRect();
        return o;
    }
    // Gives each button an image as well, as the controller sets the tap threshold on that image.
    engine::Object& button(engine::Object& parent, const std::string& name) {
        engine::Object& o = rect(parent, name);
        o.addComponent<engine::Image>();
        o.addComponent<engine::Button>();
        return o;
    }
    // Nests the list as Scroll View, Viewport, Content and then the named object, and returns the
    // innermost one, to which the entries are added.
    engine::Object& list(engine::Object& page, const std::string& name) {
        return rect(rect(rect(rect(page, "Scroll View"), "Viewport"), "Content"), name);
    }

    engine::Object& at(const std::string& path) {
        engine::Object* found = canvas->find(path);
        EXPECT_NE(found, nullptr) << path;
        return *found;
    }
    void tap(const std::string& path) {
        // The press happens within a frame that the tap itself runs, so its effects are already
        // visible when tap() returns and its sounds are stamped one frame later than the time
        // before it.
        during([this, path] { at(path).getComponent<engine::Button>()->press(); });
    }
    // 0 is the raised panel and -300 the lowered one; a value in between means that it is sliding.
    float panelY() { return at("banzi").transform().anchoredPosition().y; }
    // Looks at the object's own switch and leaves its parents out, so a page counts as shown even
    // while the panel is down.
    bool shown(const std::string& path) { return at(path).activeSelf(); }
    // The tab buttons shown, as "<tab>:open|closed" for the three tabs.
    std::string tabs() {
        std::string out;
        for (const char* tab : {"jianzhu", "renwu", "buy"}) {
            const bool open = shown(std::string(tab) + "_select");
            const bool closed = shown(std::string(tab) + "_noselect");
            // A tab is only "open" or "closed" when exactly one button of its pair shows. Both or
            // neither gives "both?", which matches no expected text. Each entry ends in a space,
            // the last one too.
            out += std::string(tab) + ":" +
                   (open && !closed   ? "open"
                    : !open && closed ? "closed"
                                      : "both?") +
                   " ";
        }
        return out;
    }
    std::string pages() {
        std::string out;
        for (const char* page : {"jianzhu", "renwu", "buy"})
            if (shown(std::string("banzi/selectButton_") + page)) out += page;
        return out;
    }
};

// The screen always comes back with the layout's tabs (the buildings tab
// open), whatever tab the previous visit of the process left open: the tab
// flags follow what shows, the element chosen then is marked again, and
// the animal and ready-made building chosen then (their buttons unmarked)
// are forgotten.
TEST(GameUIControllerStart, TheTabFlagsAndChoicesFollowWhatTheScreenShows) {
    const struct {
        const char* left;  // how the previous visit left the tool bar
        bool selectjianzhu, selectanimal, selectBuy, animalCanTalk;
        元素 selectnow;
        const char* animal;
        const char* selectBuyUnit;
        const char* marked;  // the element button shown chosen, or ""
    } cases[] = {
        {"every tab closed", false, false, false, true, 元素::建筑元素, "", "", "jianzhu"},
        {"ready-made tab open", false, false, true, false, 元素::水元素, "", "湖海", "shui"},
        {"characters tab open", false, true, false, false, 元素::未选择, "猫", "", ""},
        {"a fresh process", true, false, false, false, 元素::未选择, "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.left);
        // Not opened yet: the leftovers of the previous visit must be in the game state before the
        // controller's start pass looks at them.
        GameScreen screen(false);
        screen.game.selectjianzhu = c.selectjianzhu;
        screen.game.selectanimal = c.selectanimal;
        screen.game.selectBuy = c.selectBuy;
        screen.game.animalCanTalk = c.animalCanTalk;
        screen.game.selectnow = c.selectnow;
        screen.game.animal = c.animal;
        screen.game.selectBuyUnit = c.selectBuyUnit;
        screen.open();
        EXPECT_EQ(screen.tabs(), "jianzhu:open renwu:closed buy:closed ");
        EXPECT_EQ(screen.pages(), "jianzhu");
        EXPECT_TRUE(screen.game.selectjianzhu);
        EXPECT_FALSE(screen.game.selectanimal);
        EXPECT_FALSE(screen.game.selectBuy);
        EXPECT_FALSE(screen.game.animalCanTalk);
        // The element survives while the finer choice within another tab does not: in the second
        // case 水元素 stays and marks "shui", but the ready-made "湖海" is dropped.
        EXPECT_EQ(screen.game.selectnow, c.selectnow) << "the element stays chosen";
        EXPECT_EQ(screen.game.animal, "");
        EXPECT_EQ(screen.game.selectBuyUnit, "");
        // Null when no element was chosen, which is compared as "" in the last two cases.
        const JianzhuUnit* marked = screen.game.lastselectjianzhuunit.get();
        EXPECT_EQ(marked ? marked->object().name() : std::string(), c.marked);
        if (marked) {
            // The button grows over time, so its size is only read after a second.
            screen.wait(1);
            EXPECT_FLOAT_EQ(marked->object().transform().localScale().x, 1.25f) << "shown grown";
        }
        EXPECT_TRUE(screen.takeSounds().empty()) << "marking again is silent";
    }
}

TEST(GameUIControllerStart, InstallsEveryPaletteButtonAndLimitsTapsToOpaquePixels) {
    GameScreen screen;
    const std::pair<const char*, 元素> elements[] = {
        {"jianzhu", 元素::建筑元素}, {"daolu", 元素::道路元素}, {"shui", 元素::水元素},
        {"dian", 元素::电元素},      {"zhiwu", 元素::植物元素}, {"chanzi", 元素::铲子元素}};
    for (auto [name, element] : elements) {
        auto* unit = screen.at(std::string("banzi/selectButton_jianzhu/") + name)
                         .getComponent<JianzhuUnit>();
        ASSERT_NE(unit, nullptr) << name;
        EXPECT_EQ(unit->yuansu, element) << name;
        EXPECT_FALSE(unit->isAnimal);
    }
    // The characters page is hidden when the palettes go in: its buttons still count.
    std::vector<std::string> animals;
    for (auto* unit :
         screen.at("banzi/selectButton_renwu").getComponentsInChildren<JianzhuUnit>(true)) {
        EXPECT_TRUE(unit->isAnimal);
        animals.push_back(unit->animal);
    }
    EXPECT_EQ(animals, (std::vector<std::string>{"兔子", "猫"}));
    std::vector<std::string> kinds;
    for (auto* unit : screen.at("banzi/selectButton_buy").getComponentsInChildren<BuyUnit>(true))
        kinds.push_back(unit->object().name());
    EXPECT_EQ(kinds, (std::vector<std::string>{"高楼大厦", "摩天轮"}));

    // At 0.1 a tap on a nearly transparent pixel misses the button; at 0 the whole picture takes
    // it. The two buttons of the ready-made tab are the ones expected to keep 0.
    const std::pair<const char*, float> thresholds[] = {
        {"jianzhu_select", 0.1f}, {"renwu_noselect", 0.1f}, {"Back", 0.1f},
        {"tianqi/rain", 0.1f},    {"buy_select", 0.0f},     {"buy_noselect", 0.0f}};
    for (auto [path, threshold] : thresholds) {
        EXPECT_FLOAT_EQ(screen.at(path).getComponent<engine::Image>()->alphaHitTestMinimumThreshold,
                        threshold)
            << path;
    }
}

TEST(GameUIControllerTabs, SwitchingLowersSwapsAndRaisesInHalfASecond) {
    GameScreen screen;
    // Taken before the tap, which itself runs one frame; the first sound is therefore expected at
    // this time plus kFrame.
    const double tapped = screen.now();
    screen.tap("renwu_noselect");
    // Buttons and flags switch at the tap, before the page does.
    EXPECT_EQ(screen.tabs(), "jianzhu:closed renwu:open buy:closed ");
    EXPECT_TRUE(screen.game.selectanimal);
    EXPECT_FALSE(screen.game.selectjianzhu);
    EXPECT_FALSE(screen.game.selectBuy);
    EXPECT_FALSE(screen.game.animalCanTalk);
    EXPECT_EQ(screen.pages(), "jianzhu");

    // The turning point: the panel takes a quarter of a second down and as long up again. A look
    // any later could find it rising already.
    screen.wait(0.25 - 1e-6);
    EXPECT_FLOAT_EQ(screen.panelY(), -300);
    EXPECT_EQ(screen.pages(), "renwu") << "the page swaps while the panel is down";
    screen.wait(0.25);
    EXPECT_FLOAT_EQ(screen.panelY(), 0);

    // Stops here if a sound is missing, as the lines below index both entries.
    ASSERT_EQ(screen.sounds.size(), 2u);
    EXPECT_EQ(screen.sounds[0].clip, "按钮音效/收起");
    EXPECT_EQ(screen.sounds[1].clip, "按钮音效/弹出");
    EXPECT_NEAR(screen.sounds[0].time, tapped + kFrame, 1e-6);
    // The second sound comes when the panel has arrived, which can only be noticed on a frame, so
    // one frame of difference is allowed.
    EXPECT_NEAR(screen.sounds[1].time - screen.sounds[0].time, 0.25, kFrame + 1e-6);
}

TEST(GameUIControllerTabs, OpeningWithEveryTabClosedRaisesThePanelWithTheNewPage) {
    GameScreen screen;
    // A tap on the open tab's own button closes it. With no tab left open animalCanTalk turns on,
    // and opening any tab below turns it off again.
    screen.tap("jianzhu_select");
    EXPECT_TRUE(screen.game.animalCanTalk);
    EXPECT_FALSE(screen.game.selectjianzhu);
    // Longer than the quarter second of the slide, so the panel has come to rest.
    screen.wait(0.3);
    EXPECT_FLOAT_EQ(screen.panelY(), -300);
    EXPECT_EQ(screen.pages(), "jianzhu") << "the page stays on the lowered panel";
    EXPECT_EQ(screen.takeSounds(), std::vector<std::string>{"按钮音效/收起"});

    screen.tap("buy_noselect");
    // The panel is already down, so there is nothing to lower first: the page is swapped with the
    // tap and only the raising sound follows. In a switch the swap waits for the panel.
    EXPECT_EQ(screen.pages(), "buy") << "shown at once";
    EXPECT_TRUE(screen.game.selectBuy);
    EXPECT_FALSE(screen.game.animalCanTalk);
    screen.wait(0.25);
    EXPECT_FLOAT_EQ(screen.panelY(), 0);
    EXPECT_EQ(screen.takeSounds(), std::vector<std::string>{"按钮音效/弹出"});
}

TEST(GameUIControllerTabs, ClosingDuringASwitchStillRaisesTheNewPageAfterwards) {
    GameScreen screen;
    screen.tap("renwu_noselect");
    // Leaves the tap below in the middle of the quarter second in which the switch lowers the
    // panel.
    screen.wait(0.1);
    screen.tap("renwu_select");
    EXPECT_EQ(screen.tabs(), "jianzhu:closed renwu:closed buy:closed ");
    EXPECT_FALSE(screen.game.selectanimal);
    // The closing slide takes a full quarter second of its own from the second tap, so the
    // arrival, and with it the swap of the page, comes at about 0.35 s and not at 0.25 s.
    screen.wait(0.25 + kFrame);
    EXPECT_FLOAT_EQ(screen.panelY(), -300) << "the closing slide took over";
    EXPECT_EQ(screen.pages(), "renwu") << "the switch's completion ran on arrival";
    // Covers the quarter second of the raise that the switch had pending. The panel ends up raised
    // although every tab reads closed.
    screen.wait(0.3);
    EXPECT_FLOAT_EQ(screen.panelY(), 0) << "and raised the panel again";
    EXPECT_EQ(screen.tabs(), "jianzhu:closed renwu:closed buy:closed ");
    EXPECT_EQ(screen.takeSounds(),
              (std::vector<std::string>{"按钮音效/收起", "按钮音效/收起", "按钮音效/弹出"}));
}

TEST(GameUIControllerTabs, TwoQuickTapsOnATabOpenAndCloseIt) {
    GameScreen screen;
    // Starts from a closed tool bar, so the next tap is a plain opening and not a switch between
    // two tabs.
    screen.tap("jianzhu_select");
    screen.wait(0.5);
    screen.takeSounds();
    screen.tap("renwu_noselect");
    // Three frames into the raise: the checks on both ends make sure that the second tap really
    // hits a moving panel.
    screen.frames(3);
    const float midway = screen.panelY();
    EXPECT_GT(midway, -300);
    EXPECT_LT(midway, 0);
    screen.tap("renwu_select");
    screen.wait(0.25);
    // Unlike a close during a switch, nothing is pending here that would raise the panel again, so
    // there is one sound up and one down.
    EXPECT_FLOAT_EQ(screen.panelY(), -300);
    EXPECT_EQ(screen.takeSounds(), (std::vector<std::string>{"按钮音效/弹出", "按钮音效/收起"}));
    EXPECT_TRUE(screen.game.animalCanTalk);
}

TEST(GameUIControllerWeather, FourTurnsAfterTheLockMakeAFullCircleBackToSun) {
    GameScreen screen;
    engine::Object& dial = screen.at("tianqi");
    const char* order[] = {"tianqi/sun", "tianqi/nosun", "tianqi/rain", "tianqi/snow"};
    for (int step = 0; step < 4; ++step) {
        // The button tapped is the one of the weather now showing, and it asks for the next: "sun"
        // asks for nosun and "snow", the last, for sun again.
        screen.tap(order[step]);
        EXPECT_FALSE(screen.controller->weatherbuttoncanclick);
        screen.wait(0.5);
        // Within the lock: dropped without a sound.
        screen.takeSounds();
        // Tries the next button half a second into the lock of one second. In the last round (3 +
        // 1) % 4 leads back to the first. The list checked at the end has no entry for these taps.
        screen.tap(order[(step + 1) % 4]);
        EXPECT_TRUE(screen.takeSounds().empty()) << "step " << step;
        screen.wait(0.5);
        EXPECT_TRUE(screen.controller->weatherbuttoncanclick);
        // Compares modulo a full turn: after step 0 the dial stands at -90, which may also be read
        // as 270, and adding 90 gives 0 or 360; both leave a remainder of 0.
        EXPECT_NEAR(std::remainder(dial.transform().localRotation() + 90.0f * (step + 1), 360.0f),
                    0, 1e-3)
            << "a quarter turn clockwise per change, step " << step;
    }
    EXPECT_EQ(screen.weather->asked,
              (std::vector<Weather>{Weather::nosun, Weather::rain, Weather::snow, Weather::sun}));
    EXPECT_NEAR(std::remainder(dial.transform().localRotation(), 360.0f), 0, 1e-3);
}

TEST(GameUIControllerWeather, TheDialTurnsLinearlyInOneSecond) {
    GameScreen screen;
    engine::Object& dial = screen.at("tianqi");
    screen.tap("tianqi/sun");
    screen.wait(0.5);
    // Half the time gives half the quarter turn. At 90 degrees a second, 1.6 degrees is less than
    // 0.02 s of turning, which leaves room for the dial moving in whole frames.
    EXPECT_NEAR(dial.transform().localRotation(), -45, 1.6f);
    screen.wait(0.5);
    EXPECT_NEAR(dial.transform().localRotation(), -90, 1e-3);
}

TEST(GameUIControllerBack, EverySecondExitOfTheProcessPassesThroughAnInterstitial) {
    GameScreen screen;
    const struct {
        const char* counter;
        bool interstitial;
    } visits[] = {
        {"BackIndex1", false}, {"BackIndex2", true}, {"BackIndex1", false}, {"BackIndex2", true}};
    for (const auto& visit : visits) {
        // Loads, log and sounds are emptied on each visit, so that a counter or a scene left from
        // the visit before cannot satisfy a check.
        screen.loads.clear();
        screen.context.log().drain();
        screen.tap("Back");
        EXPECT_TRUE(screen.context.log().contains(engine::LogLevel::Error, visit.counter));
        EXPECT_EQ(screen.context.log().contains(engine::LogLevel::Info, "展示插屏广告"),
                  visit.interstitial);
        // On an ordinary exit the map list is asked for by the press itself. Behind an
        // interstitial the list of loads is still empty here, and the next frame fills it.
        EXPECT_EQ(screen.loads.empty(), visit.interstitial)
            << "an interstitial's continuation waits for the next frame";
        screen.frames(1);
        EXPECT_EQ(screen.loads, std::vector<std::string>{"SelectMap"});
        EXPECT_EQ(screen.takeSounds(), std::vector<std::string>{"按钮音效/返回"});
        // Back on the game screen for the next visit.
        screen.context.scenes().loadScene("Game");
        screen.frames(2);
        screen.takeSounds();
    }
    // Each interstitial brings the counter back to 0, and four visits make two full rounds.
    EXPECT_EQ(GameUIController::BackIndex(), 0);
}

TEST(GameUIControllerBook, OpensTheBookCanvasOverTheGameScreen) {
    GameScreen screen;
    // The least that can be opened as the book: a root with nothing but its name. It has to exist
    // before the tap, which loads it.
    screen.assets.write("Tujian/TuJianCanvas.json", R"({"name": "TuJianCanvas"})");
    screen.tap("tujian");
    EXPECT_NE(screen.context.scenes().find("TuJianCanvas"), nullptr);
    EXPECT_NE(screen.context.scenes().find("Canvas"), nullptr) << "the game screen stays";
    // The tap plays one sound from the random folder; as which one is left open, only the start of
    // its name is compared.
    ASSERT_EQ(screen.sounds.size(), 1u);
    EXPECT_EQ(screen.sounds[0].clip.rfind("随机音效/", 0), 0u);
}

}  // namespace
}  // namespace town::testing
