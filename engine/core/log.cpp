/*
 * Buffers each line until it is drained, then echoes it to stderr if enabled and passes it to the
 * sinks in the order they were added.
 */
#include "engine/core/log.h"

#include <cstdio>

namespace engine {

const char* logLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "info";
}

Log::Log() = default;

void Log::write(LogLevel level, std::string_view text) {
    recent_.push_back({level, std::string(text)});
    if (echoToStderr_) {
        // The length is passed explicitly because a string_view need not end in a null character.
        std::fprintf(stderr, "[%s] %.*s\n", logLevelName(level), static_cast<int>(text.size()),
                     text.data());
    }
    // The view refers to the caller's text, so a sink that keeps the line must copy it.
    for (const auto& sink : sinks_) sink(level, text);
}

void Log::addSink(Sink sink) { sinks_.push_back(std::move(sink)); }

std::vector<LogLine> Log::drain() {
    std::vector<LogLine> lines;
    lines.swap(recent_);
    return lines;
}

bool Log::contains(LogLevel level, std::string_view text) const {
    for (const auto& line : recent_) {
        if (line.level == level && line.text == text) return true;
    }
    return false;
}

}  // namespace engine
