#include "engine/prefs/prefs_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace engine::prefs_files {
namespace {

// Far beyond any real store (six full maps are about 100 KB); a bigger file is
// treated as damaged rather than read into memory.
constexpr off_t kMaxFileBytes = 64 * 1024 * 1024;

std::string systemError(const std::string& what) { return what + ": " + std::strerror(errno); }

std::filesystem::path withSuffix(const std::filesystem::path& file, const char* suffix) {
    std::filesystem::path path = file;
    path += suffix;
    return path;
}

Snapshot damaged(std::string problem) {
    return Snapshot{Snapshot::State::Damaged, {}, std::move(problem)};
}

bool readAll(int fd, std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

std::optional<std::string> writeSynced(const std::filesystem::path& path, std::string_view bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return systemError("creating " + path.string());
    std::optional<std::string> problem;
    if (!writeAll(fd, bytes)) {
        problem = systemError("writing " + path.string());
    } else if (::fsync(fd) != 0) {
        problem = systemError("syncing " + path.string());
    }
    if (::close(fd) != 0 && !problem) problem = systemError("closing " + path.string());
    return problem;
}

std::optional<std::string> syncFolder(const std::filesystem::path& file) {
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return systemError("opening folder " + folder.string());
    std::optional<std::string> problem;
    if (::fsync(fd) != 0) problem = systemError("syncing folder " + folder.string());
    ::close(fd);
    return problem;
}

// The good main file becomes the backup, then the synced temporary becomes the
// main file. Between the two renames only the backup exists, and it holds the
// last completed replace; a failed second rename puts the main file back.
std::optional<std::string> rotateAndRename(const std::filesystem::path& file,
                                           const std::filesystem::path& temporary,
                                           bool mainIsGood) {
    const std::filesystem::path backup = withSuffix(file, ".bak");
    bool rotated = false;
    if (mainIsGood) {
        if (::rename(file.c_str(), backup.c_str()) == 0) {
            rotated = true;
        } else if (errno != ENOENT) {
            return systemError("moving " + file.string() + " to " + backup.string());
        }
    }
    if (::rename(temporary.c_str(), file.c_str()) != 0) {
        std::string problem = systemError("renaming " + temporary.string());
        if (rotated) ::rename(backup.c_str(), file.c_str());
        return problem;
    }
    return std::nullopt;
}

}  // namespace

Snapshot read(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return Snapshot{};
        return damaged(systemError("cannot be opened"));
    }
    struct stat info {};
    std::string bytes;
    std::string problem;
    if (::fstat(fd, &info) != 0) {
        problem = systemError("cannot be read");
    } else if (!S_ISREG(info.st_mode)) {
        problem = "not a regular file";
    } else if (info.st_size > kMaxFileBytes) {
        problem = "too big";
    } else {
        bytes.resize(static_cast<std::size_t>(info.st_size));
        if (!readAll(fd, bytes)) problem = systemError("cannot be read");
    }
    ::close(fd);
    if (!problem.empty()) return damaged(std::move(problem));

    prefs_file_format::Decoded decoded = prefs_file_format::decode(bytes);
    if (!decoded.ok) return damaged(std::move(decoded.problem));
    return Snapshot{Snapshot::State::Good, std::move(decoded.entries), {}};
}

std::string keepDamagedCopy(const std::filesystem::path& path) {
    const std::filesystem::path aside = withSuffix(path, ".damaged");
    if (::rename(path.c_str(), aside.c_str()) != 0) return "";
    return "; the damaged file is kept as " + aside.string();
}

std::optional<std::string> replace(const std::filesystem::path& file, std::string_view bytes,
                                   bool& mainIsGood) {
    const std::filesystem::path temporary = withSuffix(file, ".tmp");
    if (std::optional<std::string> problem = writeSynced(temporary, bytes)) {
        ::unlink(temporary.c_str());
        return problem;
    }
    if (std::optional<std::string> problem = rotateAndRename(file, temporary, mainIsGood)) {
        ::unlink(temporary.c_str());
        return problem;
    }
    mainIsGood = true;
    return syncFolder(file);
}

}  // namespace engine::prefs_files
