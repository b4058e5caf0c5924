/*
 * Blocks the two signals in the constructing thread and queues them on a descriptor that
 * requested() reads without waiting; the destructor puts the old mask back.
 */
#include "engine/platform/quit_signals.h"

#include <pthread.h>
#include <sys/signalfd.h>
#include <unistd.h>

namespace engine {

QuitSignals::QuitSignals() {
    sigset_t mask;
    sigemptyset(&mask);
    sigaddset(&mask, SIGTERM);
    sigaddset(&mask, SIGINT);
    restoreMask_ = pthread_sigmask(SIG_BLOCK, &mask, &previousMask_) == 0;
    fd_ = signalfd(-1, &mask, SFD_NONBLOCK | SFD_CLOEXEC);
}

QuitSignals::~QuitSignals() {
    if (fd_ >= 0) close(fd_);
    if (restoreMask_) pthread_sigmask(SIG_SETMASK, &previousMask_, nullptr);
}

bool QuitSignals::requested() {
    if (signal_ != 0 || fd_ < 0) return signal_ != 0;
    signalfd_siginfo info{};
    // Drains what is queued; if both signals are waiting, the last one read is reported.
    while (read(fd_, &info, sizeof info) == static_cast<ssize_t>(sizeof info)) {
        signal_ = static_cast<int>(info.ssi_signo);
    }
    return signal_ != 0;
}

}  // namespace engine
