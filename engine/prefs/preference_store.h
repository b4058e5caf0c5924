#pragma once
// The durable key-value preference store: everything the game keeps between
// runs apart from picture files.
//
// Entries. A key is any byte string (UTF-8 in practice); its value is either a
// 32-bit integer or a text. Each key holds one value: writing a text to a key
// that held an integer (or the other way round) replaces it, latest write
// wins. Reading a key as the other type reads as absent: getInt gives 0 and
// getString gives "" for a missing key and for a key of the other type.
// Writes are visible to reads at once; they reach the disk at flush().
//
// Files. The store lives in one file, `<file>`, in the format described in
// prefs_file_format.h (every entry, a size header and a CRC-32). flush()
// writes `<file>.tmp`, fsyncs it, moves the current `<file>` to `<file>.bak`,
// renames the temporary over `<file>` and fsyncs the folder. So at every
// instant one of these holds the last completed flush: `<file>`, or, inside
// the moment between the two renames, `<file>.bak`. A process killed at any
// point of a flush loses nothing that an earlier flush completed.
//
// load() takes `<file>`; when it is damaged (truncated, edited, garbage) or
// missing while `<file>.bak` exists, it takes the backup, the generation
// before, and logs one line naming the file and what happened. A damaged file
// is kept aside as `<file>.damaged` for inspection and is never rotated into
// the backup. Neither file present is a fresh, empty store and logs nothing.
//
// Flushing at application pause and quit (window close, SIGTERM, SIGINT) is
// the app layer's job: it calls flush() from its pause and quit paths. The
// store installs no signal handlers and starts no threads. Main thread only;
// one store per file per process.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/log.h"
#include "engine/prefs/prefs_file_format.h"

namespace engine {

class PreferenceStore {
  public:
    enum class LoadResult {
        Fresh,          // no file yet: empty store, nothing logged
        Loaded,         // the main file was good
        FromBackup,     // the main file was missing or damaged: the backup was used
        DamagedNoCopy,  // nothing usable: empty store, logged as an error
    };

    PreferenceStore(std::filesystem::path file, Log& log);

    // Replaces the entries in memory with the ones on disk. Call it before
    // anything else: it tells the first flush whether `<file>` may become the backup.
    LoadResult load();

    bool hasKey(std::string_view key) const;
    int getInt(std::string_view key) const;
    std::string getString(std::string_view key) const;
    void setInt(std::string_view key, int value);
    void setString(std::string_view key, std::string_view value);

    // Writes every entry durably. Returns true when nothing was pending or
    // the write completed; on failure logs one error line, keeps the entries
    // in memory (the next flush retries) and the last completed flush stays
    // on disk.
    bool flush();
    bool hasUnflushedChanges() const { return dirty_; }

    // Every entry of one type, in ascending key order (for the automation dump).
    void forEachInt(const std::function<void(const std::string& key, int value)>& visit) const;
    void forEachString(
        const std::function<void(const std::string& key, const std::string& value)>& visit) const;

    const std::filesystem::path& file() const { return file_; }

  private:
    // Each returns a description of what failed, or nothing on success.
    std::optional<std::string> replaceFile(const std::string& bytes);
    std::optional<std::string> rotateAndRename();

    std::filesystem::path file_;
    std::filesystem::path temporary_;
    std::filesystem::path backup_;
    Log& log_;
    PreferenceEntries entries_;
    bool dirty_ = false;
    // True when `file_` holds a good snapshot, so that a flush may rotate it
    // into the backup; a damaged or missing main file never replaces the backup.
    bool mainIsGood_ = false;
};

}  // namespace engine
