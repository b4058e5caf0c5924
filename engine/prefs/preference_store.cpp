/*
 * Keeps typed entries in memory and passes the changed ones to a background writer that saves the
 * whole set. Setters update entries_ and, through recordChange(), changes_; flush() moves changes_
 * to the writer, which merges them into its own copy. That copy has to match entries_ after a
 * load, so load() resets it on each of its paths. Write failures come back as a list that
 * logWriteFailures() logs on the owner's thread.
 */
#include "engine/prefs/preference_store.h"

#include <utility>

#include "engine/prefs/prefs_files.h"

namespace engine {

// backup_ is built from file_ because the parameter has been moved from by then. The += appends to
// the full name, so "prefs.dat" gives "prefs.dat.bak".
PreferenceStore::PreferenceStore(std::filesystem::path file, Log& log)
    : file_(std::move(file)),
      backup_(std::filesystem::path(file_) += ".bak"),
      log_(log),
      writer_([this](const PreferenceEntries& entries) {
          return prefs_files::replace(file_, prefs_file_format::encode(entries), mainIsGood_);
      }) {}

// Waiting here lets a failure of the last write reach the log; the writer's own destructor
// finishes pending writes but reports nothing.
PreferenceStore::~PreferenceStore() { waitForFlushes(); }

PreferenceStore::LoadResult PreferenceStore::load() {
    using State = prefs_files::Snapshot::State;
    // A running write uses mainIsGood_ and the files, so it has to end before they are touched
    // here. Changes not yet flushed are then dropped.
    waitForFlushes();
    changes_.clear();
    prefs_files::Snapshot main = prefs_files::read(file_);
    mainIsGood_ = main.state == State::Good;
    if (mainIsGood_) {
        entries_ = std::move(main.entries);
        dirty_ = false;
        writer_.reset(entries_);
        return LoadResult::Loaded;
    }

    prefs_files::Snapshot backup = prefs_files::read(backup_);
    if (main.state == State::Missing && backup.state == State::Missing) {
        entries_.clear();
        dirty_ = false;
        writer_.reset({});
        return LoadResult::Fresh;
    }

    // From here on the next flush writes a good main file even if nothing
    // changes, so the fall-back is reported once, not at every start.
    dirty_ = true;
    const std::string name = "Preferences file " + file_.string();
    const std::string kept =
        main.state == State::Damaged ? prefs_files::keepDamagedCopy(file_) : "";
    const std::string mainState =
        main.state == State::Missing ? " is missing" : " is damaged (" + main.problem + ")";
    // If the backup holds a = 1, changes_ is empty but dirty_ is true, so the next flush() sends
    // an empty request and the writer saves its reset copy, a = 1, as the main file.
    if (backup.state == State::Good) {
        entries_ = std::move(backup.entries);
        writer_.reset(entries_);
        const std::string text = name + mainState + "; using its backup " + backup_.string() +
                                 " from the save before" + kept;
        log_.write(main.state == State::Missing ? LogLevel::Warning : LogLevel::Error, text);
        return LoadResult::FromBackup;
    }
    entries_.clear();
    writer_.reset({});
    // A damaged backup goes aside too: the next save would rotate over it.
    const std::string keptBackup =
        backup.state == State::Damaged ? prefs_files::keepDamagedCopy(backup_) : "";
    const std::string backupState =
        backup.state == State::Missing ? "missing" : "damaged (" + backup.problem + ")";
    log_.error(name + mainState + " and its backup " + backup_.string() + " is " + backupState +
               "; starting with empty preferences" + kept + keptBackup);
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
        // An equal value of the same type leaves dirty_ alone and costs no save. A key holding the
        // text "5" gives a null pointer here, so the integer 5 replaces it.
        if (current && *current == value) return;
        it->second = value;
    }
    recordChange(key, value);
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
    recordChange(key, std::string(value));
}

// Holds one value per key: setting a key to 1 and then 2 before a flush hands over just the 2.
void PreferenceStore::recordChange(std::string_view key, PreferenceValue value) {
    const auto it = changes_.find(key);
    if (it == changes_.end()) {
        changes_.emplace(key, std::move(value));
    } else {
        it->second = std::move(value);
    }
    dirty_ = true;
}

void PreferenceStore::flush() {
    logWriteFailures();
    // After a failed write the writer's copy still holds the changes, so a request with no changes
    // is enough to write them again.
    if (!dirty_ && !writer_.lastWriteFailed()) return;
    writer_.request(std::exchange(changes_, {}));
    dirty_ = false;
}

bool PreferenceStore::waitForFlushes() {
    const bool completed = writer_.waitUntilIdle();
    logWriteFailures();
    return completed;
}

bool PreferenceStore::flushAndWait() {
    // Settles a running write first. If it fails, flush() sees that and retries even with nothing
    // new; without this wait flush() could return early, before the failure is known.
    waitForFlushes();
    flush();
    return waitForFlushes();
}

bool PreferenceStore::hasUnflushedChanges() const { return dirty_ || writer_.lastWriteFailed(); }

void PreferenceStore::logWriteFailures() {
    const std::vector<safe_files::Problem> failures = writer_.takeFailures();
    if (!failures.empty() && !failureReported_) {
        failureReported_ = true;
        log_.error("Could not save preferences to " + file_.string() + " (" + failures.front().text +
                   "); the last saved copy stays on disk and the changes are kept for the next "
                   "flush");
    }
    // When a failure and a later success are collected in the same call, the error is logged now
    // and the recovery line waits for a later call.
    if (failureReported_ && failures.empty() && !writer_.lastWriteFailed() &&
        !hasUnflushedChanges()) {
        failureReported_ = false;
        log_.info("Preferences saved again to " + file_.string());
    }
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
