// A second launch on a data folder in use brings the running copy's window to
// the front: the copy that listens answers, across processes, even with a
// silent caller in the way; with nobody listening, or for a headless launch,
// the second launch refuses as before.

#include "engine/platform/running_copy.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <cstring>
#include <thread>

#include "engine/core/context.h"
#include "engine/platform/install.h"
#include "tests/support/scratch_folder.h"

namespace engine {
namespace {

using namespace std::chrono_literals;

constexpr int kRaised = 0;
constexpr int kNeverAsked = 4;

// A child process that listens for `folder` (after installing the platform
// on it when `holdFolder`), says it is ready on the pipe, and ends with
// kRaised once asked for its window, or kNeverAsked after ten seconds.
pid_t startListeningCopy(const std::filesystem::path& folder, bool holdFolder, int ready) {
    const pid_t child = ::fork();
    if (child != 0) return child;
    Context context;
    context.log().setEchoToStderr(false);
    PlatformOptions options;
    options.dataFolder = folder;
    options.env = [](const char*) { return std::optional<std::string>(); };
    if (holdFolder && !platform::install(context, options)) ::_exit(5);
    auto listener = RaiseListener::listen(folder, context.log());
    if (!listener) ::_exit(6);
    const char byte = 1;
    if (::write(ready, &byte, 1) != 1) ::_exit(7);
    const auto giveUp = std::chrono::steady_clock::now() + 10s;
    while (std::chrono::steady_clock::now() < giveUp) {
        if (listener->takeRaiseRequest()) ::_exit(kRaised);
        std::this_thread::sleep_for(5ms);
    }
    ::_exit(kNeverAsked);
}

int exitOf(pid_t child) {
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

class RunningCopyTest : public ::testing::Test {
  protected:
    testing::ScratchFolder scratch;
    int pipeEnds[2] = {-1, -1};
    void SetUp() override { ASSERT_EQ(::pipe(pipeEnds), 0); }
    void TearDown() override {
        ::close(pipeEnds[0]);
        ::close(pipeEnds[1]);
    }
    bool waitUntilReady() {
        char byte = 0;
        return ::read(pipeEnds[0], &byte, 1) == 1;
    }
};

TEST_F(RunningCopyTest, TheListeningCopyAnswersASecondLaunchEvenBehindASilentCaller) {
    EXPECT_FALSE(askRunningCopyToRaise(scratch.path(), 200ms)) << "nobody listens yet";
    const pid_t copy = startListeningCopy(scratch.path(), false, pipeEnds[1]);
    ASSERT_TRUE(waitUntilReady());

    // Another folder has no copy running on it.
    std::filesystem::create_directory(scratch.path() / "other");
    EXPECT_FALSE(askRunningCopyToRaise(scratch.path() / "other", 200ms));

    // A caller that connects and says nothing holds nobody up.
    const int silent = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(silent, 0);
    const std::string name = raiseSocketName(scratch.path());
    ASSERT_FALSE(name.empty());
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path + 1, name.data(), name.size());
    ASSERT_EQ(::connect(silent, reinterpret_cast<const sockaddr*>(&address),
                        static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size())),
              0);
    const pid_t asker = ::fork();
    if (asker == 0) ::_exit(askRunningCopyToRaise(scratch.path(), 3000ms) ? 0 : 1);
    EXPECT_EQ(exitOf(asker), 0) << "the second launch was answered";
    EXPECT_EQ(exitOf(copy), kRaised) << "the running copy heard it";
    ::close(silent);

    EXPECT_FALSE(askRunningCopyToRaise(scratch.path(), 200ms)) << "the copy has ended";
}

TEST_F(RunningCopyTest, ASecondPlatformInAWindowHandsOverAndAHeadlessOneRefuses) {
    const pid_t copy = startListeningCopy(scratch.path(), true, pipeEnds[1]);
    ASSERT_TRUE(waitUntilReady());
    PlatformOptions options;
    options.dataFolder = scratch.path();
    options.env = [](const char*) { return std::optional<std::string>(); };

    {
        Context headless;
        headless.log().setEchoToStderr(false);
        options.headless = true;
        EXPECT_EQ(platform::install(headless, options), nullptr);
        EXPECT_EQ(headless.findSingle<RunningCopyRaised>(), nullptr);
        EXPECT_EQ(headless.log().recent().back().text.rfind("Another copy of the game", 0), 0u);
        EXPECT_NE(headless.log().recent().back().text.find("close it first"), std::string::npos);
    }
    {
        Context window;
        window.log().setEchoToStderr(false);
        options.headless = false;
        EXPECT_EQ(platform::install(window, options), nullptr);
        EXPECT_NE(window.findSingle<RunningCopyRaised>(), nullptr);
        const LogLine& last = window.log().recent().back();
        EXPECT_EQ(last.level, LogLevel::Info);
        EXPECT_NE(last.text.find("its window was brought to the front"), std::string::npos)
            << last.text;
    }
    EXPECT_EQ(exitOf(copy), kRaised);
}

}  // namespace
}  // namespace engine
