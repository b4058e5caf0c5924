// ZunoUtils through the simulated Android host: the prompts' texts by
// language, their button order and index handling, a second alert taking
// over the pending callback, toasts and the spinner, and the no-op path
// without a host.

#include "game/host/zuno_utils.h"

#include <gtest/gtest.h>

#include "engine/core/object.h"
#include "game/host/host_screen.h"
#include "host_world.h"

namespace town::testing {
namespace {

// The trailing slash matters: button and text names are appended straight onto this path, as in
// "button0/label".
constexpr const char* kAlert = "AndroidHost/alert/dialog/";

// Each case gets a world of its own, so the language is set afresh and no alert is left over from
// the case before. The Japanese case covers the fallback: a language without its own texts gets
// the English ones.
TEST(ZunoUtilsTest, PromptTextsFollowTheSystemLanguageWithTheLaterButtonFirst) {
    const struct {
        engine::SystemLanguage language;
        bool rate;
        // Points at the set that should be chosen, so a failing case means the wrong language or
        // the wrong prompt was picked.
        const AlertData* texts;
    } cases[] = {
        {engine::SystemLanguage::English, true, &ZunoUtils::rateUsEn},
        {engine::SystemLanguage::ChineseTraditional, true, &ZunoUtils::rateUsZh},
        {engine::SystemLanguage::Chinese, false, &ZunoUtils::newVersionZh},
        {engine::SystemLanguage::Japanese, false, &ZunoUtils::newVersionEn},
    };
    for (const auto& c : cases) {
        HostWorld world(engine::DeviceProfile::Android, c.language);
        if (c.rate) {
            ZunoUtils::ShowRateAlert({});
        } else {
            ZunoUtils::ShowUpdateHint();
        }
        const std::string alert = kAlert;
        EXPECT_EQ(world.text(alert + "title"), c.texts->title);
        EXPECT_EQ(world.text(alert + "message"), c.texts->message);
        EXPECT_EQ(world.text(alert + "button0/label"), c.texts->btnNo);
        EXPECT_EQ(world.text(alert + "button1/label"), c.texts->btnYes);
        // The absence of a third button pins the count at two; the label checks alone would pass
        // with extra buttons.
        EXPECT_EQ(world.find(alert + "button2"), nullptr);
    }
    // The loop compares the screen with ZunoUtils' own tables and would pass whatever they said,
    // so these two literals pin the wording itself.
    EXPECT_EQ(ZunoUtils::rateUsEn.btnYes, "Rate it Now");
    EXPECT_EQ(ZunoUtils::newVersionZh.message, "新功能，快去体验吧!");
}

TEST(ZunoUtilsTest, OnlyTheYesButtonActsAndTheRateButtonRunsOnCloseBeforeTheStore) {
    const std::string rate = "market://details?id=com.example.town&showAllReviews=true";
    const std::string update = "market://details?id=com.example.town";
    const struct {
        const char* name;
        bool rate;
        bool withOnClose;
        int pressed;
        // The expected journal lists "onClose" first, then the URLs asked for; an empty one means
        // the button did nothing but close the alert.
        std::vector<std::string> journal;
    } cases[] = {
        {"rate yes", true, true, 1, {"onClose", rate}},
        {"rate later", true, true, 0, {}},
        {"rate yes without onClose", true, false, 1, {rate}},
        {"update yes", false, false, 1, {update}},
        {"update later", false, false, 0, {}},
    };
    for (const auto& c : cases) {
        HostWorld world;
        std::vector<std::string> journal;
        if (c.rate) {
            ZunoUtils::ShowRateAlert(c.withOnClose ? ZunoUtils::Action([&] {
                journal.push_back("onClose");
                // This check inside the callback is what proves the order. The URLs are copied
                // into the journal only after the press, so they would follow "onClose" there even
                // if the store had opened first.
                EXPECT_TRUE(world.urls->requested().empty()) << "before the store opens";
            })
                                                   : ZunoUtils::Action());
        } else {
            ZunoUtils::ShowUpdateHint();
        }
        world.press(std::string(kAlert) + "button" + std::to_string(c.pressed));
        for (const auto& url : world.urls->requested()) journal.push_back(url);
        EXPECT_EQ(journal, c.journal) << c.name;
        // Checked for the later button as well as the yes button, since both must take the alert
        // down.
        EXPECT_EQ(world.find("AndroidHost/alert"), nullptr) << c.name << ": the alert closed";
    }
}

TEST(ZunoUtilsTest, AlertCallbacksRunOnTheMainThreadOnTheFrameAfterTheHostAnswers) {
    HostWorld world;
    std::vector<int> pressed;
    ZunoUtils::ShowAlert("t", "m", {"a", "b", "c"}, [&](int index) { pressed.push_back(index); });
    // The button component is pressed directly and the host then left to finish, so the test can
    // look at the moment after the answer but before the next frame. A callback run straight from
    // the host's side would already have filled the list here.
    world.find(std::string(kAlert) + "button2")->getComponent<engine::Button>()->press();
    world.host->waitIdle();
    EXPECT_TRUE(pressed.empty()) << "not before the relay's frame";
    world.frames(1);
    EXPECT_EQ(pressed, std::vector<int>{2});
    // Two further frames show that the answer is delivered once and not repeated while the relay
    // keeps running.
    world.frames(2);
    EXPECT_EQ(pressed, std::vector<int>{2}) << "once";
}

// There is one pending callback for all alerts, not one for each: showing the second replaces the
// first's, which then never runs, even though the first alert is the one answered.
TEST(ZunoUtilsTest, ASecondAlertTakesOverThePendingCallback) {
    HostWorld world;
    std::vector<std::string> ran;
    ZunoUtils::ShowAlert("first", "", {"ok"}, [&](int) { ran.push_back("first"); });
    ZunoUtils::ShowAlert("second", "", {"ok"}, [&](int) { ran.push_back("second"); });
    world.press(std::string(kAlert) + "button0");  // the first alert's button
    EXPECT_EQ(ran, std::vector<std::string>{"second"});
}

TEST(ZunoUtilsTest, ToastsLastTheirLengthAndTheSpinnerComesAndGoes) {
    for (bool isLong : {false, true}) {
        HostWorld world;
        ZunoUtils::ShowToast("Saved", isLong);
        EXPECT_EQ(world.text("AndroidHost/toast/text"), "Saved");
        const double seconds =
            isLong ? HostScreen::kLongToastSeconds : HostScreen::kShortToastSeconds;
        // Counts 60 frames to the second and looks 5 frames before the end and 5 after it. A toast
        // of 2 seconds, for example, must still be there after 115 frames and be gone after 125,
        // which leaves room for a few frames of delay in showing it.
        world.frames(static_cast<int>(seconds * 60) - 5);
        EXPECT_NE(world.find("AndroidHost/toast"), nullptr) << isLong;
        world.frames(10);
        EXPECT_EQ(world.find("AndroidHost/toast"), nullptr) << isLong;
    }
    HostWorld world;
    ZunoUtils::ShowLoading();
    EXPECT_TRUE(HostScreen::of(world.context).spinnerShown());
    ZunoUtils::HideLoading();
    // The spinner's object is looked for one frame after the call, not directly after it.
    world.frames(1);
    EXPECT_EQ(world.find("AndroidHost/loading"), nullptr);
}

TEST(ZunoUtilsTest, HuaweiMarketGoesThroughTheSafeUrlOpener) {
    HostWorld world;
    ZunoUtils::GotoHuaweiMarket("https://appgallery.example/app/C100");
    ZunoUtils::GotoHuaweiMarket("javascript:alert(1)");
    // The list of requests holds the refused URL too, so it shows only that both calls went
    // through the opener. The warning in the log is what tells that the second one was turned
    // down.
    EXPECT_EQ(
        world.urls->requested(),
        (std::vector<std::string>{"https://appgallery.example/app/C100", "javascript:alert(1)"}));
    EXPECT_TRUE(world.context.log().contains(
        engine::LogLevel::Warning,
        "URL refused (only http, https and store links open): javascript:alert(1)"));
}

TEST(ZunoUtilsTest, WithoutAHostClassEveryCallIsALoggedNoOpAndStoreLinksStillOpen) {
    for (auto device : {engine::DeviceProfile::Desktop, engine::DeviceProfile::Android}) {
        HostWorld world(device, engine::SystemLanguage::English, /*withHost=*/false);
        bool ran = false;
        // A null client is the state in which the calls below must do nothing but log.
        EXPECT_EQ(ZunoUtils::client(), nullptr);
        ZunoUtils::ShowAlert("t", "m", {"ok"}, [&](int) { ran = true; });
        ZunoUtils::ShowToast("x", false);
        ZunoUtils::ShowRateAlert([&] { ran = true; });
        world.frames(2);
        // Neither callback may run: without a host nobody can answer, and a dropped alert does not
        // count as a press.
        EXPECT_FALSE(ran);
        EXPECT_EQ(world.find("AndroidHost"), nullptr);
        EXPECT_TRUE(world.context.log().contains(engine::LogLevel::Info,
                                                 "ZunoUtils.ShowToast: no host, nothing shown"));
        // Only a device that should have a host says that it is missing.
        const bool missingLogged =
            world.context.log().contains(engine::LogLevel::Error,
                                         "ZunoUtils: the host utilities cannot be reached: no host "
                                         "class com.zunoland.plexa.android.ZunoUtils");
        EXPECT_EQ(missingLogged, device == engine::DeviceProfile::Android);
        // Needs no host class, as it goes through the URL opener. The list must hold exactly this
        // one link, which also shows that the rate prompt above opened nothing.
        ZunoUtils::Jump2Update();
        EXPECT_EQ(world.urls->requested(),
                  std::vector<std::string>{"market://details?id=com.example.town"});
    }
}

}  // namespace
}  // namespace town::testing
