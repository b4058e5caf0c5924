/*
 * Posting threads put timed entries into a priority queue under one mutex, and the worker loop
 * takes the earliest due entry and runs it. wake_ signals the worker that the queue or stopping_
 * has changed, while idle_ releases waitIdle(). Once stopping_ is set it stays set, and later
 * posts are dropped.
 */
#include "engine/bridge/task_thread.h"

#include <exception>

namespace engine {

// thread_ is declared last, so the mutex, queue and flags exist before run() can touch them.
TaskThread::TaskThread(std::string name, ErrorHandler onError)
    : name_(std::move(name)), onError_(std::move(onError)), thread_([this] { run(); }) {}

TaskThread::~TaskThread() { stop(); }

void TaskThread::postAfter(double seconds, Task task) {
    const auto delay = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(seconds < 0 ? 0 : seconds));
    {
        std::lock_guard lock(mutex_);
        if (stopping_) return;
        queue_.push(Entry{Clock::now() + delay, nextOrder_++, std::move(task)});
    }
    wake_.notify_one();
}

void TaskThread::stop() {
    {
        std::lock_guard lock(mutex_);
        if (stopping_ && !thread_.joinable()) return;
        stopping_ = true;
        queue_ = {};
    }
    wake_.notify_all();
    idle_.notify_all();
    if (thread_.joinable() && !isCurrent()) thread_.join();
}

void TaskThread::waitIdle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return stopping_ || (queue_.empty() && !running_); });
}

void TaskThread::run() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        if (queue_.empty()) {
            idle_.notify_all();
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            continue;
        }
        if (queue_.top().due > Clock::now()) {
            // Copied, because the wait releases the mutex and a post may then reorder or
            // reallocate the queue.
            const auto due = queue_.top().due;
            wake_.wait_until(lock, due);
            continue;
        }
        // Moving the task out leaves due and order intact, and pop() compares only those.
        Task task = std::move(const_cast<Entry&>(queue_.top()).task);
        queue_.pop();
        running_ = true;
        // Unlocked so that the task itself can post; running_ keeps waitIdle() blocked meanwhile.
        lock.unlock();
        try {
            task();
        } catch (const std::exception& error) {
            if (onError_) onError_(name_ + ": " + error.what());
        }
        lock.lock();
        running_ = false;
    }
    idle_.notify_all();
}

}  // namespace engine
