// Files of the data folder read and written without trusting what is there:
// links, pipes, folders and huge files are refused without following or
// blocking, a planted link under the temporary's name is never written
// through, and a write that runs out of space leaves the old file and no
// temporary.

#include "engine/core/safe_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "tests/support/file_size_limit.h"
#include "tests/support/scratch_folder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using safe_files::Durability;
using State = safe_files::ReadResult::State;

// Checks reading, replacing and creating files against links, pipes, folders, size caps and failed
// writes. Each test puts something at the fixture's file path, or at the temporary's name, calls
// one safe_files function, and then looks at both the result and the disk. The outside file holds
// a known text, so a write that went through a link would show there. This helper reads through
// links and yields an empty string when a file can't be opened.
std::string contentOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class SafeFilesTest : public ::testing::Test {
  protected:
    // Declared first because the paths below are built from it during member initialization.
    testing::ScratchFolder scratch;
    fs::path folder = scratch.path() / "data";
    fs::path outside = scratch.path() / "outside.txt";
    fs::path file = folder / "map_1.png";

    SafeFilesTest() {
        fs::create_directories(folder);
        std::ofstream(outside, std::ios::binary) << "not the game's";
    }
};

TEST_F(SafeFilesTest, ReadsOnlyRegularFilesWithinTheCap) {
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> make;
        State state;
        // Holds the whole expected content for Read and a fragment of the problem text for
        // Refused; the loop doesn't look at it for Missing.
        std::string bytesOrProblem;
    };
    const fs::path outsideFile = outside;
    const Case cases[] = {
        {.what = "missing", .make = [](const fs::path&) {}, .state = State::Missing,
         .bytesOrProblem = ""},
        {.what = "regular",
         .make = [](const fs::path& f) { std::ofstream(f, std::ios::binary) << "picture"; },
         .state = State::Read, .bytesOrProblem = "picture"},
        {.what = "empty", .make = [](const fs::path& f) { std::ofstream(f, std::ios::binary); },
         .state = State::Read, .bytesOrProblem = ""},
        {.what = "link to a file outside",
         .make = [&](const fs::path& f) { fs::create_symlink(outsideFile, f); },
         .state = State::Refused, .bytesOrProblem = "symbolic link"},
        {.what = "link to a device",
         .make = [](const fs::path& f) { fs::create_symlink("/dev/zero", f); },
         .state = State::Refused, .bytesOrProblem = "symbolic link"},
        {.what = "named pipe with no writer",
         .make = [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); },
         .state = State::Refused, .bytesOrProblem = "not a regular file"},
        {.what = "folder", .make = [](const fs::path& f) { fs::create_directory(f); },
         .state = State::Refused, .bytesOrProblem = "not a regular file"},
        {.what = "over the cap",
         .make = [](const fs::path& f) { std::ofstream(f, std::ios::binary) << std::string(65, 'x'); },
         .state = State::Refused, .bytesOrProblem = "too big"},
        {.what = "at the cap",
         .make = [](const fs::path& f) { std::ofstream(f, std::ios::binary) << std::string(64, 'x'); },
         .state = State::Read, .bytesOrProblem = std::string(64, 'x')},
    };
    for (const Case& c : cases) {
        // The cases share one path, so each starts by clearing it. remove_all takes away a link
        // itself and not its target, which keeps the outside file and the device untouched.
        fs::remove_all(file);
        c.make(file);
        // The cap is inclusive: 64 bytes are read, 65 are refused as too big.
        const auto result = safe_files::readRegular(file, 64);
        EXPECT_EQ(result.state, c.state) << c.what;
        if (c.state == State::Read) {
            EXPECT_EQ(result.bytes, c.bytesOrProblem) << c.what;
        } else if (c.state == State::Refused) {
            EXPECT_NE(result.problem.find(c.bytesOrProblem), std::string::npos)
                << c.what << ": " << result.problem;
            // A refusal must not hand back part of the content, as it could for the file that is
            // over the cap.
            EXPECT_TRUE(result.bytes.empty()) << c.what;
        }
    }
    EXPECT_EQ(contentOf(outside), "not the game's");
}

