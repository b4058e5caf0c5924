/*
 * Cuts the bytes of a descriptor into lines. next() first serves what buffer_ already holds and
 * only waits and reads when no complete line is there; bytes behind a newline stay for later
 * calls.
 */
#include "app/line_reader.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace app {

LineReader::Status LineReader::next(std::string& line, const std::function<bool()>& stop,
                                    int wakeMs) {
    for (;;) {
        if (const auto end = buffer_.find('\n'); end != std::string::npos) {
            line = buffer_.substr(0, end);
            buffer_.erase(0, end + 1);
            return Status::Line;
        }
        if (buffer_.size() > kLongestLine) return Status::TooLong;
        // ended_ stays set, so after an unfinished last line the next call finds the buffer empty
        // and returns End.
        if (ended_) {
            if (buffer_.empty()) return Status::End;
            line = std::move(buffer_);
            buffer_.clear();
            return Status::Line;
        }
        pollfd ready{fd_, POLLIN, 0};
        const int polled = ::poll(&ready, 1, wakeMs);
        if (polled < 0 && errno != EINTR) return Status::Failed;
        if (polled == 0 && stop && stop()) return Status::Stopped;
        // Covers a timeout without a stop and a wait broken by a signal.
        if (polled <= 0) continue;
        char chunk[4096];
        const ssize_t got = ::read(fd_, chunk, sizeof chunk);
        if (got < 0) {
            if (errno == EINTR || errno == EAGAIN) continue;
            return Status::Failed;
        }
        if (got == 0) ended_ = true;
        else buffer_.append(chunk, static_cast<std::size_t>(got));
    }
}

}  // namespace app
