#pragma once
// The thread that puts map thumbnails on disk, so that the frame taking a
// thumbnail never waits for its PNG encode, its write or its fsync.
//
// write() hands over a picture for a file, with the size the file is to
// hold it at, and returns at once. The thread resamples it to that size,
// encodes it as PNG and makes it the file's content durably (a fresh
// temporary file next to it, synced, renamed over it, the folder synced),
// so the file always holds a whole picture, the old one or the new one. A picture
// handed over while another for the same file still waits replaces that
// one (only the newest is worth writing); one handed over while its file is
// being written waits and is written next. So the newest picture of every
// file reaches the disk, however the hand-overs fall.
//
// Until it has, pending(file) gives that newest picture (at the file's size
// once the thread has resampled it), so whoever shows the thumbnail shows
// what was captured last, not the file's older picture.
// waitUntilWritten() blocks until everything handed over so far is on disk
// or has failed. Failures are kept for the owner to report (the log belongs
// to the owner's thread).
//
// A picture whose write failed (a full disk, a read-only folder) is kept:
// pending() still gives it, problem() says what failed while any is kept,
// and retryFailed() hands the kept ones over again, so they reach the disk
// once it takes them. A newer picture for the same file replaces it.
//
// The thread starts with the first hand-over and runs as a batch thread, so
// that waking it never takes the core from the frame loop. Every member
// function is for the owning thread; only the write function runs on the
// writer's. The destructor writes what still waits, then joins.

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/safe_files.h"

namespace town {

class ThumbnailWriter {
  public:
    // Makes `bytes` the content of `file`; returns what failed, or nothing.
    using Problem = engine::safe_files::Problem;
    using WriteFile = std::function<std::optional<Problem>(const std::filesystem::path& file,
                                                           std::string_view bytes)>;
    // The durable replace described above.
    static std::optional<Problem> replaceFile(const std::filesystem::path& file,
                                              std::string_view bytes);

    explicit ThumbnailWriter(WriteFile write = &ThumbnailWriter::replaceFile);
    ~ThumbnailWriter();
    ThumbnailWriter(const ThumbnailWriter&) = delete;
    ThumbnailWriter& operator=(const ThumbnailWriter&) = delete;

    void write(const std::filesystem::path& file, std::shared_ptr<const engine::Bitmap> picture,
               int width, int height);
    // The newest picture handed over for `file` that is not on disk yet.
    std::shared_ptr<const engine::Bitmap> pending(const std::filesystem::path& file) const;
    // True unless a write since the last wait failed.
    bool waitUntilWritten();
    struct Failure {
        std::filesystem::path file;
        Problem problem;
    };
    // The failures since the last call, oldest first.
    std::vector<Failure> takeFailures();
    // What the newest failed write failed on, while some picture is kept
    // unwritten; nothing once every picture handed over is on disk.
    std::optional<Problem> problem() const;
    // Hands every kept unwritten picture over again.
    void retryFailed();

  private:
    using Picture = std::shared_ptr<const engine::Bitmap>;
    struct Job {
        Picture picture;
        int width = 0, height = 0;
    };

    void run();

    const WriteFile write_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;  // a hand-over, or the destructor, for the thread
    std::condition_variable idle_;  // a write finished
    std::map<std::filesystem::path, Job> waiting_;
    std::filesystem::path writingFile_;  // empty while nothing is being written
    Picture writingPicture_;
    std::vector<Failure> failures_;
    // The newest picture of each file whose last write failed.
    std::map<std::filesystem::path, Job> failed_;
    std::optional<Problem> lastProblem_;
    bool failedSinceWait_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace town
