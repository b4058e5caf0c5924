#pragma once
// SIGTERM and SIGINT as a request to end the frame loop cleanly (with the
// flush of the quit path) instead of killing the process. The signals are
// blocked and read from a signalfd, so no handler and no process-wide flag
// is involved. Construct it before any thread starts: threads inherit the
// blocked mask, and a thread without it would take the default action.

#include <signal.h>

namespace engine {

class QuitSignals {
  public:
    QuitSignals();
    ~QuitSignals();
    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;

    // True once SIGTERM or SIGINT has arrived (stays true).
    bool requested();
    // The signal number that asked, or 0.
    int signal() const { return signal_; }

  private:
    int fd_ = -1;
    int signal_ = 0;
    bool restoreMask_ = false;
    sigset_t previousMask_{};
};

}  // namespace engine
