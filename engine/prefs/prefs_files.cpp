#include "engine/prefs/prefs_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "engine/core/safe_files.h"

namespace engine::prefs_files {
namespace {

// Far beyond any real store (six full maps are about 100 KB); a bigger file is
// treated as damaged rather than read into memory.
constexpr std::size_t kMaxFileBytes = 64 * 1024 * 1024;

safe_files::Problem failed(const std::string& what) {
    const int error = errno;
    return safe_files::Problem{what + ": " + std::strerror(error), error};
}

std::filesystem::path withSuffix(const std::filesystem::path& file, const char* suffix) {
    std::filesystem::path path = file;
    path += suffix;
    return path;
}

Snapshot damaged(std::string problem) {
    return Snapshot{Snapshot::State::Damaged, {}, std::move(problem)};
}

// The temporary is created fresh: a left-over one (or a link planted under
// its name) is removed, never written through.
std::optional<safe_files::Problem> writeSynced(const std::filesystem::path& path,
                                               std::string_view bytes) {
    if (auto problem = safe_files::removeLeftover(path)) return problem;
    return safe_files::writeNew(path, bytes, safe_files::Durability::Synced);
}

std::optional<safe_files::Problem> syncFolder(const std::filesystem::path& file) {
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return failed("opening folder " + folder.string());
    std::optional<safe_files::Problem> problem;
    if (::fsync(fd) != 0) problem = failed("syncing folder " + folder.string());
    ::close(fd);
    return problem;
}

// The good main file becomes the backup, then the synced temporary becomes the
// main file. Between the two renames only the backup exists, and it holds the
// last completed replace; a failed second rename puts the main file back.
std::optional<safe_files::Problem> rotateAndRename(const std::filesystem::path& file,
                                           const std::filesystem::path& temporary,
                                           bool mainIsGood) {
    const std::filesystem::path backup = withSuffix(file, ".bak");
    bool rotated = false;
    if (mainIsGood) {
        if (::rename(file.c_str(), backup.c_str()) == 0) {
            rotated = true;
        } else if (errno != ENOENT) {
            return failed("moving " + file.string() + " to " + backup.string());
        }
    }
    if (::rename(temporary.c_str(), file.c_str()) != 0) {
        safe_files::Problem problem = failed("renaming " + temporary.string());
        if (rotated) ::rename(backup.c_str(), file.c_str());
        return problem;
    }
    return std::nullopt;
}

}  // namespace

Snapshot read(const std::filesystem::path& path) {
    // Only a regular file under the name itself: a link, a pipe or a device
    // there is damage, set aside like any other.
    safe_files::ReadResult file = safe_files::readRegular(path, kMaxFileBytes);
    if (file.state == safe_files::ReadResult::State::Missing) return Snapshot{};
    if (file.state == safe_files::ReadResult::State::Refused) return damaged(std::move(file.problem));
    const std::string& bytes = file.bytes;

    prefs_file_format::Decoded decoded = prefs_file_format::decode(bytes);
    if (!decoded.ok) return damaged(std::move(decoded.problem));
    return Snapshot{Snapshot::State::Good, std::move(decoded.entries), {}};
}

std::string keepDamagedCopy(const std::filesystem::path& path) {
    const std::filesystem::path aside = withSuffix(path, ".damaged");
    if (::rename(path.c_str(), aside.c_str()) != 0) return "";
    return "; the damaged file is kept as " + aside.string();
}

std::optional<safe_files::Problem> replace(const std::filesystem::path& file,
                                           std::string_view bytes, bool& mainIsGood) {
    const std::filesystem::path temporary = withSuffix(file, ".tmp");
    if (auto problem = writeSynced(temporary, bytes)) {
        ::unlink(temporary.c_str());
        return problem;
    }
    if (auto problem = rotateAndRename(file, temporary, mainIsGood)) {
        ::unlink(temporary.c_str());
        return problem;
    }
    mainIsGood = true;
    return syncFolder(file);
}

}  // namespace engine::prefs_files
