// The URL opener lets only web and store links through, records every
// request, and hands URLs to the system opener as one argument, never
// through a shell.

#include "engine/platform/url_opener.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/core/log.h"
#include "tests/support/scratch_folder.h"

namespace engine {
namespace {

TEST(UrlOpener, AllowsOnlyWebLinksWithAHostAndStoreLinks) {
    const std::pair<const char*, bool> cases[] = {
        {"https://example.com/privacy", true},
        {"HTTP://example.com", true},
        {"market://details?id=com.example.app&showAllReviews=true", true},
        {"market:details?id=com.example.app", true},
        {"itms-apps://itunes.apple.com/app/id123", true},
        {"itms-appss://apps.apple.com/app/id123", true},
        {"https:", false},
        {"https:///path", false},
        {"http:example.com", false},
        {"market:", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"intent://x#Intent;end", false},
        {"-https://example.com", false},
        {"https://example.com/a b", false},
        {"https://example.com/\nrm", false},
        {"https://example.com/\t", false},
        {"", false},
        {"example.com", false},
        {":https://x", false},
    };
    for (const auto& [url, allowed] : cases) {
        EXPECT_EQ(UrlOpener::isAllowed(url), allowed) << url;
    }
    // This URL has 14 + 9000 = 9014 characters and is well formed otherwise, so only its length
    // can get it refused.
    EXPECT_FALSE(UrlOpener::isAllowed("https://e.com/" + std::string(9000, 'a')));
}

TEST(UrlOpener, RecordsEveryRequestAndLaunchesOnlyAllowedOnes) {
    Log log;
    log.setEchoToStderr(false);
    std::vector<std::string> launched;
    // The launcher passed in replaces the system opener, so the test sees exactly which URLs get
    // that far and nothing opens on the machine.
    UrlOpener opener(log, UrlOpener::Mode::Launch, [&](const std::string& url) {
        launched.push_back(url);
        return true;
    });
    EXPECT_TRUE(opener.open("https://example.com"));
    EXPECT_FALSE(opener.open("file:///etc/passwd"));
    EXPECT_EQ(launched, (std::vector<std::string>{"https://example.com"}));
    // The refused URL is recorded too, in call order, although the launcher never received it.
    EXPECT_EQ(opener.requested(),
              (std::vector<std::string>{"https://example.com", "file:///etc/passwd"}));
    EXPECT_TRUE(log.contains(LogLevel::Warning,
                             "URL refused (only http, https and store links open): "
                             "file:///etc/passwd"));
}

TEST(UrlOpener, RecordOnlyModeLaunchesNothing) {
    Log log;
    log.setEchoToStderr(false);
    int launches = 0;
    UrlOpener opener(log, UrlOpener::Mode::RecordOnly, [&](const std::string&) {
        ++launches;
        return true;
    });
    // open() returns true here because the URL is allowed, even though nothing is launched.
    EXPECT_TRUE(opener.open("market://details?id=a.b"));
    EXPECT_EQ(launches, 0);
    EXPECT_EQ(opener.requested().size(), 1u);
}

TEST(UrlOpener, LauncherFailureIsAnError) {
    Log log;
    log.setEchoToStderr(false);
    // A launcher returning false makes open() return false and logs an Error, while a refused URL
    // is only a Warning.
    UrlOpener opener(log, UrlOpener::Mode::Launch, [](const std::string&) { return false; });
    EXPECT_FALSE(opener.open("https://example.com"));
    EXPECT_TRUE(log.contains(LogLevel::Error,
                             "URL opener could not be started for: "
                             "https://example.com"));
}

// A stand-in xdg-open on PATH writes its arguments, one per line; shell
// syntax inside the URL must arrive as plain text and run nothing.
class SystemOpenerTest : public ::testing::Test {
  protected:
    testing::ScratchFolder folder;
    // getenv returns null when PATH is unset, and a std::string must not be built from null, hence
    // the test before the conversion.
    std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";

    void SetUp() override {
        const auto script = folder.path() / "xdg-open";
        // The script writes to args.txt.part and then renames it. args.txt therefore appears only
        // once it is complete, and waitForArguments() can take its existence as the sign that the
        // content is whole.
        std::ofstream(script) << "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > \""
                              << (folder.path() / "args.txt").string() << ".part\"\nmv \""
                              << (folder.path() / "args.txt").string() << ".part\" \""
                              << (folder.path() / "args.txt").string() << "\"\n";
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
        // The scratch folder comes first so that its xdg-open is found before an installed one.
        // The old PATH stays behind it because the script itself needs mv.
        setenv("PATH", (folder.path().string() + ":" + oldPath).c_str(), 1);
    }
    void TearDown() override { setenv("PATH", oldPath.c_str(), 1); }

    // The script runs in another process and may finish after open() has returned, so this polls
    // for up to 500 x 10 ms = 5 s. If the file never appears the result is empty text, and the
    // caller's comparison fails instead of hanging.
    std::string waitForArguments() {
        const auto file = folder.path() / "args.txt";
        for (int i = 0; i < 500 && !std::filesystem::exists(file); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

TEST_F(SystemOpenerTest, UrlIsOneArgumentAndNoShellRuns) {
    Log log;
    log.setEchoToStderr(false);
    UrlOpener opener(log, UrlOpener::Mode::Launch);
    // ${IFS} takes the place of a space, which isAllowed() would refuse. A shell would split this
    // text at the semicolons and the ampersand and run touch and id.
    const std::string url = "https://e.com/;touch${IFS}pwned;$(touch${IFS}pwned2)'\"&x=`id`";
    ASSERT_TRUE(opener.open(url));
    // The script prints one line per argument, so the URL followed by a single newline proves it
    // arrived whole and alone.
    EXPECT_EQ(waitForArguments(), url + "\n");
    EXPECT_FALSE(std::filesystem::exists("pwned"));
    EXPECT_FALSE(std::filesystem::exists("pwned2"));
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "pwned"));
}

TEST_F(SystemOpenerTest, MissingOpenerIsAnErrorNotACrash) {
    setenv("PATH", (folder.path() / "empty").c_str(), 1);
    Log log;
    log.setEchoToStderr(false);
    UrlOpener opener(log, UrlOpener::Mode::Launch);
    // The failed start has to be known before open() returns, since its result already reports it.
    EXPECT_FALSE(opener.open("https://example.com"));
    EXPECT_TRUE(log.contains(LogLevel::Error,
                             "URL opener could not be started for: "
                             "https://example.com"));
}

}  // namespace
}  // namespace engine
