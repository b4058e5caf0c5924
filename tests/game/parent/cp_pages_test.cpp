// The cross-promotion pages against a real local HTTPS server: what the
// start page and the pop-up show for a document, one download per icon
// address, taps that report their position and open store links only
// behind the gate, and hostile answers that crash nothing, open nothing
// unsafe and leave the area hidden or as it was.

#include <gtest/gtest.h>

#include "engine/core/instantiate.h"
#include "engine/ui/image.h"
#include "game/parent/cp_data.h"
#include "game/parent/cp_detail.h"
#include "game/parent/cp_item.h"
#include "game/parent/cp_manager.h"
#include "game/parent/cp_start_page.h"
#include "tests/game/parent/hostile_json.h"
#include "tests/game/parent/promo_world.h"

namespace town::testing {
namespace {

using namespace CPNS;

// The tests write a configuration and icons to a PromoSite, run the manager's download in a
// PromoWorld, and read the result from the start corner, the pop-up and the link opener. The
// document built here lists ten games, and both lists refer to them by index, with 12 in "reclist"
// deliberately out of range. Text passed as extra lands at the end of the object, so a key
// repeated there overrides the earlier one. Downloads finish over several frames, so checks come
// after runUntil or a few frames, and the gate has to be answered before a link can open.
std::string document(const std::string& extra = "") {
    std::string games;
    for (int i = 0; i < 10; ++i) {
        if (i) games += ",";
        games += "{\"icon\":\"g" + std::to_string(i) + ".png\",\"link\":\"market://details?id=app" +
                 std::to_string(i) + "\"}";
    }
    return "{\"status\":\"on\",\"baseUrl\":\"${HOST}/icons/\",\"hoticon\":\"\"," +
           std::string("\"rec\":{\"icon\":\"g2.png\",\"link\":\"market://details?id=rec\"},") +
           "\"newGame\":{\"icon\":\"g1.png\",\"link\":\"market://details?id=new\"}," +
           "\"feature\":{\"icon\":\"g3.png\",\"link\":\"market://details?id=feature\"}," +
           "\"games\":[" + games + "],\"reclist\":[2,0,12],\"list\":[0,1,2,3,4,5,6,7,8]" + extra + "}";
}

// The start screen's promotion corner, as its layout builds it.
struct StartCorner {
    // The references are initialised in this order, and root must come first because the others
    // are created on it.
    engine::Object& root;
    CPStartPage& page;
    engine::Object& hot;
    engine::Object& featured;
    engine::Object& row;

