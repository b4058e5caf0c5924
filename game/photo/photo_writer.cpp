/*
 * Passes photos from the caller to one worker thread and their outcomes back, with one mutex
 * guarding the queue, the outcomes and both flags. write() queues a job and wakes run(), which
 * saves it with the mutex released and then records the outcome.
 */
#include "game/photo/photo_writer.h"

#include <fstream>
#include <utility>
#include <system_error>

#include "engine/render/image_codec.h"

namespace town {

// thread_ is the last member declared, so the mutex, conditions and queue exist before run() can
// touch them.
PhotoWriter::PhotoWriter() : thread_([this] { run(); }) {}

PhotoWriter::~PhotoWriter() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void PhotoWriter::write(std::filesystem::path file, std::shared_ptr<const engine::Bitmap> pixels) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back({std::move(file), std::move(pixels)});
    }
    wake_.notify_all();
}

std::vector<PhotoWriter::Outcome> PhotoWriter::takeOutcomes() {
    std::lock_guard lock(mutex_);
    return std::exchange(outcomes_, {});
}

void PhotoWriter::waitUntilIdle() {
    std::unique_lock lock(mutex_);
    // An empty queue is not enough: the last job has left it while still being saved, and busy_
    // covers that time.
    idle_.wait(lock, [this] { return jobs_.empty() && !busy_; });
}

void PhotoWriter::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        // Stopping alone does not end the loop; queued jobs are still taken first.
        if (jobs_.empty()) return;  // stopping, and every photo handed over is written
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        busy_ = true;
        // Released while encoding and writing, so write() and takeOutcomes() do not wait for the
        // disk.
        lock.unlock();
        Outcome outcome = save(job);
        lock.lock();
        busy_ = false;
        // Stored before idle_ is signalled, so a caller returning from waitUntilIdle() finds this
        // outcome.
        outcomes_.push_back(std::move(outcome));
        if (jobs_.empty()) idle_.notify_all();
    }
}

PhotoWriter::Outcome PhotoWriter::save(const Job& job) {
    Outcome outcome{job.file, false, {}};
    if (!job.pixels || job.pixels->empty()) {
        outcome.problem = "nothing was drawn";
        return outcome;
    }
    const std::vector<std::uint8_t> png = engine::encodePng(*job.pixels);
    if (png.empty()) {
        outcome.problem = "the picture could not be encoded";
        return outcome;
    }
    std::error_code error;
    std::filesystem::create_directories(job.file.parent_path(), error);
    if (error) {
        outcome.problem = "the folder " + job.file.parent_path().string() +
                          " could not be made (" + error.message() + ")";
        return outcome;
    }
    const auto temporary = std::filesystem::path(job.file.string() + ".part");
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        // Closed before the check because buffered bytes may fail only when they are flushed.
        out.close();
        if (!out) {
            std::filesystem::remove(temporary, error);
            outcome.problem = "the file could not be written";
            return outcome;
        }
    }
    std::filesystem::rename(temporary, job.file, error);
    if (error) {
        std::filesystem::remove(temporary, error);
        outcome.problem = "the file could not be put in place";
        return outcome;
    }
    outcome.saved = true;
    return outcome;
}

}  // namespace town
