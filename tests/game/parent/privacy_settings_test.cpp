// The privacy and settings corner: the review trigger's two moments, the
// consent page that never closes by declining, the policy link in the
// player's language, the fold-out settings menu with its directions and
// taps, and the language switches.

#include <gtest/gtest.h>

#include "engine/core/context.h"
#include "engine/input/input.h"
#include "engine/ui/image.h"
#include "engine/render/sprite_renderer.h"
#include "game/base/prefs.h"
#include "game/parent/cp_data.h"
#include "game/parent/cp_manager.h"
#include "game/parent/locale_switches.h"
#include "game/parent/privacy_detail.h"
#include "game/parent/setting_ui.h"
#include "game/parent/xjpj.h"
#include "game/parent/yszc.h"
#include "tests/game/parent/promo_world.h"

namespace town::testing {
namespace {

using namespace CPNS;

TEST(XJPJTest, ReviewsAtTheFirstGameEntryAndTheThirdStartOnlyOnce) {
    const struct {
        // The stored counters before the start and what is expected after it. A room of 1 and a
        // play of 3 each bring one review and go up by one, so {1, 3} gives two reviews and leaves
        // {2, 4}. That pair is itself a case, with no review: the next start does not ask again.
        // Other values, zero included, stay as they are.
        int room, play;
        int reviews, roomAfter, playAfter;
    } cases[] = {{1, 3, 2, 2, 4}, {2, 3, 1, 2, 4}, {1, 5, 1, 2, 5},
                 {2, 4, 0, 2, 4}, {5, 2, 0, 5, 2}, {0, 0, 0, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.room) + "/" + std::to_string(c.play));
        ParentWorld world;
        // Both counters are stored before the component exists, so it finds them at its start.
        prefs::setInt(world.context, "RoomIndex", c.room);
        prefs::setInt(world.context, "PlayGame", c.play);
        engine::Object::createRoot(world.context, "review").addComponent<XJPJ>();
        world.frames(2);
        // Without a review service each review routine ends at once with this line.
        int reviews = 0;
        // The comparison adds 1 for each matching line, so the sum is the number of review
        // routines that ran.
        for (const auto& line : world.context.log().recent()) reviews += line.text == "StoreNotFound";
        EXPECT_EQ(reviews, c.reviews);
        EXPECT_EQ(prefs::getInt(world.context, "RoomIndex"), c.roomAfter);
        EXPECT_EQ(prefs::getInt(world.context, "PlayGame"), c.playAfter);
        // The log shows the value found at the start: the first case logs roomIndex1 although the
        // counter ends at 2.
        EXPECT_TRUE(world.context.log().contains(engine::LogLevel::Error,
                                                 "roomIndex" + std::to_string(c.room)));
    }
}

struct ConsentPage {
    // The references below are bound in the order written, and root must come first because the
    // page and the four children are made from it.
    engine::Object& root;
    PrivacyDetail& page;
    engine::Object& accept;
    engine::Object& decline;
    engine::Object& privacy;
    engine::Object& content;
    explicit ConsentPage(engine::Context& context)
        : root(engine::Object::createRoot(context, "privacy")),
          page(root.addComponent<PrivacyDetail>()),
          accept(root.createChild("accept")),
          decline(root.createChild("decline")),
          privacy(root.createChild("privacy")),
          content(root.createChild("content")) {
        // The fields are filled inside the constructor, before the test runs its first frame.
        page.btnAccept = &accept.addComponent<engine::Button>();
        page.btnDicline = &decline.addComponent<engine::Button>();
        page.btnPrivacy = &privacy.addComponent<engine::Button>();
        page.content = content.handle();
    }
};

TEST(PrivacyDetailTest, DecliningAsksAgainAndNeverClosesAcceptingCloses) {
    PromoSite site;
    PromoWorld world(site);
    ConsentPage consent(world.context);
    world.frames(1);
    EXPECT_EQ(consent.page.privacyLink, site.url("/app-privacy.html"));
    consent.page.Show();
    // Show sets the scale to 0 at once, before a frame has run; about half a second later the
    // content has grown to full size.
    EXPECT_EQ(consent.content.transform().localScale().x, 0.0f);
    world.wait(0.55);
    EXPECT_FLOAT_EQ(consent.content.transform().localScale().x, 1.0f);

    // Empties the log, so the count below takes in only what the two declines write.
    world.context.log().drain();
    world.press(consent.decline);
    world.press(consent.decline);
    int alerts = 0;
    for (const auto& line : world.context.log().recent())
        alerts += line.text == "ZunoUtils.ShowAlert: no host, nothing shown";
    EXPECT_EQ(alerts, 2) << "each decline asks for the alert (the desktop has no host to show it)";
    EXPECT_TRUE(consent.root.activeSelf());

    world.press(consent.privacy);
    EXPECT_TRUE(world.opener->requested().empty()) << "the policy opens behind the gate";
    // Nothing in this test created the manager: the press on the privacy button did, together with
    // the gate. The frame that follows lets the gate start before its button is pressed.
    ParentVerify* gate = CPManager::Instance()->parentVerify.get();
    world.frames(1);
    world.press(*gate->options->child(static_cast<std::size_t>(gate->answerIndex)));
    // The right answer opens the address once, and the page underneath is still there to be
    // accepted.
    EXPECT_EQ(world.opener->requested(), std::vector<std::string>{site.url("/app-privacy.html")});

    world.press(consent.accept);
    EXPECT_FALSE(consent.root.activeSelf());
}

TEST(YszcTest, LabelAndPolicyFollowTheSystemLanguage) {
    const struct {
        // Traditional Chinese counts as Chinese, and Japanese stands for the languages that are
        // neither and fall back to the English text and policy.
        engine::SystemLanguage language;
        bool chinese;
        const char* path;
    } cases[] = {{engine::SystemLanguage::Chinese, true, yszc::kZhPath},
                 {engine::SystemLanguage::ChineseTraditional, true, yszc::kZhPath},
                 {engine::SystemLanguage::English, false, yszc::kEnPath},
                 {engine::SystemLanguage::Japanese, false, yszc::kEnPath}};
    PromoSite site;
    for (const auto& c : cases) {
        // The language is fixed when a world is built, so each case needs a world of its own.
        PromoWorld world(site, {}, c.language);
        engine::Object& button = engine::Object::createRoot(world.context, "policy");
        button.addComponent<engine::Button>();
        yszc& link = button.addComponent<yszc>();
        engine::Object& zh = button.createChild("zh");
        engine::Object& en = button.createChild("en");
        // Both labels are handed over before the first frame, in which one of them is switched
        // off.
        link.zh = zh.handle();
        link.en = en.handle();
        world.frames(1);
        EXPECT_EQ(zh.activeSelf(), c.chinese);
        EXPECT_EQ(en.activeSelf(), !c.chinese);
        world.press(button);
        EXPECT_TRUE(world.context.log().contains(engine::LogLevel::Info, "ceshi"));
        // Unlike the consent page's privacy button, this one opens the policy at once, with no
        // question in between.
        EXPECT_EQ(world.opener->requested(), std::vector<std::string>{site.url(c.path)});
    }
}

// The parents' page of the layout, opened through the manager.
struct ParentsPage {
    PromoWorld& world;
    SettingUI* menu = nullptr;
    explicit ParentsPage(PromoWorld& w) : world(w) {
        CPManager* manager = CPManager::Ensure(world.context);
        // Opens the page directly, so these tests need no answer at the gate.
        manager->ShowParent();
        world.frames(2);
        engine::Object* settings = manager->forParents->object().find("settings");
        // Stays null when the page has no settings object; the tests assert on it before they use
        // the menu.
        menu = settings ? settings->getComponent<SettingUI>() : nullptr;
    }
    engine::Object& menuObj() { return *menu->menuObj.get(); }
    // Sends a real mouse press and release through the input, a frame apart so that both are seen.
    // Unlike press, which works a given button, it needs only a point and can therefore land
    // outside the menu.
    void tapAt(engine::Vec2 point) {
        world.input->feedMouseButton(0, true, point);
        world.frames(1);
        world.input->feedMouseButton(0, false, point);
        world.frames(1);
    }
};

TEST(SettingUITest, DirectionsTurnThePanelAndKeepTheEntriesUpright) {
    PromoSite site;
    PromoWorld world(site);
    ParentsPage page(world);
    ASSERT_NE(page.menu, nullptr);
    const struct {
        // The entries are children of the panel and turn with it, so their own angle has to cancel
        // the panel's up to full turns: 180 - 180 is 0, and -90 - 270 is -360.
        ExpandDirection direction;
        float panel, entries;
    } cases[] = {{ExpandDirection::Down, 0, 0},
                 {ExpandDirection::Up, 180, -180},
                 {ExpandDirection::Left, -90, -270},
                 {ExpandDirection::Right, 90, -90}};
    for (const auto& c : cases) {
        page.menu->ChangeDirection(c.direction);
        EXPECT_FLOAT_EQ(page.menuObj().transform().localRotation(), c.panel);
        for (const auto& entry : page.menuObj().children())
            EXPECT_FLOAT_EQ(entry->transform().localRotation(), c.entries);
        // An entry's own turn plus the panel's reads upright.
        EXPECT_NEAR(std::fmod(c.panel + c.entries + 720.0f, 360.0f), 0.0f, 1e-3);
    }
}

TEST(SettingUITest, MenuFoldsOutReportsItsEntriesAndClosesOnATapOutside) {
    PromoSite site;
    PromoWorld world(site);
    std::vector<std::string> events;
    // Listens before the page is opened, so the list compared at the end holds the events from the
    // very beginning.
    CPNSData::Get(world.context).OnLogEvent.add([&](const std::string& e) { events.push_back(e); });
    ParentsPage page(world);
    ASSERT_NE(page.menu, nullptr);
    EXPECT_FALSE(page.menuObj().activeSelf());
    world.press(page.menu->btnSetting->object());
    EXPECT_TRUE(page.menuObj().activeSelf());
    ASSERT_NE(page.menu->vg.get(), nullptr);
    world.frames(1);

    // A tap on an entry keeps the menu open.
    engine::Object& option = page.menu->btnOption->object();
    engine::Vec2 corners[4];
    option.transform().worldCorners(corners);
    // Corners 0 and 2 lie opposite each other, so half their sum is the middle of the entry.
    page.tapAt((corners[0] + corners[2]) * 0.5f);
    EXPECT_TRUE(page.menuObj().activeSelf());
    EXPECT_EQ(events.back(), "隐私选项按钮的点击次数") << "the tap reached the entry";

    world.press(page.menu->btnPrivacy->object());
    EXPECT_EQ(world.opener->requested(), std::vector<std::string>{site.url("/app-privacy.html")});
    world.press(page.menu->btnContact->object());
    engine::Object* contact = page.menu->contactView.get();
    ASSERT_NE(contact, nullptr);
    EXPECT_TRUE(contact->activeSelf());
    // The contact view hangs beside the settings object, under the same parent, and not inside the
    // menu.
    EXPECT_EQ(contact->parent(), page.menu->object().parent());
    contact->setActive(false);
    world.press(page.menu->btnContact->object());
    EXPECT_EQ(page.menu->contactView.get(), contact) << "made once, then shown";
    EXPECT_TRUE(contact->activeSelf());
    contact->setActive(false);
    world.frames(1);

    page.tapAt({5, 5});
    EXPECT_FALSE(page.menuObj().activeSelf()) << "a tap outside closes it";
    // The second press on contact is reported again although its view is reused, and the tap
    // outside adds no event.
    EXPECT_EQ(events, (std::vector<std::string>{"设置按钮的点击次数", "隐私选项按钮的点击次数",
                                                "隐私政策按钮的点击次数", "联系我们按钮的点击次数",
                                                "联系我们按钮的点击次数"}));
}

TEST(LocaleSwitchesTest, NonChinesePlayersSeeTheirPictureAndNoChineseOnlyObjects) {
    auto picture = std::make_shared<engine::Sprite>();
    picture->bitmap = std::make_shared<engine::Bitmap>();
    // The bitmap is left without a size of its own; the 64 by 32 checked below comes from this
    // region.
    picture->region = {0, 0, 64, 32};
    for (auto language : {engine::SystemLanguage::ChineseSimplified, engine::SystemLanguage::English}) {
        const bool chinese = language == engine::SystemLanguage::ChineseSimplified;
        ParentWorld world(language);
        // Gives the context an AppInfo with the loop's language before the components that depend
        // on it are added.
        world.context.setSingle(std::make_shared<engine::AppInfo>(
            engine::DeviceProfile::Desktop, language, "test", world.data.root()));
        engine::Object& canvas = engine::Object::createRoot(world.context, "c");
        engine::Object& uiObject = canvas.createChild("image");
        uiObject.transform().makeRect();
        engine::Image& image = uiObject.addComponent<engine::Image>();
        uiObject.addComponent<ExLocale>().enSp = picture;
        engine::Object& worldObject = canvas.createChild("sprite");
        auto& renderer = worldObject.addComponent<engine::SpriteRenderer>();
        worldObject.addComponent<ExLocale>().enSp = picture;
        // Has neither an image nor a sprite renderer: the component must get through its start
        // with nothing to put the picture on.
        canvas.createChild("bare").addComponent<ExLocale>().enSp = picture;
        engine::Object& zhOnly = canvas.createChild("zh");
        zhOnly.addComponent<ZhOnly>();
        world.frames(1);
        // Compares two truth values: English must show the picture, and Chinese must not have
        // received it.
        EXPECT_EQ(image.sprite == picture, !chinese);
        EXPECT_EQ(renderer.sprite == picture, !chinese);
        if (!chinese) {
            // The image also takes on the size of its new picture, so the rectangle is checked
            // only where the picture was swapped.
            EXPECT_EQ(uiObject.transform().rectSize().x, 64);
            EXPECT_EQ(uiObject.transform().rectSize().y, 32);
        }
        EXPECT_EQ(zhOnly.activeSelf(), chinese);
    }
}

}  // namespace
}  // namespace town::testing
