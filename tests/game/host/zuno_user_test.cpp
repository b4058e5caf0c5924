// ZunoUser through the simulated Android host: the start-up hook's
// connection, the consent alert at first start, the host's parent check
// handed back on the main thread, pages, the event log's typed JSON lines,
// and the defined paths without a host.

#include "game/host/zuno_user.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "game/host/zuno_user_client.h"
#include "host_world.h"

namespace town::testing {
namespace {

// The consent alert of the first start, agreed to, so that the tests below
// see only what they ask for.
void agreeToConsent(HostWorld& world) {
    // Checks the label before pressing, so that a changed button order does not decline by
    // mistake. A failed ASSERT leaves only this helper, not the calling test.
    ASSERT_EQ(world.text("AndroidHost/alert/dialog/button1/label"), "Agree");
    world.press("AndroidHost/alert/dialog/button1");
}

// The HostWorld base is complete before this constructor's body runs, so the context and the host
// are there for DoInit(), which brings up the alert that agreeToConsent() then answers.
struct ConnectedWorld : HostWorld {
    ConnectedWorld() {
        ZunoUser::DoInit(context);
        agreeToConsent(*this);
    }
};

TEST(ZunoUserTest, DoInitConnectsOnceWithItsRelayKeptAcrossScenes) {
    ConnectedWorld world;
    EXPECT_TRUE(ZunoUser::inited());
    // The cast gives null both for no client and for a client of another type, so the result is
    // checked before its fields are read.
    auto* client = dynamic_cast<ZunoUserClient*>(ZunoUser::client());
    ASSERT_NE(client, nullptr);
    EXPECT_TRUE(client->vornAppManager.valid());
    EXPECT_TRUE(client->vornAnalytics.valid());
    engine::Object* relay = world.find("zunouserdelegate");
    ASSERT_NE(relay, nullptr);
    EXPECT_TRUE(relay->keptAcrossSceneLoads());
    ZunoUser::DoInit(world.context);
    EXPECT_EQ(ZunoUser::client(), client) << "once per process";
}

TEST(ZunoUserTest, TheConsentAlertShowsAtTheFirstStartOnlyAndDecliningAsksAgain) {
    HostWorld world;
    ZunoUser::DoInit(world.context);
    world.press("AndroidHost/alert/dialog/button0");  // decline
    EXPECT_EQ(world.text("AndroidHost/toast/text"), "Your consent is needed to go on");
    EXPECT_EQ(world.find("AndroidHost")->children().back()->name(), "toast")
        << "above the alert asking again";
    agreeToConsent(world);
    world.frames(1);
    EXPECT_EQ(world.find("AndroidHost/alert"), nullptr);

    // Built by hand because another HostWorld would bring its own scratch folder. The agreement
    // has to be found in the shared folder, which belongs to world and so stays in use until the
    // test ends.
    engine::Context next;  // the next start, with the same data folder
    next.log().setEchoToStderr(false);
    next.setSingle(std::make_shared<engine::AppInfo>(engine::DeviceProfile::Android,
                                                     engine::SystemLanguage::English, "test.app",
                                                     world.folder.path()));
    engine::bridge::install(next);
    AndroidHost::install(next, AndroidHostSettings{.dataFolder = world.folder.path(),
                                                   .adLatencySeconds = 0,
                                                   .adFillRate = 1,
                                                   .adFailure = false,
                                                   .openAdSeconds = 0,
                                                   .seed = 1});
    ZunoUser::DoInit(next);
    EXPECT_EQ(next.scenes().find("AndroidHost/alert"), nullptr);
}

TEST(ZunoUserTest, ParentCheckPassedRunsTheCallbackStoredLastOnTheNextFrame) {
    ConnectedWorld world;
    std::vector<std::string> ran;
    // Both calls put up a gate, but one callback is stored: the second call replaces the first
    // one's, so answering the first gate runs "second".
    ZunoUser::ShowParentVerify([&] { ran.push_back("first"); });
    ZunoUser::ShowParentVerify([&] { ran.push_back("second"); });
    // Two gates are up; answer the first one rightly.
    const std::string question = world.text("AndroidHost/parentcheck/dialog/question");
    const int a = std::stoi(question.substr(0, question.find(' ')));
    // The sign × takes two bytes in UTF-8 and the space one, hence + 3. For a question beginning
    // "12 × 7", a is 12, from the text before the first space, and here std::stoi reads 7 and
    // stops at the first character that is not a digit.
    const int b = std::stoi(question.substr(question.find("× ") + 3));
    std::string right;
    for (int i = 0; i < 3; ++i) {
        const std::string path = "AndroidHost/parentcheck/dialog/answer" + std::to_string(i);
        if (world.text(path + "/label") == std::to_string(a * b)) right = path;
    }
    ASSERT_FALSE(right.empty()) << question;
    // Pressed directly, since world.press() would also run a frame. waitIdle() lets the host's
    // threads finish without one, which gives the moment where the answer is in but the callback
    // has not run.
    world.find(right)->getComponent<engine::Button>()->press();
    world.host->waitIdle();
    EXPECT_TRUE(ran.empty()) << "the host's answer waits for the relay's frame";
    world.frames(1);
    EXPECT_EQ(ran, std::vector<std::string>{"second"});
}

TEST(ZunoUserTest, AWrongAnswerOrCancelRunsNothing) {
    for (const char* choice : {"wrong", "cancel"}) {
        ConnectedWorld world;
        bool ran = false;
        ZunoUser::ShowParentVerify([&] { ran = true; });
        std::string path = "AndroidHost/parentcheck/dialog/cancel";
        if (std::string(choice) == "wrong") {
            const std::string question = world.text("AndroidHost/parentcheck/dialog/question");
            const int product = std::stoi(question.substr(0, question.find(' '))) *
                                std::stoi(question.substr(question.find("× ") + 3));
            // Picks the last answer whose label is not the product: with labels 84, 85 and 74 for
            // 12 × 7 that is answer2. For "cancel" the path stays on the cancel button.
            for (int i = 0; i < 3; ++i) {
                const std::string answer =
                    "AndroidHost/parentcheck/dialog/answer" + std::to_string(i);
                if (world.text(answer + "/label") != std::to_string(product)) path = answer;
            }
        }
        world.press(path);
        world.frames(1);
        EXPECT_FALSE(ran) << choice;
        EXPECT_EQ(world.find("AndroidHost/parentcheck"), nullptr) << choice;
    }
}

TEST(ZunoUserTest, PagesOpenAndSigningInInTheUserCentreEndsNeedLogin) {
    ConnectedWorld world;
    const struct {
        void (*open)();
        const char* title;
    } pages[] = {{&ZunoUser::ShowUC, "User centre"},
                 {&ZunoUser::ShowPrivacy, "Privacy policy"},
                 {&ZunoUser::ShowProtocol, "User agreement"},
                 {&ZunoUser::ShowFirstParentSetting, "Parent settings"}};
    for (const auto& page : pages) {
        page.open();
        EXPECT_EQ(world.text("AndroidHost/page/bar/title"), page.title);
        if (std::string(page.title) == "User centre") {
            // IsLogined passes the host's "needLogin" on unchanged.
            EXPECT_TRUE(ZunoUser::IsLogined()) << "nobody has signed in: a login is needed";
            world.press("AndroidHost/page/account");
            EXPECT_EQ(world.text("AndroidHost/page/status"), "Signed in as Family");
            EXPECT_FALSE(ZunoUser::IsLogined());
        }
        // Closed before the next round, as the pages share the path AndroidHost/page and the title
        // is read through it.
        world.press("AndroidHost/page/close");
        world.frames(1);
        EXPECT_EQ(world.find("AndroidHost/page"), nullptr) << page.title;
    }
}

TEST(ZunoUserTest, EventsAreWrittenAsTypedJsonLines) {
    ConnectedWorld world;
    ZunoUser::LogEvent("开始游戏");
    ZunoUser::LogEvent("e", "d", 0.5);
    ZunoUser::LogEvent("e", "f", 1.5f);
    // A string literal converts to bool more readily than to std::string, so the type expected
    // below, String, also checks which overload is chosen.
    ZunoUser::LogEvent("e", "s", "text");
    ZunoUser::LogEvent("e", "i", 7);
    ZunoUser::LogEvent("e", "b", true);
    // Waits for the host's threads, so that the six lines are in the file before it is read.
    world.settle();
    std::ifstream in(world.folder.path() / AndroidHost::kAnalyticsFile);
    std::vector<nlohmann::json> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0]["name"], "开始游戏");
    EXPECT_FALSE(lines[0].contains("property"));
    const std::pair<const char*, nlohmann::json> typed[] = {
        {"Double", 0.5}, {"Float", 1.5}, {"String", "text"}, {"Integer", 7}, {"Boolean", true}};
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(lines[i + 1]["type"], typed[i].first);
        EXPECT_EQ(lines[i + 1]["value"], typed[i].second);
        EXPECT_GT(lines[i + 1]["time"].get<double>(), 1.6e9);
    }
}

