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
// prefs_file_format.h (every entry, a size header and a CRC-32). A write of
// the store puts `<file>.tmp` on disk and fsyncs it, moves the current
// `<file>` to `<file>.bak`, renames the temporary over `<file>` and fsyncs
// the folder (prefs_files.h). So at every instant one of these holds the last
// completed flush: `<file>`, or, inside the moment between the two renames,
// `<file>.bak`. A process killed at any point loses nothing that a completed
// flush wrote.
//
// Flushing. flush() costs the calling thread only the hand-over of the
// entries changed since the flush before: the store's writer thread
// (preference_writer.h) encodes and writes every entry as it was at the
// flush() call, while the game goes on. A flush is completed when the writer
// has finished that write, folder fsync included; until then the disk holds
// the flush before. Flushes that come while the writer is busy are merged
// into its next write, which carries the newest entries. waitForFlushes()
// blocks until the writer has finished every flush requested so far, and
// flushAndWait() is the blocking flush for the pause and quit paths. The
// destructor finishes the requested flushes and stops the thread; writes
// that no flush() has handed over are not written.
//
// A write that fails logs one error line, from the owning thread's next
// flush(), waitForFlushes() or the destructor (the log is not shared with
// the writer). The last completed flush stays on disk and the changes stay
// pending: the next flush() writes them again, even when nothing else changed.
//
// load() takes `<file>`; when it is damaged (truncated, edited, garbage) or
// missing while `<file>.bak` exists, it takes the backup, the generation
// before, and logs one line naming the file and what happened. A damaged file
// is kept aside as `<file>.damaged` (a damaged backup, when the main file was
// unusable too, as `<file>.bak.damaged`) for inspection and is never rotated
// into the backup. Neither file present is a fresh, empty store and logs nothing.
//
// Flushing at application pause and quit (window close, SIGTERM, SIGINT) is
// the app layer's job: it calls flushAndWait() from its pause and quit paths.
// The store installs no signal handlers. The store is for one thread (the
// main thread in the game); its writer thread is internal. One store per file
// per process.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/log.h"
#include "engine/prefs/preference_writer.h"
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
    // Finishes the flushes already requested, then stops the writer thread.
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    // Replaces the entries in memory with the ones on disk, after waiting for
    // the writer. Call it before anything else: it tells the first flush
    // whether `<file>` may become the backup.
    LoadResult load();

    bool hasKey(std::string_view key) const;
    int getInt(std::string_view key) const;
    std::string getString(std::string_view key) const;
    void setInt(std::string_view key, int value);
    void setString(std::string_view key, std::string_view value);

    // Hands every entry as it is now to the writer thread and returns at
    // once. Does nothing when nothing changed since the last flush and the
    // writer's last write did not fail.
    void flush();
    // Blocks until the writer has finished every flush requested so far.
    // True when the last of them completed; false when its write failed.
    bool waitForFlushes();
    // The blocking flush: waits for the writer, flushes, waits again. True
    // when every entry is on disk.
    bool flushAndWait();
    // True when some write has not been handed to the writer by a flush(),
    // or the writer's last write failed. A flush still being written counts
    // as handed over.
    bool hasUnflushedChanges() const;
    // What the writer's last write failed on (a full disk, a read-only
    // folder, ...), until a write goes through; for a notice to the player.
    // Thread-safe like every reader of the writer's state.
    std::optional<safe_files::Problem> saveProblem() const { return writer_.lastFailure(); }

    // Every entry of one type, in ascending key order (for the automation dump).
    void forEachInt(const std::function<void(const std::string& key, int value)>& visit) const;
    void forEachString(
        const std::function<void(const std::string& key, const std::string& value)>& visit) const;

    const std::filesystem::path& file() const { return file_; }

  private:
    void recordChange(std::string_view key, PreferenceValue value);
    void logWriteFailures();

    const std::filesystem::path file_;
    const std::filesystem::path backup_;
    Log& log_;
    PreferenceEntries entries_;
    // The entries changed since the last flush, with their new values.
    PreferenceEntries changes_;
    // True when the next flush has something to hand over: a change, or,
    // after a fall-back at load, a good main file to write.
    bool dirty_ = false;
    // True when `file_` holds a good snapshot, so that a write may rotate it
    // into the backup; a damaged or missing main file never replaces the
    // backup. Used by the writer thread during a write, and by load() only
    // once the writer is idle.
    bool mainIsGood_ = false;
    // A full disk fails every flush alike: the first failure is logged, the
    // rest of the run of failures is not, and the write that succeeds after
    // them says so.
    bool failureReported_ = false;
    // Last: it stops before the members its write function uses.
    PreferenceWriter writer_;
};

}  // namespace engine
