// The three promotion feeds against a real local HTTPS server: the loading
// promotion with its waiting dots, the brand feed's selection by brand, and
// the more-games panel.

#include <gtest/gtest.h>

#include <set>

#include "engine/ui/raw_image.h"
#include "game/parent/cp_manager.h"
#include "game/parent/get_net_app.h"
#include "game/parent/loading_cp.h"
#include "game/parent/promo_icon_manager.h"
#include "tests/game/parent/promo_world.h"

namespace town::testing {
namespace {

using namespace Vorn::CPNS;
using TikoFMK::PromoIconManager;

// Small views wired by hand stand in for the real screens, and each test decides when a feed is
// fetched and when its view is switched on. The loading feed comes from LoadingCpManager, the
// brand feed from PromoIconManager, and the more-games panel fetches its own when it becomes
// active. Icons differ in width, so a bitmap shows which file reached which place. Taps share the
// gate of the promotion manager, and the last test runs three features against an address where
// nothing listens, to check what they log together.
struct LoadingView {
    engine::Object& root;
    LoadingCP& view;
    std::vector<LoadingCpItemView*> items;
    std::vector<engine::Image*> dots;
    explicit LoadingView(engine::Context& context)
        : root(engine::Object::createRoot(context, "loading")), view(root.addComponent<LoadingCP>()) {
        // The root stays off until a test switches it on, which lets one view start before the
        // feed arrives and another after it.
        root.setActive(false);
        for (int i = 0; i < 3; ++i) {
            engine::Object& item = root.createChild("item" + std::to_string(i));
            auto& itemView = item.addComponent<LoadingCpItemView>();
            itemView.icon = &item.addComponent<engine::Image>();
            itemView.btn = &item.addComponent<engine::Button>();
            // items and view.items are filled in the same order, so index i means the same place
            // to the test and to the view. The same holds for the dots.
            items.push_back(&itemView);
            view.items.push_back(item.handle());
            engine::Object& dot = root.createChild("dot" + std::to_string(i));
            dots.push_back(&dot.addComponent<engine::Image>());
            view.dots.push_back(dot.handle());
        }
    }
};

// Game i uses icon g<i>.png and link id l<i>. The fixture writes only g0 to g3, so a larger count
// would name icons the site does not have.
std::string loadingDocument(int games) {
    std::string list;
    for (int i = 0; i < games; ++i) {
        if (i) list += ",";
        list += "{\"icon\":\"g" + std::to_string(i) + ".png\",\"link\":\"market://details?id=l" +
                std::to_string(i) + "\"}";
    }
    return "{\"status\":\"on\",\"baseUrl\":\"${HOST}/icons/\",\"games\":[" + list + "]}";
}

class FeedsTest : public ::testing::Test {
  protected:
    PromoSite site;
    void SetUp() override {
        // Widths run from 10 to 13, while more.png is 7 wide and cannot be mistaken for an app
        // icon.
        for (int i = 0; i < 4; ++i) site.write("icons/g" + std::to_string(i) + ".png", pngBytes(10 + i, 10));
        site.write("icons/more.png", pngBytes(7, 7));
    }
};

TEST_F(FeedsTest, LoadingViewFillsWhatTheFeedHasBeforeOrAfterItArrives) {
    site.write("loadingcp/config.json", loadingDocument(2));
    PromoWorld world(site);
    LoadingView early(world.context);
    // This view is active before the download starts, so it has to fill itself when the manager
    // reports ready.
    early.root.setActive(true);
    world.frames(1);
    LoadingCpManager::DoInit(world.context);
    LoadingCpManager& manager = LoadingCpManager::Instance(world.context);
    ASSERT_TRUE(world.runUntil([&] { return manager.Ready(); }));
    ASSERT_EQ(manager.list.size(), 2u);
    EXPECT_EQ(early.items[0]->link, "market://details?id=l0");
    EXPECT_EQ(early.items[1]->link, "market://details?id=l1");
    EXPECT_EQ(early.items[2]->link, "") << "fewer apps than places: the rest stay as they are";
    ASSERT_TRUE(world.runUntil([&] { return early.items[1]->icon->sprite != nullptr; }));
    // Place 1 shows g1.png, which is 10 + 1 wide.
    EXPECT_EQ(early.items[1]->icon->sprite->bitmap->width, 11);

    // This view starts with the feed already loaded, so no ready event is coming and it must read
    // the list by itself. Its icon has to be the sprite already held, which the single request for
    // g0.png confirms.
    LoadingView late(world.context);
    late.root.setActive(true);
    world.frames(1);
    EXPECT_EQ(late.items[0]->link, "market://details?id=l0");
    EXPECT_EQ(late.items[0]->icon->sprite, early.items[0]->icon->sprite);
    EXPECT_EQ(site.server->requestCount("/icons/g0.png"), 1);

    world.press(late.items[1]->object());
    // The loading view has no gate of its own here; its tap goes through the one held by the
    // promotion manager. The gate gets a frame before the right option is pressed.
    town::CPNS::ParentVerify* gate = town::CPNS::CPManager::Instance()->parentVerify.get();
    world.frames(1);
    world.press(*gate->options->child(static_cast<std::size_t>(gate->answerIndex)));
    EXPECT_EQ(world.opener->requested(), std::vector<std::string>{"market://details?id=l1"});
}

TEST_F(FeedsTest, LoadingFeedFailuresLeaveTheManagerNotReady) {
    const struct {
        const char* name;
        std::string body;
        promo::Fault fault;
    } cases[] = {{"empty body", "", promo::Fault::None},
                 {"not a document", "{\"games\": [", promo::Fault::None},
                 {"stalled", loadingDocument(3), promo::Fault::Stall}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        site.server->clearFaults();
        site.server->setFault("/loadingcp", c.fault);
        site.server->setBody("/loadingcp/config", c.body);
        PromoWorld world(site);
        int raised = 0;
        LoadingCpManager& manager = LoadingCpManager::Instance(world.context);
        // The listener is added before DoInit, so a wrongly raised event could not slip past the
        // count.
        manager.OnReady.add([&] { ++raised; });
        LoadingCpManager::DoInit(world.context);
        // For the stalled answer this waits until the client gives the transfer up.
        ASSERT_TRUE(world.runUntil(
            [&] { return world.context.findSingle<engine::HttpClient>()->pending() == 0; }));
        world.frames(2);
        EXPECT_FALSE(manager.Ready());
        EXPECT_EQ(raised, 0);
        EXPECT_TRUE(manager.list.empty());
    }
    site.server->clearFaults();
}

TEST_F(FeedsTest, WaitingDotsFadeInOneAfterAnotherAndRestart) {
    PromoWorld world(site);
    LoadingView loading(world.context);
    loading.root.setActive(true);
    world.frames(1);
    auto alphas = [&] {
        std::vector<int> out;
        // Alpha is turned into a rounded whole percent so that three dots can be compared in one
        // line. One frame of a half-second fade gives (1/60) / 0.5 = 0.033, which reads as 3.
        for (auto* dot : loading.dots) out.push_back(static_cast<int>(dot->color.a * 100 + 0.5f));
        return out;
    };
    EXPECT_EQ(alphas(), (std::vector<int>{3, 0, 0})) << "cleared, then one frame of fading in";
    // One frame has already passed, so this brings the clock to 0.25 s, half of the first dot's
    // fade.
    world.wait(0.25 - 1.0 / 60);
    EXPECT_NEAR(loading.dots[0]->color.a, 0.5f, 0.05f);
    // Now at 0.75 s: the first dot has been full since 0.5 s and the second is halfway through its
    // own half second.
    world.wait(0.5);
    EXPECT_EQ(alphas()[0], 100);
    EXPECT_NEAR(loading.dots[1]->color.a, 0.5f, 0.05f);
    // At 1.35 s the third dot has been fading for 0.35 s of its 0.5 s, an alpha of about 0.7.
    world.wait(0.6);
    EXPECT_EQ(alphas()[1], 100);
    EXPECT_GT(loading.dots[2]->color.a, 0.5f);
    world.wait(0.2);  // past 1.5 s: all clear, the cycle starts again
    // At about 1.55 s the first dot is only 0.05 s into the new cycle, an alpha of about 0.1, and
    // the last one is back at zero.
    EXPECT_EQ(loading.view.dotInx, 0);
    EXPECT_LT(loading.dots[0]->color.a, 0.3f);
    EXPECT_EQ(loading.dots[2]->color.a, 0.0f);
}

// Each "info" entry is split at "#": the first part is the key that "high" and "random" use, the
// third the package and the fourth the name. "short#x" has too few parts to be listed, "own"
// carries the running app's package, and "nope" has no entry at all. The slots of "tq" and "zq"
// interleave to cover places 0 to 4.
std::string brandDocument() {
    return R"({"baseUrl":"https://cdn/apps/","apps":[{"icon":"m.png","link":"market://details?id=m","name":"More"}],
      "loading":{"base_url":"https://cdn/loading/",
        "info":["a#x#com.brand.a#Apple","b#x#com.brand.b#Bee","c#x#com.brand.c#Cat","d#x#com.brand.d#Dog",
                "own#x#com.test.app#Us","e#x#com.brand.e#Eel","short#x"],
        "tq":{"slot":[0,2,4],"high":["a","b","own"],"random":["c","d","own"]},
        "zq":{"slot":[1,3],"high":["e"],"random":["own","nope"]}}})";
}

