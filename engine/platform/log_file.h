#pragma once
// The log file of a run in the data folder. The previous run's file is kept
// beside it as log-prev.txt. Every line is flushed as it is written, so the
// file is complete up to the moment of a crash.

#include <cstdio>
#include <filesystem>
#include <string_view>

#include "engine/core/log.h"

namespace engine {

class LogFile {
  public:
    static constexpr const char* kFileName = "log.txt";
    static constexpr const char* kPreviousFileName = "log-prev.txt";

    LogFile() = default;
    ~LogFile();
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    // Starts a fresh file in `folder`; false when it cannot be created.
    bool open(const std::filesystem::path& folder);
    bool isOpen() const { return file_ != nullptr; }
    const std::filesystem::path& path() const { return path_; }
    void write(LogLevel level, std::string_view text);

  private:
    std::FILE* file_ = nullptr;
    std::filesystem::path path_;
};

}  // namespace engine
