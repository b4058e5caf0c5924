// The thumbnail writer: pictures reach their files as PNGs, the newest one
// of a file wins however the hand-overs fall against the writes in
// progress, until then the newest is what pending() shows, and failures
// are reported and leave the old file whole.

#include "game/core/thumbnail_writer.h"

#include <gtest/gtest.h>

#include <cerrno>

#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <vector>

#include "engine/render/image_codec.h"
#include "tests/engine/resources/asset_folder.h"

namespace town {
namespace {

namespace fs = std::filesystem;

// Tests the writer that takes pictures from the caller and puts them on disk in the background.
// Each picture is one flat colour whose red value serves as its identity, so a test can tell which
// hand-over is pending, was written or ended up in the file. GatedWrites replaces the write
// function and holds each write until released, which fixes the otherwise random timing between
// the two threads. It must outlive the writer that calls it, so the tests declare the gate first.
std::shared_ptr<const engine::Bitmap> solid(std::uint8_t red, int width = 6, int height = 4) {
    auto bitmap = std::make_shared<engine::Bitmap>();
    bitmap->width = width;
    bitmap->height = height;
    bitmap->pixels.resize(static_cast<std::size_t>(width) * height * 4, 255);
    for (std::size_t i = 0; i < bitmap->pixels.size(); i += 4) bitmap->pixels[i] = red;
    return bitmap;
}

// The red of the file's first pixel, or -1 when it is not a picture.
int redIn(const fs::path& file) {
    // A missing file gives no bytes and so ends as -1 too, just like a damaged one.
    std::ifstream in(file, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    const auto decoded = engine::decodeImage(bytes);
    return decoded ? decoded->pixels[0] : -1;
}

// A write function that holds every write until the test lets it go, and
// records the files and first reds in the order they were written.
class GatedWrites {
  public:
    // The returned function keeps a pointer to this object, so it must not be called once the gate
    // is gone.
    ThumbnailWriter::WriteFile function() {
        return [this](const fs::path& file,
                      std::string_view bytes) -> std::optional<ThumbnailWriter::Problem> {
            std::unique_lock lock(mutex_);
            // Counted and announced before blocking, so a test can wait until a write is truly in
            // progress before it hands over more.
            ++started_;
            changed_.notify_all();
            // Waiting gives up the mutex, so the test thread can still release the gate or change
            // its settings meanwhile.
            changed_.wait(lock, [&] { return released_ >= started_; });
            const std::vector<std::uint8_t> data(bytes.begin(), bytes.end());
            // Recorded before the failure check, so failed attempts are in the list as well.
            written_.push_back(file.filename().string() + ":" +
                               std::to_string(engine::decodeImage(data)->pixels[0]));
            if (fail_) return ThumbnailWriter::Problem{"disk full", ENOSPC};
            return ThumbnailWriter::replaceFile(file, bytes);
        };
    }
    void waitForWriteStarted(int count) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return started_ >= count; });
    }
    void releaseAll() {
        std::lock_guard lock(mutex_);
        // Far more than the number of writes in any test here, so the gate stays open for later
        // writes too.
        released_ = 1 << 20;
        changed_.notify_all();
    }
    // Takes effect for a write that has not yet passed the check, including one still held at the
    // gate.
    void failFromNowOn() {
        std::lock_guard lock(mutex_);
        fail_ = true;
    }
    void succeedFromNowOn() {
        std::lock_guard lock(mutex_);
        fail_ = false;
    }
    std::vector<std::string> written() {
        std::lock_guard lock(mutex_);
        return written_;
    }

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int started_ = 0, released_ = 0;
    bool fail_ = false;
    std::vector<std::string> written_;
};

class ThumbnailWriterTest : public ::testing::Test {
  protected:
    engine::testing::AssetFolder data;
    fs::path fileOf(const std::string& name) const { return data.root() / (name + ".png"); }
};

TEST_F(ThumbnailWriterTest, APictureHandedOverIsOnDiskAtItsSizeAfterTheWait) {
    ThumbnailWriter writer;
    writer.write(fileOf("map_1"), solid(10, 534, 300), 267, 150);
    EXPECT_TRUE(writer.waitUntilWritten());
    std::ifstream in(fileOf("map_1"), std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    const auto decoded = engine::decodeImage(bytes);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->width, 267);
    EXPECT_EQ(decoded->height, 150);
    // Halving 534 x 300 gives 267 x 150, and a flat colour stays the same when resampled, so the
    // pixels can be compared exactly.
    EXPECT_EQ(decoded->pixels, solid(10, 267, 150)->pixels) << "resampled to the size asked for";
    EXPECT_FALSE(fs::exists(fileOf("map_1").string() + ".tmp"));
    EXPECT_EQ(writer.pending(fileOf("map_1")), nullptr);
    EXPECT_TRUE(writer.takeFailures().empty());
}

