#include "engine/platform/log_file.h"

#include <unistd.h>

#include <cstdio>

#include "engine/core/safe_files.h"

namespace engine {

LogFile::~LogFile() {
    if (file_) std::fclose(file_);
}

bool LogFile::open(const std::filesystem::path& folder) {
    if (file_) std::fclose(file_);
    path_ = folder / kFileName;
    // The previous run's log moves aside (a link is moved as a link, never
    // followed); whatever is still under the name goes, and the new log is
    // created fresh, so a planted link can never point the log elsewhere.
    const std::filesystem::path previous = folder / kPreviousFileName;
    std::rename(path_.c_str(), previous.c_str());
    ::unlink(path_.c_str());
    const int fd = safe_files::createExclusive(path_);
    if (fd < 0) return false;
    file_ = ::fdopen(fd, "w");
    if (!file_) ::close(fd);
    return file_ != nullptr;
}

void LogFile::write(LogLevel level, std::string_view text) {
    if (!file_) return;
    std::fprintf(file_, "[%s] %.*s\n", logLevelName(level), static_cast<int>(text.size()),
                 text.data());
    std::fflush(file_);
}

}  // namespace engine
