/*
 * Checks a key-value store against real files: one store sets values and flushes, then a second
 * store on the same path loads them, so what is read back comes from the disk and not from memory.
 * Each store is loaded before values are set in it. The damage and failure tests first save two
 * generations, so the number read back tells the main file from the backup. All stores in a test
 * share one log, which is drained between stages because many checks expect an exact number of
 * lines.
 */
#include "engine/prefs/preference_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "tests/support/scratch_folder.h"
#include "tests/support/file_bytes.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// The stream is a temporary, so the file is closed and complete when the statement ends and can be
// loaded or damaged right after.
void writeFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Gives the 255 byte values 1 to 255 in order. They do not form valid UTF-8, so the store has to
// keep text as raw bytes. Zero is covered by a separate entry in the round-trip test.
std::string allNonNulBytes() {
    std::string bytes;
    for (int b = 1; b < 256; ++b) bytes.push_back(static_cast<char>(b));
    return bytes;
}

struct Counted {
    int warnings = 0;
    int errors = 0;
};

// Counts only what the log still holds, that is, the lines since the last drain().
Counted countProblems(const Log& log) {
    Counted counted;
    for (const LogLine& line : log.recent()) {
        if (line.level == LogLevel::Warning) ++counted.warnings;
        if (line.level == LogLevel::Error) ++counted.errors;
    }
    return counted;
}

// Each test gets a new fixture and so a new folder and log. Tests that loop over cases must empty
// the folder and drain the log themselves.
class PreferenceStoreTest : public ::testing::Test {
  protected:
    PreferenceStoreTest() { log.setEchoToStderr(false); }

    fs::path file() const { return folder.path() / "prefs.dat"; }
    // The store is given only the main path and derives this name itself; the tests spell it out
    // to reach the file directly.
    fs::path backup() const { return folder.path() / "prefs.dat.bak"; }

    // Two completed flushes: the main file holds "generation" 2, the backup 1.
    void saveTwoGenerations() {
        // The first flush finds no main file and leaves no backup; the second moves generation 1
        // to the backup and writes generation 2.
        PreferenceStore store(file(), log);
        store.load();
        store.setInt("generation", 1);
        store.setString("name", "第一");
        ASSERT_TRUE(store.flushAndWait());
        store.setInt("generation", 2);
        store.setString("name", "第二");
        ASSERT_TRUE(store.flushAndWait());
        // Callers expect exactly one line from their own load or flush, so they must start with an
        // empty log.
        log.drain();
    }

    testing::ScratchFolder folder;
    Log log;
};

TEST_F(PreferenceStoreTest, values_round_trip_through_a_flush) {
    const std::string longText(300 * 1000, 'q');
    // Covers both ends of the int range, and keys that are empty, hold a newline or are not ASCII.
    const std::map<std::string, int> ints = {
        {"zero", 0},          {"one", 1},           {"minus_one", -1}, {"int_min", INT_MIN},
        {"int_max", INT_MAX}, {"住房_isUnlock", 1}, {"", 5},           {"key\nwith newline", -42},
    };
    // The entry with embedded NULs passes explicit lengths, 10 and 3, because a string built from
    // the bare literal would stop at the NUL.
    const std::map<std::string, std::string> texts = {
        {"empty", ""},
        {"newline", "line one\nline two\r\n"},
        {"quote", "say \"hi\" and 'bye'"},
        {"backslash", "C:\\path\\n is not a newline"},
        {"chinese", "住房"},
        {"map_3_12_7", "图书馆"},
        {"long", longText},
        {"every byte", allNonNulBytes()},
        {std::string("nul\0inside", 10), std::string("a\0b", 3)},
        {"键 \"quoted\"\n", "值\\"},
    };
    {
        PreferenceStore store(file(), log);
        // Fresh means that neither a main file nor a backup exists. It is not a problem, so the
        // log is still empty at the end of the test.
        EXPECT_EQ(store.load(), PreferenceStore::LoadResult::Fresh);
        for (const auto& [key, value] : ints) store.setInt(key, value);
        for (const auto& [key, value] : texts) store.setString(key, value);
        ASSERT_TRUE(store.flushAndWait());
    }

    PreferenceStore reloaded(file(), log);
    ASSERT_EQ(reloaded.load(), PreferenceStore::LoadResult::Loaded);
    std::map<std::string, int> seenInts;
    std::map<std::string, std::string> seenTexts;
    // Comparing whole maps also catches entries that are extra or listed under the wrong type,
    // which looking up the expected keys would miss.
    reloaded.forEachInt([&](const std::string& key, int value) { seenInts[key] = value; });
    reloaded.forEachString(
        [&](const std::string& key, const std::string& value) { seenTexts[key] = value; });
    EXPECT_EQ(seenInts, ints);
    EXPECT_EQ(seenTexts, texts);
    for (const auto& [key, value] : ints) EXPECT_EQ(reloaded.getInt(key), value) << key;
    for (const auto& [key, value] : texts) EXPECT_EQ(reloaded.getString(key), value) << key;
    EXPECT_TRUE(log.recent().empty());
}