TEST(ZunoUserTest, ShowPrivacyAtFirstRunsItsCallbackBeforeItReturnsOnEveryPlatform) {
    for (auto device : {engine::DeviceProfile::Android, engine::DeviceProfile::Desktop}) {
        HostWorld world(device);
        ZunoUser::DoInit(world.context);
        bool agreed = false;
        // No frame runs between the call and the check, so the callback must run inside the call.
        // On Android the consent alert from DoInit() is still unanswered at this point and does
        // not hold it back.
        ZunoUser::ShowPrivacyAtFirst([&] { agreed = true; });
        EXPECT_TRUE(agreed);
    }
}

TEST(ZunoUserTest, AMissingHostClassLeavesZunoUserInitialisedWithoutAClient) {
    HostWorld world(engine::DeviceProfile::Android, engine::SystemLanguage::English,
                    /*withHost=*/false);
    // The bridge is installed but no host, so the class look-up fails: this is logged and leaves
    // the client null, with inited() true all the same.
    ZunoUser::DoInit(world.context);
    EXPECT_TRUE(ZunoUser::inited());
    EXPECT_EQ(ZunoUser::client(), nullptr);
    EXPECT_TRUE(world.context.log().contains(engine::LogLevel::Error,
                                             "ZunoUser: the host user centre cannot be reached: no "
                                             "host class com.tinytown.player.GamePlayer"));
    bool verified = false;
    ZunoUser::ShowParentVerify([&] { verified = true; });
    ZunoUser::ShowUC();
    ZunoUser::LogEvent("e", "p", 1);
    world.frames(2);
    EXPECT_FALSE(verified) << "no parent check passes without the host";
    // Without a client the answer is false, which here does not mean that someone has signed in.
    EXPECT_FALSE(ZunoUser::IsLogined());
    EXPECT_TRUE(world.context.log().contains(engine::LogLevel::Info,
                                             "ZunoUser.ShowUC: no host user centre, nothing done"));
}

}  // namespace
}  // namespace town::testing
