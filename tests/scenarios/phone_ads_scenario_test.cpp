// The game binary as an Android phone, headless, through the real scenes:
// the simulated host's consent alert at the first start, and the
// interstitials on the game screen's and the map list's backs, with the
// sound muted while one shows.

#include <gtest/gtest.h>

#include <filesystem>

#include "scenario_harness.h"

namespace engine::testing {
namespace {

// One script walks through consent, two backs from the game screen and the backs from the map
// list, leaving a dump at each stop. The number of backs made so far decides whether an ad shows,
// so an extra tap on Back in the script would shift the later checks.
TEST(PhoneAdsScenario, ConsentAtFirstStartThenInterstitialsOnTheirRhythm) {
    Scenario scenario;
    scenario.finishTutorial();  // its overlays would take the taps on Back
    const BinaryRun run =
        scenario.run({"--headless", "--data-dir", scenario.dataFolder().string(), "--assets",
                      TOWN_ASSET_DIR, "--lang", "English", "--device", "android", "--ad-latency",
                      "0", "--script", scenarioScript("phone_ads.txt").string()});
    ASSERT_EQ(run.exitCode, 0) << run.errorOutput;

    const auto consent = scenario.readJson("consent.json");
    // The host's alert is found by path in the same object list as the game's own screens.
    // findObject gives a JSON null when nothing stands at a path, which the checks for absence
    // below rely on.
    EXPECT_EQ(findObject(consent, "AndroidHost/alert/dialog/title")["text"],
              "Privacy policy and user agreement");
    EXPECT_EQ(findObject(consent, "AndroidHost/alert/dialog/button1/label")["text"], "Agree");
    EXPECT_TRUE(logHas(consent, "info", "InitAd InitAd"))
        << "the consent steps of the game settle at once";
    // Looked up after the run has ended, so this shows that the file was left behind, not at which
    // moment it was written.
    EXPECT_TRUE(std::filesystem::exists(scenario.dataFolder() / "host-consent.txt"));

    const auto back1 = scenario.readJson("back1.json");
    EXPECT_EQ(back1["scene"], "SelectMap");
    EXPECT_TRUE(findObject(back1, "AdCard").is_null()) << "the first back leaves at once";

    // On the second back the scene is still Game: leaving is held up until the ad is closed, as
    // the next two dumps follow.
    const auto back2 = scenario.readJson("back2.json");
    EXPECT_EQ(back2["scene"], "Game");
    EXPECT_TRUE(logHas(back2, "info", "show ad real"));
    EXPECT_EQ(findObject(back2, "AdCard/backdrop/notice")["text"], "Advertisement · 广告");
    EXPECT_EQ(back2["listenerVolume"], 0.0);

    const auto counted = scenario.readJson("counted.json");
    EXPECT_EQ(counted["scene"], "Game") << "the map list waits for the ad";
    // The close button must be active by this dump, or the script would have no way past the ad.
    EXPECT_EQ(findObject(counted, "AdCard/backdrop/close")["active"], true);

    // Closing the ad is what lets the held back go on: the close is logged and the scene is now
    // the map list.
    const auto closed = scenario.readJson("closed.json");
    EXPECT_TRUE(logHas(closed, "info", "Handle Admob Interstitial Closed"));
    EXPECT_EQ(closed["scene"], "SelectMap");
    // The sound does not return with the close itself. The two dumps stand on either side of the
    // moment it does, somewhere between 1.5 and 2.5 seconds, so a change to that delay must stay
    // in this window or move the dumps.
    EXPECT_EQ(scenario.readJson("muted.json")["listenerVolume"], 0.0) << "1.5 s after the close";
    EXPECT_EQ(scenario.readJson("sound.json")["listenerVolume"], 1.0) << "2.5 s after the close";

    // The map list's backs have a count of their own, and its third brings an ad. The start screen
    // is reached only in the later dump.
    const auto select3 = scenario.readJson("select3.json");
    EXPECT_TRUE(logHas(select3, "error", "selectIndex3"));
    EXPECT_TRUE(findObject(select3, "AdCard").is_object());
    EXPECT_EQ(scenario.readJson("start.json")["scene"], "Start");
}

// The first and third closes are dumped. An ad must show at the third and not at the first, and
// the book must stay open beneath the ad until the ad goes.
TEST(PhoneAdsScenario, EveryThirdCloseOfTheCollectionBookPassesThroughAnInterstitial) {
    Scenario scenario;
    scenario.finishTutorial();  // its overlays would take the taps on the book
    const BinaryRun run =
        scenario.run({"--headless", "--data-dir", scenario.dataFolder().string(), "--assets",
                      TOWN_ASSET_DIR, "--lang", "English", "--device", "android", "--ad-latency",
                      "0", "--script", scenarioScript("phone_book_ads.txt").string()});
    ASSERT_EQ(run.exitCode, 0) << run.errorOutput;

    const auto close1 = scenario.readJson("close1.json");
    EXPECT_TRUE(findObject(close1, "AdCard").is_null());
    EXPECT_TRUE(findObject(close1, "TuJianCanvas").is_null()) << "the first close closes at once";

    // The count in the log line ties this dump to the third close, so a script that lost a tap
    // fails here.
    const auto close3 = scenario.readJson("close3.json");
    EXPECT_TRUE(logHas(close3, "error", "tujianIndex3"));
    EXPECT_TRUE(findObject(close3, "AdCard").is_object());
    EXPECT_EQ(findObject(close3, "TuJianCanvas")["active"], true) << "the book waits for the ad";
    EXPECT_EQ(close3["listenerVolume"], 0.0);

    // One close of the ad takes away both the card and the book that waited behind it.
    const auto closed = scenario.readJson("closed.json");
    EXPECT_TRUE(findObject(closed, "TuJianCanvas").is_null());
    EXPECT_TRUE(findObject(closed, "AdCard").is_null());
}

// The run starts in the showcase scene itself, so no tutorial has to be finished first. A dump
// empties the log it reports, and the checks expect lines from all the buttons in this one:
// another dump earlier in the script would take some of them away.
TEST(PhoneAdsScenario, EveryButtonOfThePhoneShowcaseDoesWhatItSays) {
    Scenario scenario;
    const BinaryRun run = scenario.run({"--headless", "--data-dir", scenario.dataFolder().string(),
                                        "--assets", TOWN_ASSET_DIR, "--lang", "English", "--device",
                                        "android", "--scene", "PhoneShowcase", "--ad-latency", "0",
                                        "--script", scenarioScript("phone_showcase.txt").string()});
    ASSERT_EQ(run.exitCode, 0) << run.errorOutput;
    const auto dump = scenario.readJson("showcase.json");
    for (const char* line :
         {"Alert closed with 2", "Interstitial continuation", "Handle Admob User Reward",
          "Reward earned", "InAppReview Success", "Handle Admob Banner Loaded"})
        EXPECT_TRUE(logHas(dump, "info", line)) << line;
    EXPECT_EQ(findObject(dump, "AdBanner/strip")["active"], true);
    // The host's page and loading screens must be gone at the end, while the banner above stays
    // up.
    EXPECT_TRUE(findObject(dump, "AndroidHost/page").is_null());
    EXPECT_TRUE(findObject(dump, "AndroidHost/loading").is_null());
    // The ads shown on the way have muted the sound, and it must be back at full volume by now.
    EXPECT_EQ(dump["listenerVolume"], 1.0);
    // Apart from the one line excused here, a single line at error level fails the test, even if
    // every button gave its expected answer.
    for (const auto& line : dump["log"]) {
        // The show request is written at error level on purpose.
        if (line["text"] == "showADPlay") continue;
        EXPECT_NE(line["level"], "error") << line["text"];
    }
}

}  // namespace
}  // namespace engine::testing