TEST_F(PreferenceStoreTest, absent_keys_read_as_zero_and_empty_text) {
    PreferenceStore store(file(), log);
    store.load();
    store.setString("text", "x");
    store.setInt("number", 3);

    EXPECT_FALSE(store.hasKey("missing"));
    EXPECT_EQ(store.getInt("missing"), 0);
    EXPECT_EQ(store.getString("missing"), "");
    // A key holding the other type reads like a missing one: nothing is converted and nothing
    // fails.
    EXPECT_EQ(store.getInt("text"), 0);
    EXPECT_EQ(store.getString("number"), "");
}

TEST_F(PreferenceStoreTest, the_latest_write_decides_the_type_of_a_key) {
    PreferenceStore store(file(), log);
    store.load();
    store.setInt("key", 7);
    store.setString("key", "seven");
    EXPECT_EQ(store.getString("key"), "seven");
    EXPECT_EQ(store.getInt("key"), 0);
    // Goes from number to text and back to number. If setting one type left the other behind, the
    // reloaded store could show "one" next to 2.
    store.setInt("other", 1);
    store.setString("other", "one");
    store.setInt("other", 2);
    ASSERT_TRUE(store.flushAndWait());

    PreferenceStore reloaded(file(), log);
    reloaded.load();
    EXPECT_EQ(reloaded.getString("key"), "seven");
    EXPECT_EQ(reloaded.getInt("other"), 2);
    EXPECT_EQ(reloaded.getString("other"), "");
}

TEST_F(PreferenceStoreTest, writes_are_visible_at_once_and_reach_the_disk_at_flush) {
    PreferenceStore store(file(), log);
    store.load();
    store.setInt("mapnumber", 1);
    store.setString("Map_Number_1", "map_1");
    EXPECT_TRUE(store.hasKey("mapnumber"));
    EXPECT_EQ(store.getInt("mapnumber"), 1);
    EXPECT_EQ(store.getString("Map_Number_1"), "map_1");
    // Setting values touches memory only; no file may appear before the flush.
    EXPECT_FALSE(fs::exists(file()));

    ASSERT_TRUE(store.flushAndWait());
    PreferenceStore reloaded(file(), log);
    reloaded.load();
    EXPECT_EQ(reloaded.getInt("mapnumber"), 1);
    EXPECT_FALSE(fs::exists(folder.path() / "prefs.dat.tmp"));
}

TEST_F(PreferenceStoreTest, a_flush_writes_the_entries_as_they_were_when_it_was_asked_for) {
    PreferenceStore store(file(), log);
    store.load();
    store.setInt("generation", 1);
    store.setString("name", "第一");
    // flush() takes its snapshot at the call and counts the store as unchanged from then on,
    // although the write may still be running. The values set next belong to a later flush.
    store.flush();
    EXPECT_FALSE(store.hasUnflushedChanges());
    store.setInt("generation", 2);
    store.setString("name", "第二");
    EXPECT_TRUE(store.hasUnflushedChanges());
    ASSERT_TRUE(store.waitForFlushes());

    // Reading the file here is free of races because waitForFlushes() has returned and generation
    // 2 has not been flushed yet.
    PreferenceStore first(file(), log);
    first.load();
    EXPECT_EQ(first.getInt("generation"), 1);
    EXPECT_EQ(first.getString("name"), "第一");
    ASSERT_TRUE(store.flushAndWait());
    PreferenceStore second(file(), log);
    second.load();
    EXPECT_EQ(second.getInt("generation"), 2);
    EXPECT_EQ(second.getString("name"), "第二");
}

