#include "engine/prefs/preference_writer.h"

#include <pthread.h>
#include <sched.h>

#include <utility>

namespace engine {

PreferenceWriter::PreferenceWriter(WriteEntries write) : write_(std::move(write)) {}

PreferenceWriter::~PreferenceWriter() {
    if (!thread_.joinable()) return;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void PreferenceWriter::request(PreferenceEntries changes) {
    {
        std::lock_guard lock(mutex_);
        if (pending_.empty()) {
            pending_.swap(changes);
        } else {
            for (auto& [key, value] : changes) pending_.insert_or_assign(key, std::move(value));
        }
        ++requested_;
    }
    if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
    wake_.notify_one();
}

bool PreferenceWriter::waitUntilIdle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return attempted_ == requested_; });
    return !lastFailed_;
}

bool PreferenceWriter::lastWriteFailed() const {
    std::lock_guard lock(mutex_);
    return lastFailed_;
}

std::optional<safe_files::Problem> PreferenceWriter::lastFailure() const {
    std::lock_guard lock(mutex_);
    return lastFailure_;
}

std::vector<safe_files::Problem> PreferenceWriter::takeFailures() {
    std::lock_guard lock(mutex_);
    return std::exchange(failures_, {});
}

void PreferenceWriter::reset(PreferenceEntries entries) {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return attempted_ == requested_; });
    entries_ = std::move(entries);
    lastFailed_ = false;
    lastFailure_.reset();
}

// The lock is held except around applying the changes and the write, so the
// owner can queue the next request meanwhile. As a batch thread the writer
// does not take the core from the thread that woke it: a flush() would
// otherwise now and then cost the main thread the writer's whole time slice.
// Where the policy is refused the writer simply runs as a normal thread.
void PreferenceWriter::run() {
    sched_param unused{};
    pthread_setschedparam(pthread_self(), SCHED_BATCH, &unused);
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] { return stopping_ || attempted_ != requested_; });
        if (attempted_ == requested_) return;
        const std::uint64_t taken = requested_;
        PreferenceEntries changes = std::exchange(pending_, {});
        lock.unlock();

        for (auto& [key, value] : changes) entries_.insert_or_assign(key, std::move(value));
        std::optional<safe_files::Problem> problem = write_(entries_);

        lock.lock();
        attempted_ = taken;
        lastFailed_ = problem.has_value();
        lastFailure_ = problem;
        if (problem) failures_.push_back(std::move(*problem));
        idle_.notify_all();
    }
}

}  // namespace engine
