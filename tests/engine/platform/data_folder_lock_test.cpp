// One running copy per data folder: a second start on the same folder is
// refused with one clear line before it touches the first one's files, and
// the folder is free again once the first has ended.

#include "engine/platform/data_folder_lock.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "engine/core/context.h"
#include "engine/platform/install.h"
#include "tests/support/scratch_folder.h"

namespace engine {
namespace {

TEST(DataFolderLockTest, OneHolderAtATimeAndFreeOnceReleased) {
    testing::ScratchFolder scratch;
    std::string problem;
    auto first = DataFolderLock::acquire(scratch.path(), problem);
    ASSERT_TRUE(first) << problem;
    EXPECT_FALSE(DataFolderLock::acquire(scratch.path(), problem));
    EXPECT_EQ(problem, "Another copy of the game is already running with the data folder " +
                           scratch.path().string() + ": close it first (one copy per data folder)");

    // Held across processes too: that is what the lock is for.
    const pid_t child = ::fork();
    if (child == 0) {
        std::string childProblem;
        ::_exit(DataFolderLock::acquire(scratch.path(), childProblem) ? 0 : 3);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_EQ(WEXITSTATUS(status), 3);

    first.reset();
    EXPECT_TRUE(DataFolderLock::acquire(scratch.path(), problem));
    EXPECT_FALSE(DataFolderLock::acquire(scratch.path() / "missing", problem));
    EXPECT_NE(problem.find("cannot be opened"), std::string::npos) << problem;
}

TEST(DataFolderLockTest, ASecondPlatformOnTheFolderIsRefusedBeforeItTouchesTheLog) {
    testing::ScratchFolder scratch;
    PlatformOptions options;
    options.dataFolder = scratch.path();
    options.env = [](const char*) { return std::optional<std::string>(); };
    Context first;
    first.log().setEchoToStderr(false);
    ASSERT_NE(platform::install(first, options), nullptr);
    first.log().info("the first copy's line");

    {
        Context second;
        second.log().setEchoToStderr(false);
        EXPECT_EQ(platform::install(second, options), nullptr);
        ASSERT_FALSE(second.log().recent().empty());
        EXPECT_EQ(second.log().recent().back().text.rfind("Another copy of the game", 0), 0u);
    }
    EXPECT_FALSE(std::filesystem::exists(scratch.path() / "log-prev.txt"))
        << "the refused copy left the first one's log alone";
    std::ifstream log(scratch.path() / "log.txt");
    const std::string text((std::istreambuf_iterator<char>(log)), {});
    EXPECT_NE(text.find("the first copy's line"), std::string::npos);
}

}  // namespace
}  // namespace engine
