#pragma once
// Reading and writing the files of the persistent data folder without trusting
// what is already there. The folder belongs to the user, who (or whose other
// programs) may have left anything under a file's name: a symbolic link to a
// file elsewhere, a named pipe, a device, a folder, a huge file.
//
// Reads open without following a final symbolic link and without blocking on
// a pipe, accept regular files only and refuse anything bigger than the
// caller's cap. Writes go to `<file>.tmp`, created fresh (an old temporary,
// link or not, is removed first and the new one is created exclusively, so a
// planted link is never written through), and are renamed over `<file>`; a
// write that fails on the way, a full disk included, removes its temporary
// so nothing is left taking up the space that the next write needs.

#include <cstddef>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

namespace engine::safe_files {

// What a write failed on, for the log ("writing <file>: No space left on
// device") and, as the system's error number, for telling a full disk from
// a read-only folder.
struct Problem {
    std::string text;
    int error = 0;  // errno; 0 when no system call failed
};
std::ostream& operator<<(std::ostream& out, const Problem& problem);

struct ReadResult {
    enum class State { Missing, Read, Refused };
    State state = State::Missing;
    std::string bytes;    // for Read
    std::string problem;  // for Refused: "not a regular file", "too big", or the system's error
};
ReadResult readRegular(const std::filesystem::path& file, std::size_t maxBytes);

// Opens `file` for writing as a new file: never through a link, never over
// something that exists. The descriptor, or -1 with errno set.
int createExclusive(const std::filesystem::path& file);

// Creates `file` exclusively (as createExclusive), writes `bytes` and, with `Durability::Synced`, fsyncs it. On failure
// the half-written file is removed. Returns what failed, or nothing.
enum class Durability { Unsynced, Synced };
std::optional<Problem> writeNew(const std::filesystem::path& file, std::string_view bytes,
                                    Durability durability);

// Makes `bytes` the content of `file` through `<file>.tmp` and a rename, so a
// reader or a crash sees the old content or the new, never half of it. A
// failed replace leaves `file` as it was and no temporary behind. Returns what
// failed, or nothing.
std::optional<Problem> replace(const std::filesystem::path& file, std::string_view bytes,
                                   Durability durability);

// Removes whatever is under the name `file` (a link itself, never what it
// points to); nothing there is no problem.
std::optional<Problem> removeLeftover(const std::filesystem::path& file);

// `<file>.tmp`, the temporary that replace() writes.
std::filesystem::path temporaryOf(const std::filesystem::path& file);

}  // namespace engine::safe_files
