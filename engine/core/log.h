#pragma once
// Levelled log of the whole process. Lines go to every attached sink (stderr by
// default, a file in the data folder once the platform layer adds one) and are
// kept in a buffer that the automation dump drains ("every line logged since
// the previous dump").

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

const char* logLevelName(LogLevel level);

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
  public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    Log();

    void info(std::string_view text) { write(LogLevel::Info, text); }
    void warning(std::string_view text) { write(LogLevel::Warning, text); }
    void error(std::string_view text) { write(LogLevel::Error, text); }
    void write(LogLevel level, std::string_view text);

    // Sinks receive every line; the stderr sink can be silenced for tests.
    void addSink(Sink sink);
    void setEchoToStderr(bool echo) { echoToStderr_ = echo; }

    // Lines since the last drain, oldest first.
    std::vector<LogLine> drain();
    const std::vector<LogLine>& recent() const { return recent_; }
    // True when a line of this level with exactly this text was logged since the last drain.
    bool contains(LogLevel level, std::string_view text) const;

  private:
    std::vector<Sink> sinks_;
    std::vector<LogLine> recent_;
    bool echoToStderr_ = true;
};

}  // namespace engine