TEST_F(PreferenceStoreTest, a_burst_of_flushes_leaves_the_newest_entries_on_disk) {
    constexpr int kFlushes = 50;
    PreferenceStore store(file(), log);
    store.load();
    for (int generation = 1; generation <= kFlushes; ++generation) {
        store.setInt("generation", generation);
        store.setString("cell_" + std::to_string(generation), "住房");
        // No wait between the flushes, so requests can pile up while a write is running. The test
        // does not ask for 50 separate writes, only that the last snapshot is the one left on disk
        // once the wait returns.
        store.flush();
    }
    ASSERT_TRUE(store.waitForFlushes());

    PreferenceStore onDisk(file(), log);
    ASSERT_EQ(onDisk.load(), PreferenceStore::LoadResult::Loaded);
    EXPECT_EQ(onDisk.getInt("generation"), kFlushes);
    for (int generation = 1; generation <= kFlushes; ++generation) {
        EXPECT_EQ(onDisk.getString("cell_" + std::to_string(generation)), "住房") << generation;
    }
    EXPECT_TRUE(log.recent().empty());
}

TEST_F(PreferenceStoreTest, destroying_the_store_finishes_the_flushes_it_was_asked_for) {
    {
        PreferenceStore store(file(), log);
        store.load();
        // 4,000 entries make it likely that the write is still going when the store is destroyed.
        for (int i = 0; i < 4000; ++i) store.setString("map_1_" + std::to_string(i), "学校");
        store.flush();
        // Destruction completes the flush already requested but does not start another, so this
        // value is lost and "map_1_0" reloads with its earlier text.
        store.setString("map_1_0", "not flushed");
    }
    PreferenceStore reloaded(file(), log);
    ASSERT_EQ(reloaded.load(), PreferenceStore::LoadResult::Loaded);
    EXPECT_EQ(reloaded.getString("map_1_0"), "学校");
    EXPECT_EQ(reloaded.getString("map_1_3999"), "学校");
    EXPECT_TRUE(log.recent().empty());
}

TEST_F(PreferenceStoreTest, a_flush_without_changes_leaves_the_file_alone) {
    PreferenceStore store(file(), log);
    store.load();
    store.setInt("a", 1);
    store.setString("b", "x");
    ASSERT_TRUE(store.flushAndWait());
    struct stat before {};
    ASSERT_EQ(::stat(file().c_str(), &before), 0);

    // Setting a value equal to the stored one does not count as a change, so the flush succeeds
    // without writing.
    store.setInt("a", 1);
    store.setString("b", "x");
    EXPECT_FALSE(store.hasUnflushedChanges());
    ASSERT_TRUE(store.flushAndWait());
    struct stat after {};
    ASSERT_EQ(::stat(file().c_str(), &after), 0);
    // A save renames a new temporary file into place, which would normally give the path another
    // inode. It would also have moved the first file to the backup, so the missing backup is a
    // second sign that nothing was written.
    EXPECT_EQ(before.st_ino, after.st_ino);
    EXPECT_FALSE(fs::exists(backup()));
}