TEST_F(ThumbnailWriterTest, TheNewestPictureOfAFileIsShownUntilWrittenAndWrittenLast) {
    GatedWrites gate;
    ThumbnailWriter writer(gate.function());
    writer.write(fileOf("map_1"), solid(1), 6, 4);
    // Without this wait the next picture of map_1 could replace the first before its write began,
    // and 1 would be missing from the list below.
    gate.waitForWriteStarted(1);
    // map_1 is being written: asked for twice more meanwhile, and map_2 once.
    EXPECT_EQ(writer.pending(fileOf("map_1"))->pixels[0], 1) << "the one being written";
    writer.write(fileOf("map_1"), solid(2), 6, 4);
    writer.write(fileOf("map_2"), solid(7), 6, 4);
    writer.write(fileOf("map_1"), solid(3), 6, 4);
    EXPECT_EQ(writer.pending(fileOf("map_1"))->pixels[0], 3) << "the newest, though one is in flight";
    EXPECT_EQ(writer.pending(fileOf("map_2"))->pixels[0], 7);
    EXPECT_EQ(writer.pending(fileOf("map_9")), nullptr);
    gate.releaseAll();
    EXPECT_TRUE(writer.waitUntilWritten());
    // Picture 2 was replaced by 3 while 1 was being written, so it never gets a turn. Picture 3
    // goes out ahead of map_2's, although it was handed over after it.
    EXPECT_EQ(gate.written(), (std::vector<std::string>{"map_1.png:1", "map_1.png:3", "map_2.png:7"}))
        << "the replaced picture is never written";
    EXPECT_EQ(redIn(fileOf("map_1")), 3);
    EXPECT_EQ(redIn(fileOf("map_2")), 7);
    EXPECT_EQ(writer.pending(fileOf("map_1")), nullptr);
}

// A full disk: the old file stays whole, the new picture is kept (and shown)
// until a retry gets it onto the disk once there is room.
TEST_F(ThumbnailWriterTest, AFailedWriteKeepsTheOldFileAndThePictureUntilARetryWritesIt) {
    GatedWrites gate;
    ThumbnailWriter writer(gate.function());
    // Opened at the start: this test is about results, not timing, and a closed gate would block
    // the first wait for good.
    gate.releaseAll();
    writer.write(fileOf("map_1"), solid(5), 6, 4);
    ASSERT_TRUE(writer.waitUntilWritten());
    EXPECT_EQ(writer.problem(), std::nullopt);
    gate.failFromNowOn();
    writer.write(fileOf("map_1"), solid(6), 6, 4);
    EXPECT_FALSE(writer.waitUntilWritten());
    const auto failures = writer.takeFailures();
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].file, fileOf("map_1"));
    EXPECT_EQ(failures[0].problem.text, "disk full");
    // The file still holds red 5 while pending() gives red 6: readers should ask pending() first
    // and use the file only when it returns null.
    EXPECT_EQ(redIn(fileOf("map_1")), 5);
    ASSERT_NE(writer.pending(fileOf("map_1")), nullptr);
    EXPECT_EQ(writer.pending(fileOf("map_1"))->pixels[0], 6) << "the unwritten picture shows";
    ASSERT_TRUE(writer.problem());
    EXPECT_EQ(writer.problem()->error, ENOSPC);
    // The result covers only failures not yet reported, so true does not mean that the picture is
    // on disk. The lasting state is in problem(), which stays set until a write succeeds.
    EXPECT_TRUE(writer.waitUntilWritten()) << "a failure is reported once";

    writer.retryFailed();
    // A retry that fails counts as a new failure, so the wait reports false once more.
    EXPECT_FALSE(writer.waitUntilWritten()) << "still no room";
    EXPECT_TRUE(writer.problem());
    EXPECT_EQ(redIn(fileOf("map_1")), 5);

    gate.succeedFromNowOn();
    writer.retryFailed();
    EXPECT_TRUE(writer.waitUntilWritten());
    EXPECT_EQ(redIn(fileOf("map_1")), 6) << "written once there was room";
    EXPECT_EQ(writer.problem(), std::nullopt);
    EXPECT_EQ(writer.pending(fileOf("map_1")), nullptr) << "the file is what shows again";
    writer.retryFailed();
    EXPECT_TRUE(writer.waitUntilWritten());
    EXPECT_EQ(gate.written().back(), "map_1.png:6");
    // The four attempts are 5, then 6 failing, 6 failing again on the first retry, and 6 written
    // on the second. The last retry adds none.
    EXPECT_EQ(gate.written().size(), 4u) << "nothing is left to retry";

    // The real replace into a folder that is gone fails the same way.
    ThumbnailWriter real;
    // This writer uses its default write function, and the parent folder does not exist. The
    // writer does not create it, so the error is ENOENT.
    real.write(data.root() / "gone" / "map_1.png", solid(1), 6, 4);
    EXPECT_FALSE(real.waitUntilWritten());
    EXPECT_EQ(real.takeFailures().size(), 1u);
    ASSERT_TRUE(real.problem());
    EXPECT_EQ(real.problem()->error, ENOENT);
}

TEST_F(ThumbnailWriterTest, PicturesStillWaitingAreWrittenBeforeTheWriterGoes) {
    GatedWrites gate;
    {
        ThumbnailWriter writer(gate.function());
        writer.write(fileOf("map_1"), solid(1), 6, 4);
        gate.waitForWriteStarted(1);
        writer.write(fileOf("map_2"), solid(2), 6, 4);
        writer.write(fileOf("map_3"), solid(3), 6, 4);
        // Has to come before the end of the block: the destructor waits for the remaining writes
        // and would hang on a closed gate. Only the first write has started here, so map_2 and
        // map_3 depend on the destructor to reach the disk.
        gate.releaseAll();
    }
    EXPECT_EQ(redIn(fileOf("map_1")), 1);
    EXPECT_EQ(redIn(fileOf("map_2")), 2);
    EXPECT_EQ(redIn(fileOf("map_3")), 3);
}

}  // namespace
}  // namespace town