TEST_F(FeedsTest, BrandFeedDrawsEachBrandIntoItsSlotsWithoutTheAppItself) {
    site.write("bcp/getPlexaInfo.json", brandDocument());
    PromoWorld world(site);
    PromoIconManager& feed = PromoIconManager::Instance();
    feed.DoInit();
    ASSERT_TRUE(world.runUntil([&] { return feed.Ready(); }));
    EXPECT_TRUE(world.logged("成功获取到数据"));
    ASSERT_EQ(feed.GetMoreApps().size(), 1u);
    EXPECT_EQ(feed.GetMoreApps()[0].iconUri, "https://cdn/apps/m.png");
    // "own" is dropped from the pick lists when the feed is read. An unknown key such as "nope"
    // stays in its list and falls out later, when a promotion is drawn.
    EXPECT_EQ(feed.loadingData.tq.high, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(feed.loadingData.zq.random, (std::vector<std::string>{"nope"}));
    EXPECT_EQ(feed.loadingData.catalogue.at("c").link, "market:details?id=com.brand.c");
    // The icon address is made from base_url, the key and ".png".
    EXPECT_EQ(feed.loadingData.catalogue.at("c").iconUri, "https://cdn/loading/c.png");
    EXPECT_EQ(feed.loadingData.catalogue.count("short"), 0u);

    std::set<std::string> firstPicks;
    // The draw is random, so one round proves little. Sixty rounds check the fixed rules each time
    // and make it practically certain that both preferred apps come first at least once.
    for (int round = 0; round < 60; ++round) {
        const auto promo = feed.GetLoadingPromo();
        // Five places; zq's second pick "nope" is not in the catalogue: its place stays out.
        ASSERT_EQ(promo.size(), 4u);
        EXPECT_TRUE(promo[0].name == "Apple" || promo[0].name == "Bee") << promo[0].name;
        EXPECT_EQ(promo[1].name, "Eel");
        // Slot 3 falls out, so the result holds slots 0, 1, 2 and 4, and promo[3] is really slot
        // 4. The three "tq" places are therefore 0, 2 and 3 here, and they must hold three
        // different apps.
        std::set<std::string> tq = {promo[0].name, promo[2].name, promo[3].name};
        EXPECT_EQ(tq.size(), 3u);
        for (const auto& app : promo) EXPECT_NE(app.packageName, "com.test.app");
        firstPicks.insert(promo[0].name);
    }
    EXPECT_EQ(firstPicks.size(), 2u) << "either preferred app may come first";

    // Without a listener an event must end in a log line, not in a call through an empty function.
    feed.AnalyticsListener = nullptr;
    feed.LogEvent("x");
    EXPECT_TRUE(world.logged("Error! 需要监听 PromoIconManager.Instance.AnalyticsListener"));
    std::string heard;
    feed.AnalyticsListener = [&](const std::string& e) { heard = e; };
    feed.LogEvent("y");
    EXPECT_EQ(heard, "y");
}

struct MoreGames {
    engine::Object& root;
    town::CPNS::GetNetApp& panel;
    std::vector<engine::Object*> buttons;
    explicit MoreGames(engine::Context& context, int count)
        : root(engine::Object::createRoot(context, "more")),
          panel(root.addComponent<town::CPNS::GetNetApp>()) {
        // Switched off until the buttons are wired, because activating the panel is what starts
        // its fetch.
        root.setActive(false);
        for (int i = 0; i < count; ++i) {
            engine::Object& button = root.createChild("app" + std::to_string(i));
            button.addComponent<engine::Button>();
            button.addComponent<town::CPNS::NetApp>();
            // The nesting matters: the app picture is child 0 of the button and the "more" picture
            // is child 0 of that, which is how picture() and more() find them.
            engine::Object& picture = button.createChild("picture");
            picture.addComponent<engine::RawImage>();
            picture.createChild("more").addComponent<engine::RawImage>();
            panel.apps.push_back(button.handle());
            buttons.push_back(&button);
        }
    }
    engine::RawImage& picture(int i) { return *buttons[i]->child(0)->getComponent<engine::RawImage>(); }
    engine::RawImage& more(int i) { return *buttons[i]->child(0)->child(0)->getComponent<engine::RawImage>(); }
};

TEST_F(FeedsTest, MoreGamesFillsTheButtonsItHasAppsForOnPhonesOnly) {
    site.write("appinfo/getPlexaInfo.json",
               R"({"baseUrl":"${HOST}/icons/","more":"more.png","apps":[
                   {"icon":"g0.png","link":"https://apps/0"},{"icon":"g1.png","link":"https://apps/1"}]})");
    {
        PromoWorld desktop(site);
        MoreGames panel(desktop.context, 3);
        panel.root.setActive(true);
        desktop.runFor(0.3);
        // On a desktop the panel must not even ask the server, so the check is on the request
        // count and not on empty pictures.
        EXPECT_EQ(site.server->requestCount("/appinfo/getPlexaInfo/"), 0);
    }
    PromoWorld phone(site);
    // Replacing AppInfo makes this world an Android phone. It has to happen before the panel is
    // switched on, since the fetch depends on the device.
    phone.context.setSingle(std::make_shared<engine::AppInfo>(
        engine::DeviceProfile::Android, engine::SystemLanguage::English, "com.test.app", phone.data.root()));
    MoreGames panel(phone.context, 3);
    panel.root.setActive(true);
    // The pictures arrive in no fixed order, so each one is waited for. The "more" picture also
    // goes on the third button, which has no app.
    ASSERT_TRUE(phone.runUntil([&] {
        return panel.picture(1).texture && panel.more(2).texture && panel.more(0).texture;
    }));
    ASSERT_TRUE(phone.runUntil([&] { return panel.picture(0).texture != nullptr; }));
    EXPECT_EQ(panel.picture(0).texture->width, 10);
    EXPECT_EQ(panel.picture(2).texture, nullptr) << "no app for the third button";
    EXPECT_EQ(panel.more(1).texture->width, 7);
    // A press alone must not open the link.
    phone.press(*panel.buttons[1]);
    EXPECT_TRUE(phone.opener->requested().empty());
}

