#include "engine/prefs/preference_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace engine {
namespace {

// Far beyond any real store (six full maps are about 100 KB); a bigger file is
// treated as damaged rather than read into memory.
constexpr off_t kMaxFileBytes = 64 * 1024 * 1024;

std::string systemError(const std::string& what) { return what + ": " + std::strerror(errno); }

// What one file on disk turned out to hold.
struct Snapshot {
    enum class State { Missing, Good, Damaged };
    State state = State::Missing;
    PreferenceEntries entries;
    std::string problem;
};

Snapshot damagedSnapshot(std::string problem) {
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

Snapshot readSnapshot(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return Snapshot{};
        return damagedSnapshot(systemError("cannot be opened"));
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
    if (!problem.empty()) return damagedSnapshot(std::move(problem));

    prefs_file_format::Decoded decoded = prefs_file_format::decode(bytes);
    if (!decoded.ok) return damagedSnapshot(std::move(decoded.problem));
    return Snapshot{Snapshot::State::Good, std::move(decoded.entries), {}};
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

// Moves a damaged main file out of the way so that nothing rotates it into the
// backup and a person can still look at it. Returns the clause for the log line.
std::string keepDamagedCopy(const std::filesystem::path& file) {
    std::filesystem::path aside = file;
    aside += ".damaged";
    if (::rename(file.c_str(), aside.c_str()) != 0) return "";
    return "; the damaged file is kept as " + aside.string();
}

}  // namespace

PreferenceStore::PreferenceStore(std::filesystem::path file, Log& log)
    : file_(std::move(file)), log_(log) {
    temporary_ = file_;
    temporary_ += ".tmp";
    backup_ = file_;
    backup_ += ".bak";
}

PreferenceStore::LoadResult PreferenceStore::load() {
    using State = Snapshot::State;
    Snapshot main = readSnapshot(file_);
    mainIsGood_ = main.state == State::Good;
    if (mainIsGood_) {
        entries_ = std::move(main.entries);
        dirty_ = false;
        return LoadResult::Loaded;
    }

    Snapshot backup = readSnapshot(backup_);
    if (main.state == State::Missing && backup.state == State::Missing) {
        entries_.clear();
        dirty_ = false;
        return LoadResult::Fresh;
    }

    // From here on the next flush writes a good main file even if nothing
    // changes, so the fall-back is reported once, not at every start.
    dirty_ = true;
    const std::string name = "Preferences file " + file_.string();
    const std::string kept = main.state == State::Damaged ? keepDamagedCopy(file_) : "";
    const std::string mainState =
        main.state == State::Missing ? " is missing" : " is damaged (" + main.problem + ")";
    if (backup.state == State::Good) {
        entries_ = std::move(backup.entries);
        const std::string text = name + mainState + "; using its backup " + backup_.string() +
                                 " from the save before" + kept;
        log_.write(main.state == State::Missing ? LogLevel::Warning : LogLevel::Error, text);
        return LoadResult::FromBackup;
    }
    entries_.clear();
    const std::string backupState =
        backup.state == State::Missing ? "missing" : "damaged (" + backup.problem + ")";
    log_.error(name + mainState + " and its backup " + backup_.string() + " is " + backupState +
               "; starting with empty preferences" + kept);
    return LoadResult::DamagedNoCopy;
}

bool PreferenceStore::hasKey(std::string_view key) const { return entries_.contains(key); }

int PreferenceStore::getInt(std::string_view key) const {
    const auto it = entries_.find(key);
    if (it == entries_.end()) return 0;
    const int* value = std::get_if<int>(&it->second);
    return value ? *value : 0;
}

std::string PreferenceStore::getString(std::string_view key) const {
    const auto it = entries_.find(key);
    if (it == entries_.end()) return {};
    const std::string* value = std::get_if<std::string>(&it->second);
    return value ? *value : std::string();
}

void PreferenceStore::setInt(std::string_view key, int value) {
    const auto it = entries_.find(key);
    if (it == entries_.end()) {
        entries_.emplace(key, value);
    } else {
        const int* current = std::get_if<int>(&it->second);
        if (current && *current == value) return;
        it->second = value;
    }
    dirty_ = true;
}

void PreferenceStore::setString(std::string_view key, std::string_view value) {
    const auto it = entries_.find(key);
    if (it == entries_.end()) {
        entries_.emplace(key, std::string(value));
    } else {
        const std::string* current = std::get_if<std::string>(&it->second);
        if (current && *current == value) return;
        it->second = std::string(value);
    }
    dirty_ = true;
}

bool PreferenceStore::flush() {
    if (!dirty_) return true;
    if (const std::optional<std::string> problem =
            replaceFile(prefs_file_format::encode(entries_))) {
        log_.error("Could not save preferences to " + file_.string() + " (" + *problem +
                   "); the last saved copy stays on disk and the changes are kept for the next "
                   "flush");
        return false;
    }
    dirty_ = false;
    return true;
}

std::optional<std::string> PreferenceStore::replaceFile(const std::string& bytes) {
    if (std::optional<std::string> problem = writeSynced(temporary_, bytes)) {
        ::unlink(temporary_.c_str());
        return problem;
    }
    if (std::optional<std::string> problem = rotateAndRename()) {
        ::unlink(temporary_.c_str());
        return problem;
    }
    mainIsGood_ = true;
    return syncFolder(file_);
}

// The good main file becomes the backup, then the synced temporary becomes the
// main file. Between the two renames only the backup exists, and it holds the
// last completed flush; a failed second rename puts the main file back.
std::optional<std::string> PreferenceStore::rotateAndRename() {
    bool rotated = false;
    if (mainIsGood_) {
        if (::rename(file_.c_str(), backup_.c_str()) == 0) {
            rotated = true;
        } else if (errno != ENOENT) {
            return systemError("moving " + file_.string() + " to " + backup_.string());
        }
    }
    if (::rename(temporary_.c_str(), file_.c_str()) != 0) {
        std::string problem = systemError("renaming " + temporary_.string());
        if (rotated) ::rename(backup_.c_str(), file_.c_str());
        return problem;
    }
    return std::nullopt;
}

void PreferenceStore::forEachInt(
    const std::function<void(const std::string& key, int value)>& visit) const {
    for (const auto& [key, value] : entries_) {
        if (const int* number = std::get_if<int>(&value)) visit(key, *number);
    }
}

void PreferenceStore::forEachString(
    const std::function<void(const std::string& key, const std::string& value)>& visit) const {
    for (const auto& [key, value] : entries_) {
        if (const std::string* text = std::get_if<std::string>(&value)) visit(key, *text);
    }
}

}  // namespace engine
