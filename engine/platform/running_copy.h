#pragma once
// A second launch on a data folder that a copy of the game already runs on
// brings that copy's window to the front instead of starting (one copy per
// data folder, engine/platform/data_folder_lock.h): a child who taps the icon
// again wants the game, not a message.
//
// The running copy, when it has a window and holds the folder's lock,
// listens on a local socket named after the folder (an abstract unix
// socket: no file in the folder, nothing for a crash to leave behind). The
// second launch connects, writes "raise\n" and waits briefly for "raised\n",
// which the first copy writes when it has been asked; then the second one
// ends. Connections from another user's processes are closed unanswered.
// Where nobody answers (a headless copy, an older build, a copy that hangs)
// the second launch refuses with its message, as before.

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"

namespace engine {

class RaiseListener {
  public:
    // Listening for `folder`; null, with a warning, when the socket cannot
    // be had (then a second launch only refuses).
    static std::unique_ptr<RaiseListener> listen(const std::filesystem::path& folder, Log& log);
    ~RaiseListener();
    RaiseListener(const RaiseListener&) = delete;
    RaiseListener& operator=(const RaiseListener&) = delete;

    // Accepts and answers the waiting requests without blocking; true when
    // one asked for the window since the last call.
    bool takeRaiseRequest();

  private:
    struct Caller {
        int fd;
        std::chrono::steady_clock::time_point giveUp;
        std::string received;
    };
    explicit RaiseListener(int fd) : fd_(fd) {}
    void acceptCallers();

    int fd_;
    std::vector<Caller> callers_;
};

// The abstract socket's name for `folder` (without the leading NUL); empty
// when the folder cannot be found.
std::string raiseSocketName(const std::filesystem::path& folder);

// In the context of a launch that did not start because the running copy
// brought its window to the front.
struct RunningCopyRaised {};

// Asks the copy running on `folder` to bring its window to the front; true
// when it answered within `timeout`.
bool askRunningCopyToRaise(const std::filesystem::path& folder, std::chrono::milliseconds timeout);

}  // namespace engine