TEST_F(PreferenceStoreTest, a_damaged_main_file_falls_back_to_the_last_good_copy) {
    struct Case {
        const char* name;
        std::function<void(const fs::path& file)> damage;
        LogLevel level;
    };
    // The cuts fall in different parts of the file, and a single byte too few or too many must
    // also be noticed. A missing main file is only a Warning because a writer killed between the
    // two renames leaves exactly that state; the other cases are Errors.
    const std::vector<Case> cases = {
        {"empty file", [](const fs::path& f) { writeFile(f, ""); }, LogLevel::Error},
        {"truncated inside the header", [](const fs::path& f) { fs::resize_file(f, 10); },
         LogLevel::Error},
        {"truncated after the header", [](const fs::path& f) { fs::resize_file(f, 24); },
         LogLevel::Error},
        {"truncated by half", [](const fs::path& f) { fs::resize_file(f, fs::file_size(f) / 2); },
         LogLevel::Error},
        {"last byte missing", [](const fs::path& f) { fs::resize_file(f, fs::file_size(f) - 1); },
         LogLevel::Error},
        {"garbage bytes",
         [](const fs::path& f) { writeFile(f, "\x13\x37 not preferences at all \xff\xfe"); },
         LogLevel::Error},
        {"a value edited by hand",
         [](const fs::path& f) {
             std::string bytes = engine::testing::fileBytes(f);
             // Depends on text being stored as plain bytes in the file. If the search found
             // nothing, replace() would throw out_of_range.
             const std::size_t at = bytes.find("第二");
             // Both words take 6 bytes in UTF-8, so the file keeps its length and structure and
             // only a check of the content can reveal the edit.
             bytes.replace(at, 6, "第三");
             writeFile(f, bytes);
         },
         LogLevel::Error},
        {"text appended", [](const fs::path& f) { writeFile(f, engine::testing::fileBytes(f) + "\n"); },
         LogLevel::Error},
        {"a folder in its place",
         [](const fs::path& f) {
             fs::remove(f);
             fs::create_directory(f);
         },
         LogLevel::Error},
        {"main file missing", [](const fs::path& f) { fs::remove(f); }, LogLevel::Warning},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes what the previous case left, including its damaged copy and backup, before two
        // new generations are saved.
        fs::remove_all(folder.path());
        fs::create_directories(folder.path());
        saveTwoGenerations();
        c.damage(file());

        PreferenceStore store(file(), log);
        EXPECT_EQ(store.load(), PreferenceStore::LoadResult::FromBackup);
        // The main file held 2 and the backup 1, so reading 1 shows that the values came from the
        // backup and were not mixed with the main file.
        EXPECT_EQ(store.getInt("generation"), 1);
        EXPECT_EQ(store.getString("name"), "第一");
        ASSERT_EQ(log.recent().size(), 1u);
        EXPECT_EQ(log.recent()[0].level, c.level);
        EXPECT_NE(log.recent()[0].text.find(file().string()), std::string::npos)
            << log.recent()[0].text;
        log.drain();

        // The next flush writes a good main file and keeps the backup.
        store.setInt("generation", 3);
        ASSERT_TRUE(store.flushAndWait());
        PreferenceStore repaired(file(), log);
        EXPECT_EQ(repaired.load(), PreferenceStore::LoadResult::Loaded);
        EXPECT_EQ(repaired.getInt("generation"), 3);
        // The backup has the same format as the main file, so a store can open it directly. It
        // must still hold 1: had the flush moved the damaged file into its place, the only good
        // copy would have been lost.
        PreferenceStore backupStore(backup(), log);
        backupStore.load();
        EXPECT_EQ(backupStore.getInt("generation"), 1);
        EXPECT_TRUE(log.recent().empty());
        log.drain();
    }
}

TEST_F(PreferenceStoreTest, a_damaged_file_is_kept_aside_for_inspection) {
    saveTwoGenerations();
    writeFile(file(), "hand-written junk");

    PreferenceStore store(file(), log);
    store.load();
    // load() alone sets the damaged bytes aside, before a later flush can replace them, and the
    // single error line names the copy.
    EXPECT_EQ(engine::testing::fileBytes(folder.path() / "prefs.dat.damaged"), "hand-written junk");
    ASSERT_EQ(log.recent().size(), 1u);
    EXPECT_NE(log.recent()[0].text.find("prefs.dat.damaged"), std::string::npos);
}

TEST_F(PreferenceStoreTest, nothing_usable_gives_an_empty_store_with_one_error) {
    struct Case {
        const char* name;
        std::string main;    // empty: no main file
        std::string backup;  // empty: no backup file
    };
    const std::vector<Case> cases = {
        {"damaged main, no backup", "junk", ""},
        {"damaged main, damaged backup", "junk", "more junk"},
        {"no main, damaged backup", "", "more junk"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder.path());
        fs::create_directories(folder.path());
        if (!c.main.empty()) writeFile(file(), c.main);
        if (!c.backup.empty()) writeFile(backup(), c.backup);

        PreferenceStore store(file(), log);
        // DamagedNoCopy is kept apart from Fresh: files were there but none could be used. The
        // store is empty and usable in both cases.
        EXPECT_EQ(store.load(), PreferenceStore::LoadResult::DamagedNoCopy);
        EXPECT_FALSE(store.hasKey("generation"));
        const Counted counted = countProblems(log);
        // One error covers the whole load, even when both files are damaged or when the main file
        // is missing as well.
        EXPECT_EQ(counted.errors, 1);
        EXPECT_EQ(counted.warnings, 0);
        ASSERT_EQ(log.recent().size(), 1u);
        EXPECT_NE(log.recent()[0].text.find(file().string()), std::string::npos);
        log.drain();

        // A flush with no changes still writes a good file, so the next start is quiet.
        ASSERT_TRUE(store.flushAndWait());
        PreferenceStore next(file(), log);
        EXPECT_EQ(next.load(), PreferenceStore::LoadResult::Loaded);
        EXPECT_TRUE(log.recent().empty());

        // Both damaged files stay aside for a person to look at: the saves
        // that rotate the main file into the backup never overwrite them.
        next.setInt("generation", 1);
        // This save has a good main file to rotate, so it replaces the backup. The two damaged
        // copies have names of their own, which keeps them out of that rotation and apart from
        // each other.
        ASSERT_TRUE(next.flushAndWait());
        if (!c.main.empty()) {
            EXPECT_EQ(engine::testing::fileBytes(folder.path() / "prefs.dat.damaged"), c.main);
        }
        if (!c.backup.empty()) {
            EXPECT_EQ(engine::testing::fileBytes(folder.path() / "prefs.dat.bak.damaged"), c.backup);
        }
    }
}