    explicit StartCorner(engine::Context& context)
        : root(engine::Object::createRoot(context, "CrossPromotion")),
          page(root.addComponent<CPStartPage>()),
          hot(root.createChild("hot")),
          featured(root.createChild("featured")),
          row(root.createChild("row")) {
        for (engine::Object* button : {&hot, &featured}) {
            button->addComponent<engine::Image>();
            button->addComponent<engine::Button>();
        }
        // The tile template hangs under root and not under row, so the children of row are just
        // the tiles the page has made.
        engine::Object& item = root.createChild("item");
        item.addComponent<engine::Button>();
        CPItem& tile = item.addComponent<CPItem>();
        tile.icon = &item.createChild("icon").addComponent<engine::Image>();
        page.btnHot = hot.getComponent<engine::Button>();
        page.btnFeatured = featured.getComponent<engine::Button>();
        page.itemTpl = item.handle();
        page.itemContainer = row.handle();
    }
    // Links come back in display order. Every child of row must carry a CPItem, since the pointer
    // is used unchecked.
    std::vector<std::string> rowLinks() const {
        std::vector<std::string> links;
        for (const auto& tile : row.children()) links.push_back(tile->getComponent<CPItem>()->link);
        return links;
    }
};

class CPPagesTest : public ::testing::Test {
  protected:
    // The site belongs to the fixture and each world is local to a test body, so the server
    // outlives the clients that talk to it.
    PromoSite site;
    void SetUp() override {
        // Every icon has its own width, 6 + i, so a test can tell from the bitmap which file was
        // loaded: g2.png is 8 wide.
        for (int i = 0; i < 10; ++i) site.write("icons/g" + std::to_string(i) + ".png", pngBytes(6 + i, 6));
    }
    // Starts the manager's download and runs until the server answered it and
    // the answer was handled.
    static void load(PromoWorld& world, PromoSite& site, int nth = 1) {
        CPManager* manager = CPManager::Ensure(world.context);
        ASSERT_NE(manager, nullptr);
        manager->startCoroutine(manager->LoadData());
        // The request must be seen at the server first, because pending() is also 0 before
        // anything was sent. The count runs for the life of the server, so a second load on the
        // same site needs nth = 2.
        ASSERT_TRUE(world.runUntil([&] { return site.server->requestCount("/cpv2/config") >= nth; }));
        ASSERT_TRUE(world.runUntil(
            [&] { return world.context.findSingle<engine::HttpClient>()->pending() == 0; }));
        // These frames let the coroutine pick up the finished answer. A failed ASSERT in this
        // helper ends only the helper, not the test that called it.
        world.frames(2);
    }
    // Solves the gate as a parent would, by pressing the option at answerIndex. The gate must
    // already be showing, and it gets one frame before the press.
    static void answerGate(PromoWorld& world) {
        ParentVerify* gate = CPManager::Instance()->parentVerify.get();
        ASSERT_TRUE(gate->object().activeInHierarchy());
        world.frames(1);
        world.press(*gate->options->child(static_cast<std::size_t>(gate->answerIndex)));
    }
};

TEST_F(CPPagesTest, StatusOffShowsNothing) {
    // This repeats "status" after the "on" that the document starts with; the parser keeps the
    // last value, so the feed is off.
    site.write("cpv2/config.json", document(",\"status\":\"off\""));
    PromoWorld world(site);
    StartCorner corner(world.context);
    int ready = 0;
    CPNSData::Get(world.context).config.OnReady.add([&] { ++ready; });
    load(world, site);
    // The extra time would let a late callback or icon show itself before the checks that nothing
    // happened.
    world.runFor(0.3);
    EXPECT_EQ(ready, 0);
    EXPECT_FALSE(CPNSData::Get(world.context).config.IsReady());
    EXPECT_FALSE(corner.hot.activeSelf());
    EXPECT_FALSE(corner.featured.activeSelf());
    EXPECT_EQ(corner.row.childCount(), 0u);
    EXPECT_EQ(CPManager::Instance()->cPDetail.get(), nullptr);
}

TEST_F(CPPagesTest, ValidDocumentFillsTheStartPageAndOpensThePopUp) {
    site.write("cpv2/config.json", document());
    PromoWorld world(site);
    StartCorner corner(world.context);
    load(world, site);
    // reclist [2, 0, 12]: game 2, then game 0; 12 is not in "games".
    EXPECT_EQ(corner.rowLinks(),
              (std::vector<std::string>{"market://details?id=app2", "market://details?id=app0"}));
    EXPECT_TRUE(world.logged("\"reclist\" index 12 is not in \"games\""));
    EXPECT_TRUE(corner.hot.activeSelf()) << "an empty hoticon shows the hot button at once";
    // Unlike the hot button, this one is waited for, because it appears with its downloaded icon.
    // The width of 8 shows that "rec" supplied it, since g2.png is 6 + 2 wide.
    ASSERT_TRUE(world.runUntil([&] { return corner.featured.activeSelf(); }));
    EXPECT_EQ(corner.featured.getComponent<engine::Image>()->sprite->bitmap->width, 8);
    engine::Object* popup = CPManager::Instance()->cPDetail.get();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->activeInHierarchy());
    ASSERT_TRUE(world.runUntil([&] { return site.server->requestCount("/icons/g0.png") == 1; }));
    // Half a second more gives a second request for the same icon time to reach the server before
    // the count is checked.
    world.runFor(0.5);
    // The "rec" button and the first row tile share g2.png: one download.
    EXPECT_EQ(site.server->requestCount("/icons/g2.png"), 1);
    const auto& tiles = corner.row.children();
    // Comparing the sprite pointers shows that both places share one loaded picture, not two equal
    // copies.
    EXPECT_EQ(tiles[0]->getComponent<CPItem>()->icon->sprite,
              corner.featured.getComponent<engine::Image>()->sprite);
}

TEST_F(CPPagesTest, PopUpTilesReportPositionsAndOpenStoresOnlyBehindTheGate) {
    site.write("cpv2/config.json", document());
    PromoWorld world(site);
    StartCorner corner(world.context);
    std::vector<std::string> events;
    CPNSData::Get(world.context).OnLogEvent.add([&](const std::string& e) { events.push_back(e); });
    load(world, site);
    CPDetail* detail = CPManager::Instance()->cPDetail->getComponent<CPDetail>();
    engine::Object& list = *detail->listContainer.get();
    ASSERT_EQ(list.childCount(), 9u);

    // Positions in events count from 1, so child 6 reports place 7. Its "list" entry is 6, which
    // leads to app6.
    world.press(*list.child(6));
    EXPECT_EQ(events, std::vector<std::string>{"内推荐7位置的点击次数"});
    EXPECT_TRUE(world.opener->requested().empty()) << "nothing opens before the gate";
    answerGate(world);
    EXPECT_EQ(world.opener->requested(), std::vector<std::string>{"market://details?id=app6"});

    // This tap still brings up the gate, although the number of events stays at 1.
    world.press(*list.child(7));
    EXPECT_EQ(events.size(), 1u) << "the 8th tile reports nothing";
    // Backing out of the gate opens nothing.
    world.frames(1);
    world.press(CPManager::Instance()->parentVerify->btnBack->object());
    EXPECT_EQ(world.opener->requested().size(), 1u);

    // Row tiles use a different event text from the pop-up's. Child 1 is the second valid
    // "reclist" entry, game 0, so it reports place 2 and opens app0.
    world.press(*corner.row.child(1));
    EXPECT_EQ(events.back(), "外推荐2位置的点击次数");
    answerGate(world);
    EXPECT_EQ(world.opener->requested().back(), "market://details?id=app0");
}

TEST(CPDetailTest, PanelSpansMoreOfTheHeightOnWiderScreens) {
    // The expected margins shrink between the aspects 1.33 and 1.77 and stay fixed outside them.
    // For example, 1.55 is halfway, so bottom is halfway between 0.1 and 0.05, at 0.075, and top
    // mirrors it at 0.925.
    const struct {
        float aspect, bottom, top;
    } cases[] = {{1.0f, 0.1f, 0.9f}, {1.33f, 0.1f, 0.9f}, {1.55f, 0.075f, 0.925f},
                 {1.77f, 0.05f, 0.95f}, {16.0f / 9.0f, 0.05f, 0.95f}, {2.4f, 0.05f, 0.95f}};
    for (const auto& c : cases) {
        const auto [bottom, top] = CPDetail::verticalAnchors(c.aspect);
        EXPECT_NEAR(bottom, c.bottom, 1e-4) << c.aspect;
        EXPECT_NEAR(top, c.top, 1e-4) << c.aspect;
    }
}

TEST_F(CPPagesTest, HostileAnswersLeaveTheAreaHiddenOrAsItWas) {
    site.write("cpv2/config.json", document());
    struct Case {
        const char* name;
        promo::Fault fault;
        bool untrusted;
    };
    const Case cases[] = {{"truncated", promo::Fault::Truncate, false},
                          {"100 MB announced", promo::Fault::Huge, false},
                          {"100 MB chunked", promo::Fault::HugeChunked, false},
                          {"stalled", promo::Fault::Stall, false},
                          {"server error", promo::Fault::Fail, false},
                          {"untrusted certificate", promo::Fault::None, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        site.server->clearFaults();
        site.server->setFault("/cpv2", c.fault);
        // One server serves all the cases, so its counter carries over. Waiting for more than this
        // value proves that the current case's request arrived.
        const int before = site.server->requestCount("/cpv2/config");
        PromoWorld world(site);
        if (c.untrusted) {
            // A client that trusts another authority than the server's.
            world.context.setSingle(std::make_shared<engine::HttpClient>([&] {
                // The settings are copied from the client being replaced, so only the certificate
                // authority differs. The lambda runs before setSingle takes the new client, so the
                // lookup still finds the old one.
                engine::NetSettings s = world.context.findSingle<engine::HttpClient>()->settings();
                s.caFile = promo::makeTestCertificates(site.folder.root() / "other").caFile;
                return s;
            }()));
            // The replacement client needs its completions delivered every frame, or its failed
            // transfer would never be reported to the coroutine.
            world.context.hooks().input.push_back([&world] {
                world.context.findSingle<engine::HttpClient>()->deliverCompletions();
            });
        }
        StartCorner corner(world.context);
        CPManager* manager = CPManager::Ensure(world.context);
        manager->startCoroutine(manager->LoadData());
        // With an untrusted certificate the TLS handshake fails before any HTTP request is sent,
        // so the server's counter would never rise and waiting for it would time out.
        if (!c.untrusted) {
            ASSERT_TRUE(world.runUntil(
                [&] { return site.server->requestCount("/cpv2/config") > before; }));
        }
        ASSERT_TRUE(world.runUntil(
            [&] { return world.context.findSingle<engine::HttpClient>()->pending() == 0; }));
        world.frames(2);
        EXPECT_FALSE(CPNSData::Get(world.context).config.IsReady());
        EXPECT_FALSE(corner.hot.activeSelf());
        EXPECT_EQ(CPManager::Instance()->cPDetail.get(), nullptr);
    }
    site.server->clearFaults();

    // Bodies of every kind: nothing crashes, and a configuration read before stays.
    PromoWorld world(site);
    Config& config = CPNSData::Get(world.context).config;
    const std::string valid = R"({"status":"on","baseUrl":"https://h/","rec":{"icon":"r.png","link":"market://details?id=r"},"games":[{"icon":"a.png","link":"market://details?id=a"}],"reclist":[0],"list":[0,0]})";
    const auto bodies = hostileJsonBodies(valid);
    for (const std::string& body : bodies) {
        // A fresh Config for each body keeps one body's leftovers from hiding what the next one
        // does.
        Config fresh;
        fresh.Parse(world.context, body);
        // Whatever it held, every list index it kept lies inside "games".
        EXPECT_LE(fresh.config.startPageList.size(), fresh.config.reclist.size());
    }
    config.Parse(world.context, valid);
    ASSERT_TRUE(config.IsReady());
    for (const std::string& body : bodies) {
        // With exceptions turned off, broken text gives a discarded value instead of throwing. The
        // is_object() test must come before value(), which throws on anything but an object.
        const auto parsed = nlohmann::json::parse(body, nullptr, false);
        // A body counts as a replacement when it is a JSON object whose status is not "off". A
        // missing status reads as null here, so it counts as on.
        const bool replaces = !body.empty() && !parsed.is_discarded() && parsed.is_object() &&
                              parsed.value("status", nlohmann::json()) != "off";
        // An "off" document goes in first and must not clear the valid one. If the body is then
        // rejected, the "rec" link still has to be the old one.
        config.Parse(world.context, R"({"status":"off"})");
        config.Parse(world.context, body);
        EXPECT_EQ(config.config.rec.link != "market://details?id=r", replaces) << body.substr(0, 80);
        EXPECT_TRUE(config.IsReady());
        // Loading the valid document again gives each body the same starting state.
        config.Parse(world.context, valid);
    }
    // This guards the loops above: with an empty or shrunken set of bodies they would pass without
    // testing much.
    EXPECT_GT(bodies.size(), 200u);
    EXPECT_EQ(config.config.rec.icon, "https://h/r.png");
}

TEST_F(CPPagesTest, LinksThatFailTheSchemeCheckAreNotOpened) {
    const std::string links[] = {"file:///etc/passwd", "javascript:alert(1)",
                                 "https://x/;rm -rf ~", "$(touch /tmp/owned)", "https://x/a\nb",
                                 "market://details?id=a`reboot`"};
    std::string games;
    for (const std::string& link : links) {
        if (!games.empty()) games += ",";
        // Building the entry with the JSON library escapes quotes and the line break, so each link
        // reaches the parser exactly as written in the array.
        games += nlohmann::json({{"icon", "g0.png"}, {"link", link}}).dump();
    }
    site.write("cpv2/config.json", "{\"baseUrl\":\"${HOST}/icons/\",\"games\":[" + games +
                                       "],\"list\":[0,1,2,3,4,5]}");
    PromoWorld world(site);
    StartCorner corner(world.context);
    load(world, site);
    engine::Object& list = *CPManager::Instance()->cPDetail->getComponent<CPDetail>()->listContainer;
    ASSERT_EQ(list.childCount(), 6u);
    for (std::size_t i = 0; i < 6; ++i) {
        // Every link goes through the gate and is answered correctly, so only the opener's own
        // check can stop it.
        world.press(*list.child(i));
        answerGate(world);
    }
    // Only the last passes the check; it goes to the system opener as one
    // argument, never through a shell, so its backquotes are only text.
    EXPECT_EQ(world.opener->requested(), std::vector<std::string>{links[5]});
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_FALSE(engine::UrlOpener::isAllowed(links[i])) << links[i];
        EXPECT_TRUE(world.logged("Refused to open " + links[i])) << links[i];
    }
    // The fourth link would create this file if a shell ever ran it.
    EXPECT_FALSE(std::filesystem::exists("/tmp/owned"));
}

}  // namespace
}  // namespace town::testing

