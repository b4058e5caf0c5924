#include "engine/platform/log_file.h"

namespace engine {

LogFile::~LogFile() {
    if (file_) std::fclose(file_);
}

bool LogFile::open(const std::filesystem::path& folder) {
    if (file_) std::fclose(file_);
    path_ = folder / kFileName;
    std::error_code ignored;
    if (std::filesystem::exists(path_, ignored))
        std::filesystem::rename(path_, folder / kPreviousFileName, ignored);
    file_ = std::fopen(path_.c_str(), "w");
    return file_ != nullptr;
}

void LogFile::write(LogLevel level, std::string_view text) {
    if (!file_) return;
    std::fprintf(file_, "[%s] %.*s\n", logLevelName(level), static_cast<int>(text.size()),
                 text.data());
    std::fflush(file_);
}

}  // namespace engine