TEST_F(PreferenceStoreTest, a_failed_flush_is_reported_and_loses_nothing) {
    struct Case {
        const char* name;
        std::function<void(const fs::path& folder)> breakIt;
        std::function<void(const fs::path& folder)> mendIt;
        // Whether generation 2 is still on disk after breakIt; false only when the whole folder is
        // gone.
        bool savedCopyRemains;
    };
    // A folder on the temporary path stops the new file from being created. A folder on the backup
    // path stops the main file from being renamed to it, and its subfolder keeps it from being
    // removed as an empty one. Each mendIt undoes just its own obstacle.
    const std::vector<Case> cases = {
        {"temporary file cannot be created",
         [](const fs::path& d) { fs::create_directory(d / "prefs.dat.tmp"); },
         [](const fs::path& d) { fs::remove(d / "prefs.dat.tmp"); }, true},
        {"main file cannot become the backup",
         [](const fs::path& d) {
             fs::remove(d / "prefs.dat.bak");
             fs::create_directories(d / "prefs.dat.bak" / "occupied");
         },
         [](const fs::path& d) { fs::remove_all(d / "prefs.dat.bak"); }, true},
        {"folder removed", [](const fs::path& d) { fs::remove_all(d); },
         [](const fs::path& d) { fs::create_directories(d); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder.path());
        fs::create_directories(folder.path());
        saveTwoGenerations();
        PreferenceStore store(file(), log);
        store.load();
        c.breakIt(folder.path());

        store.setInt("generation", 3);
        store.setString("name", "第三");
        store.flush();
        EXPECT_FALSE(store.waitForFlushes());
        // Failing again and again (a full disk) is said once.
        store.setInt("generation", 3);
        store.flush();
        // Setting 3 again is no change, so this flush tries again only because the failed one left
        // its entries unsaved. It too reports false, but the log keeps its single line.
        EXPECT_FALSE(store.waitForFlushes());
        ASSERT_EQ(log.recent().size(), 1u);
        EXPECT_EQ(log.recent()[0].level, LogLevel::Error);
        EXPECT_NE(log.recent()[0].text.find(file().string()), std::string::npos);
        log.drain();
        // flush() had cleared this state when it took the snapshot; the failure has to set it
        // again, or the retry below would find nothing to write.
        EXPECT_TRUE(store.hasUnflushedChanges());
        EXPECT_EQ(store.getInt("generation"), 3);
        if (c.savedCopyRemains) {
            PreferenceStore onDisk(file(), log);
            // Loaded, not FromBackup: a failed save must leave the main file in place, even when
            // the step that failed was moving it to the backup.
            EXPECT_EQ(onDisk.load(), PreferenceStore::LoadResult::Loaded);
            EXPECT_EQ(onDisk.getInt("generation"), 2);
            EXPECT_EQ(onDisk.getString("name"), "第二");
            // Tests for a regular file because the first case puts a folder on this path itself.
            // In the second case it shows that the temporary file is cleaned up after the failed
            // rename.
            EXPECT_FALSE(fs::is_regular_file(folder.path() / "prefs.dat.tmp"));
        }

        // The retry needs no new change.
        c.mendIt(folder.path());
        store.flush();
        ASSERT_TRUE(store.waitForFlushes());
        PreferenceStore reloaded(file(), log);
        EXPECT_EQ(reloaded.load(), PreferenceStore::LoadResult::Loaded);
        EXPECT_EQ(reloaded.getInt("generation"), 3);
        EXPECT_EQ(reloaded.getString("name"), "第三");
        // The first success after a reported failure logs one line, so the reader of the log
        // learns that the earlier error is over.
        ASSERT_EQ(log.recent().size(), 1u);
        EXPECT_EQ(log.recent()[0].text, "Preferences saved again to " + file().string());
        log.drain();
    }
}

}  // namespace
}  // namespace engine