namespace town::testing {
namespace {

TEST(CPIconQueueTest, FailedIconsGiveUpTheirPlacesSoLaterIconsStart) {
    PromoSite site;
    site.write("icons/a.png", pngBytes(4, 4));
    site.write("icons/b.png", pngBytes(5, 5));
    PromoWorld world(site);
    CPManager* manager = CPManager::Ensure(world.context);
    ASSERT_NE(manager, nullptr);
    // None of these three addresses has a file on the site, so their downloads fail. They are
    // queued first to take up every download place.
    std::vector<std::shared_ptr<CPManager::IconItem>> failing;
    for (const char* path : {"/icons/x.png", "/icons/y.png", "/icons/z.png"})
        failing.push_back(manager->AppendIcon(site.url(path)));
    auto a = manager->AppendIcon(site.url("/icons/a.png"));
    auto b = manager->AppendIcon(site.url("/icons/b.png"));
    EXPECT_EQ(manager->AppendIcon(site.url("/icons/a.png")), a) << "one request per address";
    world.frames(1);
    // Five different addresses were added: three are loading and two wait. The repeated request
    // for a.png adds nothing to either count.
    EXPECT_EQ(manager->workingIcons(), 3u);
    EXPECT_EQ(manager->queuedIcons(), 2u);
    // The two icons can become ready only if the failed ones give up their places.
    ASSERT_TRUE(world.runUntil([&] { return a->IsReady() && b->IsReady(); }));
    world.frames(1);
    EXPECT_EQ(manager->workingIcons(), 0u);
    for (const auto& item : failing) {
        EXPECT_TRUE(item->failed);
        EXPECT_FALSE(item->IsReady());
    }
    EXPECT_EQ(a->sprite->bitmap->width, 4);
}

}  // namespace
}  // namespace town::testing
