#include "engine/core/safe_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ostream>

namespace engine::safe_files {
namespace {

std::string systemError(const std::string& what) { return what + ": " + std::strerror(errno); }

// Taken right after the failed call, before any clean-up can change errno.
Problem failed(const std::string& what) {
    const int error = errno;
    return Problem{what + ": " + std::strerror(error), error};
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
        if (n <= 0) {
            if (n == 0) errno = EIO;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

ReadResult refused(std::string problem) {
    return ReadResult{ReadResult::State::Refused, {}, std::move(problem)};
}

}  // namespace

std::ostream& operator<<(std::ostream& out, const Problem& problem) { return out << problem.text; }

ReadResult readRegular(const std::filesystem::path& file, std::size_t maxBytes) {
    // O_NONBLOCK keeps a named pipe from holding the open until a writer
    // comes; the file type is checked before anything is read.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // ENOTDIR: some folder on the way is a file, so the file is not there either.
        if (errno == ENOENT || errno == ENOTDIR) return ReadResult{};
        if (errno == ELOOP) return refused("a symbolic link, not a regular file");
        return refused(systemError("cannot be opened"));
    }
    struct stat info {};
    ReadResult result{ReadResult::State::Read, {}, {}};
    if (::fstat(fd, &info) != 0) {
        result = refused(systemError("cannot be read"));
    } else if (!S_ISREG(info.st_mode)) {
        result = refused("not a regular file");
    } else if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
        result = refused("too big (" + std::to_string(info.st_size) + " bytes)");
    } else {
        result.bytes.resize(static_cast<std::size_t>(info.st_size));
        if (!readAll(fd, result.bytes)) result = refused(systemError("cannot be read"));
    }
    ::close(fd);
    return result;
}

int createExclusive(const std::filesystem::path& file) {
    return ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
}

std::optional<Problem> writeNew(const std::filesystem::path& file, std::string_view bytes,
                                Durability durability) {
    const int fd = createExclusive(file);
    if (fd < 0) return failed("creating " + file.string());
    std::optional<Problem> problem;
    if (!writeAll(fd, bytes)) {
        problem = failed("writing " + file.string());
    } else if (durability == Durability::Synced && ::fsync(fd) != 0) {
        problem = failed("syncing " + file.string());
    }
    if (::close(fd) != 0 && !problem) problem = failed("closing " + file.string());
    if (problem) ::unlink(file.c_str());
    return problem;
}

std::optional<Problem> replace(const std::filesystem::path& file, std::string_view bytes,
                               Durability durability) {
    const std::filesystem::path temporary = temporaryOf(file);
    // Whatever an earlier crash or someone else left under the temporary's
    // name goes; unlink removes a link itself, never what it points to.
    if (auto problem = removeLeftover(temporary)) return problem;
    if (auto problem = writeNew(temporary, bytes, durability)) return problem;
    if (::rename(temporary.c_str(), file.c_str()) != 0) {
        Problem problem = failed("renaming " + temporary.string());
        ::unlink(temporary.c_str());
        return problem;
    }
    return std::nullopt;
}

std::optional<Problem> removeLeftover(const std::filesystem::path& file) {
    // ENOTDIR: a folder on the way is a file, so nothing is under the name.
    if (::unlink(file.c_str()) == 0 || errno == ENOENT || errno == ENOTDIR) return std::nullopt;
    const Problem problem = failed("removing " + file.string());
    // A read-only folder refuses even to unlink a name that is not there;
    // then nothing is left over, and the create that follows says what fails.
    struct stat info {};
    if (::lstat(file.c_str(), &info) != 0 && errno == ENOENT) return std::nullopt;
    return problem;
}

std::filesystem::path temporaryOf(const std::filesystem::path& file) {
    std::filesystem::path temporary = file;
    temporary += ".tmp";
    return temporary;
}

}  // namespace engine::safe_files