TEST_F(FeedsTest, NoServerToReachIsOneCalmLineForTheWholeRun) {
    // The server goes before the world is made, so every transfer in this test fails to connect.
    site.server.reset();  // nothing listens at the site's address any more
    PromoWorld phone(site);
    phone.context.setSingle(std::make_shared<engine::AppInfo>(
        engine::DeviceProfile::Android, engine::SystemLanguage::English, "com.test.app", phone.data.root()));
    auto& client = *phone.context.findSingle<engine::HttpClient>();
    // Waits until each attempt has failed and been handled, so that the attempts follow one
    // another and any repeated message would be in the log by the end.
    const auto settle = [&] {
        ASSERT_TRUE(phone.runUntil([&] { return client.pending() == 0; }));
        phone.frames(2);
    };
    // Three visits of the start screen, the loading feed, the more-games panel.
    for (int visit = 0; visit < 3; ++visit) {
        town::CPNS::CPManager* promotion = town::CPNS::CPManager::Ensure(phone.context);
        ASSERT_NE(promotion, nullptr);
        promotion->startCoroutine(promotion->LoadData());
        settle();
    }
    LoadingCpManager::DoInit(phone.context);
    settle();
    MoreGames panel(phone.context, 3);
    panel.root.setActive(true);
    phone.frames(1);
    settle();

    // Every failed transfer names the address it could not reach (curl's
    // "Failed to connect to 127.0.0.1 port 1"): one line of them, calm.
    std::vector<std::string> told;
    // The search is for the address and not for the expected sentence, so a stray error from any
    // of the features would be found too.
    for (const auto& line : phone.context.log().recent()) {
        if (line.text.find("127.0.0.1") == std::string::npos) continue;
        EXPECT_EQ(line.level, engine::LogLevel::Info) << line.text;
        told.push_back(line.text);
    }
    ASSERT_EQ(told.size(), 1u);
    // rfind with start position 0 returns 0 only when the line begins with this text; whatever
    // follows the bracket is left open.
    EXPECT_EQ(told[0].rfind("Promotion area: no server can be reached (", 0), 0u) << told[0];
    EXPECT_FALSE(LoadingCpManager::Instance(phone.context).Ready());
    EXPECT_EQ(panel.picture(0).texture, nullptr);
}

}  // namespace
}  // namespace town::testing
