#pragma once
// A full disk for one test: while it lives, this process cannot make any file
// bigger than `bytes` (RLIMIT_FSIZE). A write past the limit fails with EFBIG
// after writing what fits, as a write to a full disk fails with ENOSPC; the
// SIGXFSZ that would end the process is ignored meanwhile.

#include <sys/resource.h>

#include <csignal>

namespace engine::testing {

class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = saved_;
        limited.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  private:
    rlimit saved_{};
    void (*previousHandler_)(int) = SIG_DFL;
};

}  // namespace engine::testing
