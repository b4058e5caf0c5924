#pragma once
// The preference store's files: reading one snapshot file back, setting a
// damaged one aside, and replacing the main file durably. Plain blocking
// file operations; the store calls the reads from load() and its writer
// thread calls replace().

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/safe_files.h"
#include "engine/prefs/prefs_file_format.h"

namespace engine::prefs_files {

// What one file on disk turned out to hold.
struct Snapshot {
    enum class State { Missing, Good, Damaged };
    State state = State::Missing;
    PreferenceEntries entries;
    std::string problem;  // for Damaged: a short reason such as "checksum mismatch"
};
Snapshot read(const std::filesystem::path& path);

// Moves a damaged file to `<path>.damaged`, so that nothing rotates it into
// the backup and a person can still look at it. Returns the clause for the
// log line, or "" when it could not be moved.
std::string keepDamagedCopy(const std::filesystem::path& path);

// Makes `bytes` the content of `file`: writes `<file>.tmp` and fsyncs it,
// moves `file` to `<file>.bak` when `mainIsGood`, renames the temporary over
// `file` and fsyncs the folder. At every instant `file`, or between the two
// renames `<file>.bak`, holds the last completed replace. `mainIsGood` is
// set once the new file is in place. Returns what failed, or nothing.
std::optional<safe_files::Problem> replace(const std::filesystem::path& file,
                                           std::string_view bytes, bool& mainIsGood);

}  // namespace engine::prefs_files
