#pragma once
// The one background thread that puts the preference store on disk, so that
// the thread that owns the store never waits for an encode, a write or an
// fsync.
//
// The writer keeps its own copy of every entry. A request hands it the
// entries changed since the request before, and the thread applies them to
// its copy and writes the whole copy through the write function. Requests
// that arrive while a write runs are merged, and the next write takes them
// all at once: a burst of requests costs one write of the newest state.
//
// A request is completed once a write that took it (that write or a later
// one) has succeeded; completing a request completes every earlier one. A
// failed write keeps the changes in the copy, is recorded for the owner to
// report, and is written again at the next request, which may be empty.
//
// The thread starts with the first request and runs as a batch thread, so
// that waking it never preempts its owner. The destructor lets it finish
// every pending request, then joins it. Every member function is for the
// owning thread; only the write function runs on the writer thread.

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/safe_files.h"
#include "engine/prefs/prefs_file_format.h"

namespace engine {

class PreferenceWriter {
  public:
    // Writes the whole set of entries; returns what failed, or nothing.
    using WriteEntries =
        std::function<std::optional<safe_files::Problem>(const PreferenceEntries&)>;

    explicit PreferenceWriter(WriteEntries write);
    ~PreferenceWriter();
    PreferenceWriter(const PreferenceWriter&) = delete;
    PreferenceWriter& operator=(const PreferenceWriter&) = delete;

    // Hands over the changes since the last request and returns at once.
    void request(PreferenceEntries changes);
    // Blocks until every request so far has been written or has failed. True
    // unless the last write failed.
    bool waitUntilIdle();
    bool lastWriteFailed() const;
    // What the last write failed on, while it is the last; nothing once a
    // write has gone through.
    std::optional<safe_files::Problem> lastFailure() const;
    // The failures recorded since the last call, oldest first.
    std::vector<safe_files::Problem> takeFailures();

    // Makes `entries` the writer's copy, as after a load; waits for pending
    // writes first and forgets a failed one (the caller decides what to write next).
    void reset(PreferenceEntries entries);

  private:
    void run();

    const WriteEntries write_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;  // a request, or the destructor, for the thread
    std::condition_variable idle_;  // a write finished
    PreferenceEntries pending_;     // the merged changes of the requests not yet taken
    std::uint64_t requested_ = 0;
    std::uint64_t attempted_ = 0;  // the newest request a finished write took
    bool lastFailed_ = false;
    std::optional<safe_files::Problem> lastFailure_;
    bool stopping_ = false;
    std::vector<safe_files::Problem> failures_;
    // The writer thread's copy of every entry; reset() touches it only while
    // no request is pending, so the thread is waiting.
    PreferenceEntries entries_;
    std::thread thread_;
};

}  // namespace engine
