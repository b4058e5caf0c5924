#pragma once
// Lines from a file descriptor (a pipe, a terminal) as they arrive, for a
// script that is written while it runs. A wait for the next line wakes now
// and then to ask whether to give up, so a run told to quit while nothing is
// written still ends: `stop` is asked each time a wait of `wakeMs` passes
// with nothing to read.

#include <functional>
#include <string>

namespace app {

class LineReader {
  public:
    // A longer line is refused rather than held: the writer has gone wrong.
    static constexpr std::size_t kLongestLine = 1 << 20;

    enum class Status {
        Line,     // `line` holds the next line, without its newline
        End,      // the end of the input (a last line without a newline came first)
        Stopped,  // `stop` said so while waiting
        TooLong,  // a line longer than kLongestLine
        Failed    // the descriptor cannot be read
    };

    explicit LineReader(int fd) : fd_(fd) {}

    Status next(std::string& line, const std::function<bool()>& stop, int wakeMs = 200);

  private:
    int fd_;
    std::string buffer_;
    bool ended_ = false;
};

}  // namespace app
