// Palette buttons: the choice recorded in the game state, the tap sounds,
// and which one button is shown as selected (picture, scale, frame) across
// the element, character and ready-made pages.

#include <gtest/gtest.h>

#include <regex>

#include "engine/tween/tween_manager.h"
#include "game/map/buy_unit.h"
#include "game/map/jianzhu_unit.h"
#include "map_fixture.h"

namespace town::testing {
namespace {

// Each test builds buttons on a bare panel, taps them through during(), and then checks two
// separate things: the choice fields of the shared game state, and the picture, scale and frame on
// the buttons. Scale changes run as tweens, so a final scale is checked only after enough frames.
// Sounds collect until sounds() is called, so tests call it once to drop earlier taps before
// checking the next one.
class PaletteTest : public MapFixture {
  protected:
    engine::Object& panel = engine::Object::createRoot(context, "diban");
    engine::SpriteRef normal = std::make_shared<engine::Sprite>();

    // Only these two elements get a selected picture. The missing-picture test depends on 铲子元素
    // having no file here.
    PaletteTest() {
        assets.writePng("Sprite/Game/Select/水元素.png", 4, 4, [](int, int) { return 255; });
        assets.writePng("Sprite/Game/Select/建筑元素.png", 4, 4, [](int, int) { return 255; });
    }
    engine::Object& buttonObject(const std::string& name) {
        engine::Object& o = panel.createChild(name);
        o.transform().makeRect();
        // The shared sprite goes on before a unit is added, because the unit is expected to keep
        // it as its unselected picture (noselect).
        o.addComponent<engine::Image>().sprite = normal;
        o.addComponent<engine::Button>();
        return o;
    }
    JianzhuUnit& element(元素 tool, const char* name) {
        auto& unit = buttonObject(name).addComponent<JianzhuUnit>();
        unit.SetUnit(tool);
        return unit;
    }
    JianzhuUnit& character(const std::string& animal) {
        engine::Object& o = buttonObject("renwu");
        // Child order matters: the animal must be child 0, whose name becomes the unit's animal,
        // and the ring child 1, where the tests look for it.
        o.createChild(animal);
        o.createChild("frame").setActive(false);  // the ring round a chosen animal
        auto& unit = o.addComponent<JianzhuUnit>();
        unit.SetAnimalUnit(o.child(0)->name());
        return unit;
    }
    BuyUnit& readyMade(const std::string& kind) {
        engine::Object& o = buttonObject(kind);
        // Here the frame is child 0, unlike on character buttons.
        o.createChild("frame").setActive(false);
        auto& unit = o.addComponent<BuyUnit>();
        unit.SetBuyUnit();
        return unit;
    }
    void tapOn(JianzhuUnit& unit) {
        during([&] { unit.button->press(); });
    }
    static float scaleOf(const JianzhuUnit& unit) {
        return unit.object().transform().localScale().x;
    }
    static engine::SpriteRef pictureOf(const JianzhuUnit& unit) {
        return unit.object().getComponent<engine::Image>()->sprite;
    }
    std::vector<std::string> tapSounds() {
        std::vector<std::string> out = sounds();
        // The sound path ends in a random digit from 0 to 3, so 随机音效/2 becomes 随机音效/n and can be
        // compared exactly.
        for (auto& s : out) s = std::regex_replace(s, std::regex("随机音效/[0-3]$"), "随机音效/n");
        return out;
    }
};

TEST_F(PaletteTest, ElementButtonsSwapPictureAndScaleAndOnlyOneIsSelected) {
    JianzhuUnit& building = element(元素::建筑元素, "jianzhu");
    JianzhuUnit& water = element(元素::水元素, "shui");
    EXPECT_FLOAT_EQ(water.object().getComponent<engine::Image>()->alphaHitTestMinimumThreshold,
                    0.1f);
    EXPECT_EQ(water.noselect, normal);
    ASSERT_TRUE(water.select);
    EXPECT_EQ(water.select->path, "Sprite/Game/Select/水元素");

    tapOn(building);
    frames(60);
    EXPECT_FLOAT_EQ(scaleOf(building), 1.25f);
    sounds();

    tapOn(water);
    EXPECT_EQ(sounds(), std::vector<std::string>{"按钮音效/水元素"});
    EXPECT_EQ(game.selectnow, 元素::水元素);
    EXPECT_EQ(game.lastselectjianzhuunit.get(), &water);
    EXPECT_EQ(pictureOf(water), water.select);
    EXPECT_EQ(pictureOf(building), normal);
    // The picture changes at once but the scale grows: above 1.1 and still below 1.25 after 30
    // frames, exactly 1.25 after 60.
    frames(30);
    EXPECT_GT(scaleOf(water), 1.1f);
    EXPECT_LT(scaleOf(water), 1.25f);
    frames(30);
    EXPECT_FLOAT_EQ(scaleOf(water), 1.25f);
    EXPECT_FLOAT_EQ(scaleOf(building), 1.0f);
}

TEST_F(PaletteTest, TappingTheSelectedButtonAgainKeepsItSelected) {
    JianzhuUnit& water = element(元素::水元素, "shui");
    tapOn(water);
    // After 20 frames the button is still growing, so the second tap lands on a running tween.
    // Unmarking the previous choice must not shrink the button when it is the same one.
    frames(20);
    tapOn(water);
    frames(70);
    EXPECT_EQ(pictureOf(water), water.select);
    EXPECT_FLOAT_EQ(scaleOf(water), 1.25f);
    EXPECT_EQ(game.lastselectjianzhuunit.get(), &water);
}

TEST_F(PaletteTest, ChoosingOnAnotherPageUnmarksButKeepsTheOtherChoice) {
    JianzhuUnit& plant = element(元素::植物元素, "zhiwu");
    JianzhuUnit& rabbit = character("兔子");
    BuyUnit& tower = readyMade("高楼大厦");
    tapOn(plant);
    frames(60);
    sounds();

    tapOn(rabbit);
    EXPECT_EQ(tapSounds(), std::vector<std::string>{"随机音效/n"});
    EXPECT_EQ(game.animal, "兔子");
    EXPECT_EQ(game.selectnow, 元素::植物元素) << "the element stays chosen";
    EXPECT_EQ(pictureOf(rabbit), normal) << "character buttons keep their picture";
    EXPECT_TRUE(rabbit.object().child(1)->activeSelf()) << "and show their ring";
    frames(60);
    EXPECT_FLOAT_EQ(scaleOf(rabbit), 1.25f);
    EXPECT_FLOAT_EQ(scaleOf(plant), 1.0f);
    EXPECT_EQ(pictureOf(plant), normal);

    tapOn(tower);
    EXPECT_EQ(tapSounds(), std::vector<std::string>{"随机音效/n"});
    EXPECT_EQ(game.selectBuyUnit, "高楼大厦");
    EXPECT_TRUE(tower.object().child(0)->activeSelf());
    EXPECT_FALSE(rabbit.object().child(1)->activeSelf());
    frames(60);
    EXPECT_FLOAT_EQ(scaleOf(rabbit), 1.0f);
    EXPECT_FLOAT_EQ(scaleOf(tower), 1.0f) << "ready-made buttons show a frame, not a scale";

    // Marks are exclusive across the pages, but each page's recorded choice survives a tap on
    // another page.
    tapOn(plant);
    EXPECT_FALSE(tower.object().child(0)->activeSelf());
    EXPECT_EQ(game.selectBuyUnit, "高楼大厦");
    EXPECT_EQ(game.animal, "兔子");
}

TEST_F(PaletteTest, ChoicesOutliveTheScreenWhileNoButtonShowsSelected) {
    tapOn(element(元素::水元素, "shui"));
    // Once a frame has run, the destroyed button leaves the handle empty, while selectnow is a
    // plain value and stays.
    panel.destroy();
    frames(1);
    EXPECT_FALSE(game.lastselectjianzhuunit);
    EXPECT_EQ(game.selectnow, 元素::水元素);

    engine::Object& again = engine::Object::createRoot(context, "diban");
    engine::Object& o = again.createChild("jianzhu");
    o.addComponent<engine::Image>();
    o.addComponent<engine::Button>();
    auto& building = o.addComponent<JianzhuUnit>();
    building.SetUnit(元素::建筑元素);
    // There is no previous button left to unmark, so this tap must cope with an empty handle.
    during([&] { building.button->press(); });
    EXPECT_EQ(game.lastselectjianzhuunit.get(), &building);
}

TEST_F(PaletteTest, AMissingSelectedPictureLeavesTheButtonWithoutOne) {
    JianzhuUnit& shovel = element(元素::铲子元素, "chanzi");
    EXPECT_FALSE(shovel.select);
    // The tap still swaps in select although it is empty, so the Image ends up without a sprite.
    tapOn(shovel);
    EXPECT_EQ(pictureOf(shovel), nullptr);
    EXPECT_EQ(game.selectnow, 元素::铲子元素);
}

}  // namespace
}  // namespace town::testing