TEST_F(SafeFilesTest, ReplaceNeverWritesThroughAPlantedLink) {
    struct Case {
        const char* what;
        // Where the link is planted: at the name replace uses for its temporary, or at the
        // destination.
        fs::path linkAt;
    };
    const Case cases[] = {{"link as the temporary", safe_files::temporaryOf(file)},
                          {"link as the file itself", file}};
    for (const Case& c : cases) {
        // The previous case left a finished file in the folder, so it is emptied before the next
        // link is made.
        fs::remove_all(folder);
        fs::create_directories(folder);
        fs::create_symlink(outside, c.linkAt);
        EXPECT_EQ(safe_files::replace(file, "new picture", Durability::Synced), std::nullopt)
            << c.what;
        EXPECT_EQ(contentOf(outside), "not the game's") << c.what;
        // For the second case this shows that the link itself was replaced by a regular file.
        // Checking the content alone would not show it, since contentOf follows links.
        EXPECT_FALSE(fs::is_symlink(file)) << c.what;
        EXPECT_EQ(contentOf(file), "new picture") << c.what;
        // symlink_status looks at the entry itself, so even a dangling link left under the
        // temporary's name would count as existing.
        EXPECT_FALSE(fs::exists(fs::symlink_status(safe_files::temporaryOf(file)))) << c.what;
    }
}

TEST_F(SafeFilesTest, WriteNewRefusesAnythingAlreadyThere) {
    fs::create_symlink(outside, file);
    const auto problem = safe_files::writeNew(file, "new", Durability::Unsynced);
    ASSERT_TRUE(problem);
    EXPECT_NE(problem->text.find("File exists"), std::string::npos) << *problem;
    // The error number is kept beside the text, so a caller can tell "already there" from other
    // failures without searching the message.
    EXPECT_EQ(problem->error, EEXIST);
    EXPECT_EQ(contentOf(outside), "not the game's");
    // The link must survive too: a refused write neither removes nor replaces what it found.
    EXPECT_TRUE(fs::is_symlink(file));
}

TEST_F(SafeFilesTest, AFullDiskLeavesTheOldFileAndNoTemporary) {
    // Puts the old content in place before any limit applies, so there is something to lose when
    // the later writes fail.
    ASSERT_EQ(safe_files::replace(file, "old picture", Durability::Synced), std::nullopt);
    const std::string big(4096, 'p');
    for (Durability durability : {Durability::Unsynced, Durability::Synced}) {
        std::optional<safe_files::Problem> problem;
        {
            // Stands in for a full disk: the 4096 bytes can't fit under a limit of 1024, so the
            // write breaks off partway. The block ends the limit before the checks and before the
            // next round.
            testing::FileSizeLimit full(1024);
            problem = safe_files::replace(file, big, durability);
        }
        ASSERT_TRUE(problem);
        // Going over a file size limit is reported as EFBIG, not as the ENOSPC of a disk that is
        // really full.
        EXPECT_EQ(problem->error, EFBIG);
        // The message names the temporary, which places the failure in the writing step, before
        // the destination is touched.
        EXPECT_NE(problem->text.find("writing " + safe_files::temporaryOf(file).string()),
                  std::string::npos)
            << *problem;
        EXPECT_FALSE(fs::exists(safe_files::temporaryOf(file)));
        EXPECT_EQ(contentOf(file), "old picture");
    }
    // Space back: the next replace goes through.
    EXPECT_EQ(safe_files::replace(file, big, Durability::Unsynced), std::nullopt);
    EXPECT_EQ(contentOf(file), big);
}

TEST_F(SafeFilesTest, AReplaceOntoAFolderFailsAndCleansUp) {
    // A regular file can't be renamed over a directory, so the temporary is written in full and
    // only the last step fails; it still has to be cleaned up.
    fs::create_directory(file);
    const auto problem = safe_files::replace(file, "picture", Durability::Unsynced);
    ASSERT_TRUE(problem);
    EXPECT_NE(problem->text.find("renaming"), std::string::npos) << *problem;
    EXPECT_FALSE(fs::exists(safe_files::temporaryOf(file)));
    EXPECT_TRUE(fs::is_directory(file));
}

}  // namespace
}  // namespace engine
