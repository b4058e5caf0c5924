/*
 * Feeds one background thread that resamples, encodes and writes pictures, with one mutex round
 * the state both threads use. A picture starts in waiting_, is held in writingPicture_ while the
 * thread works on it, and is then let go or kept in failed_, from where retryFailed() copies it
 * back. pending() looks through these three places from newest to oldest. wake_ tells the thread
 * of work, idle_ tells waitUntilWritten() that a write has ended.
 */
#include "game/core/thumbnail_writer.h"

#include <fcntl.h>
#include <pthread.h>
#include <sched.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/core/safe_files.h"
#include "engine/render/image_codec.h"
#include "engine/render/image_scaler.h"

namespace town {

namespace {

ThumbnailWriter::Problem failed(const std::string& what) {
    const int error = errno;
    return ThumbnailWriter::Problem{what + ": " + std::strerror(error), error};
}

}  // namespace

std::optional<ThumbnailWriter::Problem> ThumbnailWriter::replaceFile(
    const std::filesystem::path& file, std::string_view bytes) {
    using engine::safe_files::Durability;
    if (auto problem = engine::safe_files::replace(file, bytes, Durability::Synced))
        return problem;
    // The rename is on disk only once the folder is.
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return failed("opening folder " + folder.string());
    std::optional<Problem> problem;
    // A failed folder sync counts as a failed write although the new content is in place, so the
    // thread treats the picture as unwritten.
    if (::fsync(fd) != 0) problem = failed("syncing folder " + folder.string());
    ::close(fd);
    return problem;
}

ThumbnailWriter::ThumbnailWriter(WriteFile write) : write_(std::move(write)) {}

ThumbnailWriter::~ThumbnailWriter() {
    if (!thread_.joinable()) return;
    {
        // Set under the lock, or the thread could check its condition, miss the change and sleep
        // on. The lock is released before join(), as run() needs it to finish.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void ThumbnailWriter::write(const std::filesystem::path& file, Picture picture, int width,
                            int height) {
    if (!picture || picture->empty() || width <= 0 || height <= 0) return;
    {
        std::lock_guard lock(mutex_);
        waiting_[file] = Job{std::move(picture), width, height};
    }
    if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
    wake_.notify_one();
}

ThumbnailWriter::Picture ThumbnailWriter::pending(const std::filesystem::path& file) const {
    std::lock_guard lock(mutex_);
    if (auto it = waiting_.find(file); it != waiting_.end()) return it->second.picture;
    if (file == writingFile_) return writingPicture_;
    if (auto it = failed_.find(file); it != failed_.end()) return it->second.picture;
    return nullptr;
}

std::optional<ThumbnailWriter::Problem> ThumbnailWriter::problem() const {
    std::lock_guard lock(mutex_);
    // Success does not reset lastProblem_; whether failed_ is empty decides if it still counts.
    if (failed_.empty()) return std::nullopt;
    return lastProblem_;
}

void ThumbnailWriter::retryFailed() {
    {
        std::lock_guard lock(mutex_);
        if (failed_.empty()) return;
        // A kept picture stays kept until its write goes through, so the
        // problem stands while the retry runs; a newer picture that waits
        // already takes its place.
        for (const auto& [file, job] : failed_) waiting_.try_emplace(file, job);
    }
    if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
    wake_.notify_one();
}

bool ThumbnailWriter::waitUntilWritten() {
    std::unique_lock lock(mutex_);
    // A job leaves waiting_ before it is written, so both conditions are needed. Failed pictures
    // do not hold up the wait.
    idle_.wait(lock, [this] { return waiting_.empty() && writingFile_.empty(); });
    return !std::exchange(failedSinceWait_, false);
}

std::vector<ThumbnailWriter::Failure> ThumbnailWriter::takeFailures() {
    std::lock_guard lock(mutex_);
    return std::exchange(failures_, {});
}

void ThumbnailWriter::run() {
    // A batch thread: waking it never takes the core from the frame loop.
    sched_param none{};
    // SCHED_BATCH requires priority 0, which the zeroed parameter gives. The result is ignored: if
    // refused, the thread keeps the policy it had.
    pthread_setschedparam(pthread_self(), SCHED_BATCH, &none);
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
        if (waiting_.empty()) return;  // stopping, nothing left
        auto next = waiting_.begin();
        // Set in the same locked stretch that takes the job out of waiting_, so pending() and
        // waitUntilWritten() never find it in neither place.
        writingFile_ = next->first;
        Job job = std::move(next->second);
        writingPicture_ = job.picture;
        waiting_.erase(next);
        lock.unlock();

        Picture picture = std::move(job.picture);
        if (picture->width != job.width || picture->height != job.height) {
            auto resized = std::make_shared<engine::Bitmap>();
            resized->width = job.width;
            resized->height = job.height;
            resized->pixels = engine::resampleRegion(
                *picture, {0, 0, picture->width, picture->height}, job.width, job.height);
            picture = std::move(resized);
            lock.lock();
            // Swapped in under a short lock. If the write fails, this resized picture is the one
            // kept, and its retry skips the resampling since the sizes match.
            writingPicture_ = picture;
            lock.unlock();
        }
        const std::vector<std::uint8_t> png = engine::encodePng(*picture);
        std::optional<Problem> problem;
        if (png.empty()) {
            problem = Problem{"the picture could not be encoded", 0};
        } else {
            // Runs without the lock, so the owner can hand over more meanwhile. writingFile_ can
            // be read here because only this thread changes it.
            problem = write_(writingFile_,
                             std::string_view(reinterpret_cast<const char*>(png.data()), png.size()));
        }

        lock.lock();
        if (problem) {
            failures_.push_back({writingFile_, *problem});
            lastProblem_ = std::move(problem);
            failedSinceWait_ = true;
            // Kept for a retry, unless a newer picture already waits.
            if (!waiting_.contains(writingFile_))
                failed_[writingFile_] = Job{std::move(picture), job.width, job.height};
        } else {
            // Also drops an older kept picture of this file, which the written one has replaced.
            failed_.erase(writingFile_);
        }
        writingFile_.clear();
        writingPicture_.reset();
        idle_.notify_all();
    }
}

}  // namespace town
