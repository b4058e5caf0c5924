// The game binary's command line: every option of the automation contract,
// and a clear message for each kind of mistake.

#include "app/command_line.h"

#include <gtest/gtest.h>

namespace engine::testing {
namespace {

// Where the next test pins a default, the value given here differs from it (1080x1920 against
// 1280x720, android against desktop), so an option that is accepted but not stored fails here.
TEST(CommandLine, EveryOptionIsRead) {
    const auto parsed = app::parseCommandLine(
        {"--headless", "--script", "s.txt", "--frames", "120", "--size", "1080x1920", "--data-dir",
         "/tmp/d", "--lang", "ChineseSimplified", "--device", "android", "--seed", "42", "--scene",
         "Start", "--assets", "/tmp/a", "--promo-host", "https://127.0.0.1:8443", "--ca-file",
         "/tmp/ca.pem", "--run-in-background", "--ad-latency", "1.5", "--ad-fill", "0.25",
         "--ad-error", "NetworkError", "--review-error", "StoreNotFound", "--review-launch-error",
         "ErrorLaunchingFlow"});
    // An assertion and not an expectation: after a failed parse the options below mean nothing,
    // and the parser's own message says more than a row of mismatches.
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    const auto& o = parsed.options;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.script, "s.txt");
    EXPECT_EQ(o.frames, 120);
    // The text is split at the x, width first. The two numbers are unequal so that a swap of width
    // and height cannot pass.
    EXPECT_EQ(o.width, 1080);
    EXPECT_EQ(o.height, 1920);
    EXPECT_EQ(o.dataFolder, "/tmp/d");
    EXPECT_EQ(o.language, SystemLanguage::ChineseSimplified);
    EXPECT_EQ(o.device, DeviceProfile::Android);
    EXPECT_EQ(o.seed, 42u);
    EXPECT_EQ(o.scene, "Start");
    EXPECT_EQ(o.assetFolder, "/tmp/a");
    EXPECT_EQ(o.promoHost, "https://127.0.0.1:8443");
    EXPECT_EQ(o.caFile, "/tmp/ca.pem");
    EXPECT_TRUE(o.runInBackground);
    // One option feeds two services: --ad-latency sets the delay of the ads and of the review as
    // well. 1.5 and 0.25 are exact in binary, so comparing for equality is sound.
    EXPECT_EQ(o.services.ads.latencySeconds, 1.5);
    EXPECT_EQ(o.services.review.latencySeconds, 1.5);
    EXPECT_EQ(o.services.ads.fillRate, 0.25);
    EXPECT_EQ(o.services.ads.failure, engine::AdErrorCode::NetworkError);
    // The request error and the launch error come from separate options, and get different values
    // so that a mix-up of the two fields shows.
    EXPECT_EQ(o.services.review.requestError, engine::ReviewErrorCode::StoreNotFound);
    EXPECT_EQ(o.services.review.launchError, engine::ReviewErrorCode::ErrorLaunchingFlow);
}

TEST(CommandLine, DefaultsAreAWindowOnTheDesktop) {
    const auto parsed = app::parseCommandLine({});
    ASSERT_TRUE(parsed.ok());
    EXPECT_FALSE(parsed.options.headless);
    EXPECT_EQ(parsed.options.width, 1280);
    EXPECT_EQ(parsed.options.height, 720);
    EXPECT_EQ(parsed.options.device, DeviceProfile::Desktop);
    EXPECT_FALSE(parsed.options.seed);
    EXPECT_FALSE(parsed.options.frames);
    EXPECT_FALSE(parsed.options.runInBackground) << "a window rests while it is away";
    EXPECT_FALSE(parsed.options.scripted());
}

TEST(CommandLine, AScriptOnStandardInputDrivesTheRun) {
    const auto parsed = app::parseCommandLine({"--headless", "--script-stdin"});
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    EXPECT_TRUE(parsed.options.scriptFromStdin);
    // A run can be scripted with no script file set, so code that asks whether a script drives the
    // run must ask scripted() and not look at script alone.
    EXPECT_FALSE(parsed.options.script);
    EXPECT_TRUE(parsed.options.scripted()) << "paced, remembered and rested as a scripted run";
}

TEST(CommandLine, MistakesAreNamed) {
    // Each case pairs the arguments with the whole message, so a reworded message must change here
    // too. A value left out and a value given empty are different mistakes with different
    // messages. "10x" must be refused, not read as 10. 4294967296 is 2^32, one past the largest
    // seed, and would wrap to 0 in 32 bits. nan compares false with both ends of a range, so a
    // check that only looks for values below 0 or above 60 would let it through.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--fullscreen"}, "unknown option --fullscreen (see --help)"},
        {{"--frames"}, "--frames wants a value (see --help)"},
        {{"--frames", "-3"}, "--frames wants a whole number of frames, not -3"},
        {{"--frames", "10x"}, "--frames wants a whole number of frames, not 10x"},
        {{"--size", "1280"}, "--size wants WIDTHxHEIGHT in pixels (e.g. 1280x720), not 1280"},
        {{"--size", "0x720"}, "--size wants WIDTHxHEIGHT in pixels (e.g. 1280x720), not 0x720"},
        {{"--device", "windows"}, "--device wants desktop, android or ios, not windows"},
        {{"--seed", "4294967296"},
         "--seed wants a whole number from 0 to 4294967295, not 4294967296"},
        {{"--data-dir", ""}, "--data-dir wants a folder"},
        {{"--assets", ""}, "--assets wants a folder"},
        {{"--script", ""}, "--script wants a script file"},
        {{"--script", "s.txt", "--script-stdin"}, "--script and --script-stdin: one script at a time"},
        {{"--promo-host", "http://127.0.0.1"},
         "--promo-host wants https://HOST[:PORT], not http://127.0.0.1"},
        {{"--promo-host", "https://h/cpv2?x"},
         "--promo-host wants https://HOST[:PORT], not https://h/cpv2?x"},
        {{"--ad-fill", "1.5"}, "--ad-fill wants a fill rate from 0 to 1, not 1.5"},
        {{"--ad-latency", "-1"}, "--ad-latency wants seconds from 0 to 60, not -1"},
        {{"--ad-latency", "nan"}, "--ad-latency wants seconds from 0 to 60, not nan"},
        {{"--ad-error", "Boom"},
         "--ad-error wants NoFill, NetworkError, InvalidRequest or InternalError, not Boom"},
        {{"--review-error", "Nope"},
         "--review-error wants NoError, StoreNotFound, ErrorRequestingFlow or ErrorLaunchingFlow, not Nope"},
    };
    for (const auto& [arguments, error] : cases) {
        EXPECT_EQ(app::parseCommandLine(arguments).error, error);
    }
    // The message goes on to list the known languages, so just its start is compared. rfind from
    // position 0 can match nowhere but at the start: it gives 0 there and npos otherwise.
    // Languages may be added after Afrikaans without touching this test.
    EXPECT_EQ(app::parseCommandLine({"--lang", "Elvish"})
                  .error.rfind("--lang: unknown language Elvish (one of Afrikaans, ", 0),
              0u);
}

TEST(CommandLine, HelpListsEveryOption) {
    const std::string help = app::helpText("tinytown");
    // The names are written out by hand, so a new option is checked in the help text once it is
    // added here as well.
    for (const char* option : {"--headless", "--script", "--script-stdin", "--frames", "--size", "--data-dir",
                               "--lang", "--device", "--seed", "--scene", "--assets", "--promo-host",
                               "--ca-file", "--run-in-background", "--ad-latency", "--ad-fill", "--ad-error",
                               "--review-error", "--review-launch-error", "--version", "--help"}) {
        EXPECT_NE(help.find(option), std::string::npos) << option;
    }
    // Asking for help or the version is not an error: parsing sets a flag, and the texts come from
    // helpText and versionText.
    EXPECT_TRUE(app::parseCommandLine({"--help"}).options.help);
    EXPECT_TRUE(app::parseCommandLine({"--version"}).options.version);
    // TOWN_VERSION must be a string literal, since it is joined to its neighbours at compile time.
    EXPECT_EQ(app::versionText(), "tinytown " TOWN_VERSION "\n");
}

}  // namespace
}  // namespace engine::testing
