// Photos written off the main thread: the PNG is whole and decodes to the
// picture handed over, the folder is made, a failure is reported (and
// leaves nothing behind) instead of lost; names are free and by the time.

#include "game/photo/photo_writer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "engine/render/image_codec.h"
#include "game/photo/town_photo.h"
#include "tests/support/scratch_folder.h"

namespace town {
namespace {

// The colour bytes run on with the byte index instead of one flat shade, so a shifted or swapped
// row shows in a comparison. The cast makes the size calculation run in size_t.
std::shared_ptr<engine::Bitmap> picture(int width, int height) {
    auto bitmap = std::make_shared<engine::Bitmap>();
    bitmap->width = width;
    bitmap->height = height;
    bitmap->pixels.resize(static_cast<std::size_t>(width) * height * 4);
    // Each fourth byte is alpha and stays 255, while the others are i * 7 cut to eight bits: pixel
    // 0 is (0, 7, 14, 255) and pixel 1 is (28, 35, 42, 255).
    for (std::size_t i = 0; i < bitmap->pixels.size(); ++i)
        bitmap->pixels[i] = static_cast<std::uint8_t>(i % 4 == 3 ? 255 : i * 7);
    return bitmap;
}

// Binary mode keeps the PNG bytes unaltered. A file that can't be opened yields an empty vector,
// so a missing photo shows up as a failed decode in the tests below.
std::vector<std::uint8_t> bytesOf(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(PhotoWriter, WritesWholePhotosIntoAFolderItMakes) {
    engine::testing::ScratchFolder scratch;
    const auto folder = scratch.path() / "Pictures" / "Tiny Town";
    const auto original = picture(64, 36);
    PhotoWriter writer;
    writer.write(folder / "a.png", original);
    writer.write(folder / "b.png", picture(8, 8));
    // Writing goes on off this thread, so the outcomes and files are looked at only after the
    // queue has run dry.
    writer.waitUntilIdle();
    const auto outcomes = writer.takeOutcomes();
    ASSERT_EQ(outcomes.size(), 2u);
    EXPECT_TRUE(outcomes[0].saved) << outcomes[0].problem;
    EXPECT_EQ(outcomes[0].file, folder / "a.png");
    EXPECT_TRUE(outcomes[1].saved);
    const auto decoded = engine::decodeImage(bytesOf(folder / "a.png"));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->width, 64);
    EXPECT_EQ(decoded->height, 36);
    // PNG is lossless, so the decoded bytes must equal the original ones exactly, not just
    // roughly.
    EXPECT_EQ(decoded->pixels, original->pixels);
    EXPECT_TRUE(writer.takeOutcomes().empty()) << "each outcome is handed over once";
}

TEST(PhotoWriter, AFailureIsReportedAndLeavesNothingBehind) {
    engine::testing::ScratchFolder scratch;
    // A file where the photo folder should be.
    std::ofstream(scratch.path() / "Tiny Town") << "in the way";
    PhotoWriter writer;
    // Two different failures are queued: a folder that cannot be made because a plain file has its
    // name, and a bitmap with no pixels. The outcomes are expected in the order of the calls.
    writer.write(scratch.path() / "Tiny Town" / "a.png", picture(4, 4));
    writer.write(scratch.path() / "empty.png", std::make_shared<engine::Bitmap>());
    writer.waitUntilIdle();
    const auto outcomes = writer.takeOutcomes();
    ASSERT_EQ(outcomes.size(), 2u);
    EXPECT_FALSE(outcomes[0].saved);
    EXPECT_NE(outcomes[0].problem.find("could not be made"), std::string::npos) << outcomes[0].problem;
    EXPECT_FALSE(outcomes[1].saved);
    EXPECT_EQ(outcomes[1].problem, "nothing was drawn");
    EXPECT_FALSE(std::filesystem::exists(scratch.path() / "empty.png"));
    // The name with ".part" added must be gone too, or a failed photo would leave a half-made file
    // beside the missing one.
    EXPECT_FALSE(std::filesystem::exists(scratch.path() / "empty.png.part"));
}

TEST(PhotoWriter, PhotosHandedOverBeforeTheEndAreStillWritten) {
    engine::testing::ScratchFolder scratch;
    {
        // The inner scope ends without waitUntilIdle, so the writer's destructor has to finish the
        // queue before it returns. If it dropped waiting photos, the decodes after the scope would
        // fail.
        PhotoWriter writer;
        for (int i = 0; i < 3; ++i)
            writer.write(scratch.path() / (std::to_string(i) + ".png"), picture(300, 200));
    }
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(engine::decodeImage(bytesOf(scratch.path() / (std::to_string(i) + ".png"))));
}

TEST(TownPhotoFile, NamedByTheTimeAndNeverOverAnotherPhoto) {
    engine::testing::ScratchFolder scratch;
    std::tm when{};
    // tm counts years from 1900 and months from 0, so 11 is December.
    when.tm_year = 2026 - 1900;
    when.tm_mon = 11;
    when.tm_mday = 24;
    when.tm_hour = 9;
    when.tm_min = 5;
    when.tm_sec = 7;
    // With -1, mktime works out daylight saving itself. The time is built as local time and the
    // name is expected in local time, so the test holds in any time zone.
    when.tm_isdst = -1;
    const auto at = std::chrono::system_clock::from_time_t(std::mktime(&when));
    const auto first = TownPhoto::PhotoFile(scratch.path(), at);
    EXPECT_EQ(first, scratch.path() / "2026-12-24 09-05-07.png");
    std::ofstream(first) << "taken";
    const auto second = TownPhoto::PhotoFile(scratch.path(), at);
    EXPECT_EQ(second, scratch.path() / "2026-12-24 09-05-07 (2).png");
    // Only the ".part" file of the second name exists, not the PNG itself, yet that is enough to
    // push the next name on to (3).
    std::ofstream(second.string() + ".part") << "being written";
    EXPECT_EQ(TownPhoto::PhotoFile(scratch.path(), at), scratch.path() / "2026-12-24 09-05-07 (3).png");
    // A photo still being drawn has no file yet, but its name is taken.
    EXPECT_EQ(TownPhoto::PhotoFile(scratch.path(), at, {scratch.path() / "2026-12-24 09-05-07 (3).png"}),
              scratch.path() / "2026-12-24 09-05-07 (4).png");
}

}  // namespace
}  // namespace town
