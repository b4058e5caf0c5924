#pragma once
// A thread of the host's (or of a platform service's) own that runs posted
// tasks in order, each at or after its due time (real time, not game time).
// Tasks due at the same moment run in the order they were posted.
//
// stop() (and the destructor) drops the tasks not yet started and waits for
// the running one, so a task never outlives its thread's owner. A task that
// throws is caught; the error handler hears its message on this thread.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <queue>
#include <string>
#include <thread>
#include <vector>

namespace engine {

class TaskThread {
  public:
    using Task = std::function<void()>;
    using ErrorHandler = std::function<void(const std::string& message)>;

    explicit TaskThread(std::string name, ErrorHandler onError = {});
    ~TaskThread();
    TaskThread(const TaskThread&) = delete;
    TaskThread& operator=(const TaskThread&) = delete;

    const std::string& name() const { return name_; }
    void post(Task task) { postAfter(0, std::move(task)); }
    void postAfter(double seconds, Task task);
    void stop();

    bool isCurrent() const { return std::this_thread::get_id() == thread_.get_id(); }
    std::thread::id id() const { return thread_.get_id(); }
    // Blocks until every task posted so far (delayed ones included) has run.
    void waitIdle();

  private:
    using Clock = std::chrono::steady_clock;
    struct Entry {
        Clock::time_point due;
        std::uint64_t order;
        Task task;
    };
    struct Later {
        bool operator()(const Entry& a, const Entry& b) const {
            return a.due != b.due ? a.due > b.due : a.order > b.order;
        }
    };

    void run();

    std::string name_;
    ErrorHandler onError_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::priority_queue<Entry, std::vector<Entry>, Later> queue_;
    std::uint64_t nextOrder_ = 0;
    bool running_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace engine
