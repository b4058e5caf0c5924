// The notice that the game cannot save: it comes with the first failed save,
// stays one notice however many saves fail after it, names the reason in the
// player's language, and goes once a save goes through again, with what was
// changed meanwhile on disk and what was stored before never lost.

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <string>

#include "engine/core/context.h"
#include "engine/core/object.h"
#include "engine/platform/app_info.h"
#include "engine/prefs/preference_store.h"
#include "engine/prefs/prefs_files.h"
#include "engine/render/camera.h"
#include "engine/render/headless_backend.h"
#include "engine/render/install.h"
#include "engine/render/render_system.h"
#include "engine/ui/text.h"
#include "game/core/save_notice.h"
#include "game/core/texture_manager.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/scratch_folder.h"

namespace town {
namespace {

namespace fs = std::filesystem;
using engine::PreferenceValue;

// Drives the save notice through real failures: a file size limit stands in for a full disk, and a
// folder in a picture's place blocks its write. The fixture gives the context an English desktop
// AppInfo, a loaded preference store and the notice. A test then makes a save fail or succeed,
// waits for the write and runs frames, after which it compares the badge, the reported trouble,
// the log and the file. The last test needs no context, as it checks only how error codes become a
// fault and then text.
class SaveNoticeTest : public ::testing::Test {
  protected:
    // Declared before the context, so it is destroyed after it: the folder is still there while
    // the store shuts down.
    engine::testing::ScratchFolder data;
    engine::Context context;
    // Neither pointer owns anything: the store is held by the context and the notice by its game
    // object.
    engine::PreferenceStore* store = nullptr;
    SaveNotice* notice = nullptr;

    SaveNoticeTest() {
        context.log().setEchoToStderr(false);
        context.setSingle(std::make_shared<engine::AppInfo>(
            engine::DeviceProfile::Desktop, engine::SystemLanguage::English, "test", data.path()));
        auto made = std::make_shared<engine::PreferenceStore>(prefsFile(), context.log());
        // Loaded before the context and the notice get to see it, so neither meets a store that
        // has not read its file.
        made->load();
        store = &context.setSingle(made);
        notice = addSaveNotice(context).getComponent<SaveNotice>();
        context.runFrame(1.0 / 60);
    }
    fs::path prefsFile() const { return data.path() / "prefs.dat"; }
    // What a fresh launch would read.
    engine::PreferenceEntries onDisk() const {
        // Reads the file directly instead of asking the store, whose memory also holds edits that
        // were never saved.
        return engine::prefs_files::read(prefsFile()).entries;
    }
    // Gives an empty string when there is no badge or no headline in it, so a missing notice fails
    // the comparison instead of following a null pointer.
    std::string headline() const {
        engine::Object* badge = notice->badge();
        if (!badge) return "";
        engine::Object* line = badge->find("Headline");
        return line ? line->getComponent<engine::Text>()->text : "";
    }
    long linesWith(const std::string& text) {
        const auto& lines = context.log().recent();
        return std::count_if(lines.begin(), lines.end(), [&](const engine::LogLine& line) {
            return line.text.find(text) != std::string::npos;
        });
    }
};

TEST_F(SaveNoticeTest, AFullDiskShowsOneNoticeUntilASaveGoesThroughAgain) {
    store->setInt("mapnumber", 1);
    store->setString("Map_Number_1", "map_1");
    // With this value the file is larger than the 1024 bytes allowed below, so even a tiny edit
    // fails once the whole file has to be written again.
    store->setString("map_1_3_3", std::string(2000, 'a'));  // more than the full disk takes
    ASSERT_TRUE(store->flushAndWait());
    context.runFrame(1.0 / 60);
    EXPECT_EQ(notice->badge(), nullptr) << "nothing to tell while saving works";

    engine::Object* badge = nullptr;
    {
        // The limit lasts until the end of this block, so every flush inside it fails and the ones
        // after it have room.
        engine::testing::FileSizeLimit full(1024);
        for (int edit = 0; edit < 5; ++edit) {
            // Each edit uses a key of its own, so all five must turn up on disk later, not just
            // the last one.
            store->setString("map_1_4_" + std::to_string(edit), "住房");
            EXPECT_FALSE(store->flushAndWait());
            for (int frame = 0; frame < 3; ++frame) context.runFrame(1.0 / 60);
            ASSERT_NE(notice->badge(), nullptr) << "edit " << edit;
            // Remembers the first badge by its address. A notice taken down and built again for
            // each failure would not pass as the same one.
            if (!badge) badge = notice->badge();
            EXPECT_EQ(notice->badge(), badge) << "one notice for the whole run of failures";
        }
        ASSERT_TRUE(notice->shown());
        EXPECT_EQ(*notice->shown(), (SaveTrouble{SaveTrouble::What::Towns, SaveFault::DiskFull}));
        EXPECT_EQ(headline(), "Tiny Town can't save: the disk is full");
        // Five saves failed, yet the log gets one line for the whole run.
        EXPECT_EQ(linesWith("Could not save preferences"), 1);
        // What was stored before the disk filled up is still what a launch reads.
        const auto kept = onDisk();
        EXPECT_EQ(kept.at("Map_Number_1"), PreferenceValue(std::string("map_1")));
        // The first failed edit must be absent from the file: a failed save leaves the old
        // contents whole, not partly replaced.
        EXPECT_FALSE(kept.contains("map_1_4_0"));
        EXPECT_EQ(store->getString("map_1_4_4"), "住房") << "the game plays on with its edits";
    }

    // Room again: the next save writes everything kept, and the notice goes.
    store->flush();
    // One flush with no new edit is enough, because the store still holds all five failed changes.
    ASSERT_TRUE(store->waitForFlushes());
    context.runFrame(1.0 / 60);
    context.runFrame(1.0 / 60);
    EXPECT_EQ(notice->shown(), std::nullopt);
    EXPECT_EQ(notice->badge(), nullptr);
    const auto saved = onDisk();
    for (int edit = 0; edit < 5; ++edit)
        EXPECT_EQ(saved.at("map_1_4_" + std::to_string(edit)), PreferenceValue(std::string("住房")));
    EXPECT_EQ(linesWith("Preferences saved again"), 1);

    // A later fault is a new notice.
    {
        // The earlier fault is over by now, so this failure must raise a badge again: having shown
        // one before must not silence later ones.
        engine::testing::FileSizeLimit full(1024);
        store->setString("map_1_5_5", "医院");
        EXPECT_FALSE(store->flushAndWait());
        context.runFrame(1.0 / 60);
        EXPECT_NE(notice->badge(), nullptr);
    }
}

TEST_F(SaveNoticeTest, AThumbnailThatCannotBeWrittenIsNamedApartFromTheTowns) {
    engine::HeadlessBackend backend{160, 90, context.log()};
    engine::render::install(context);
    engine::attachRenderBackend(context, backend);
    engine::Object& lens = engine::Object::createRoot(context, "MapCamera");
    auto& camera = lens.addComponent<engine::Camera>();
    // A folder where the picture should go: it cannot be renamed over.
    fs::create_directory(data.path() / "map_2.png");
    TextureManager::Main().PrintCamera(camera, "map_2");
    // The wait returns false because a file cannot be renamed onto a directory. The notice learns
    // of it in the frame that follows.
    EXPECT_FALSE(TextureManager::Main().waitUntilWritten());
    context.runFrame(1.0 / 60);
    ASSERT_TRUE(notice->shown());
    EXPECT_EQ(notice->shown()->what, SaveTrouble::What::Pictures);
    // A search that may match only at position 0 works as a starts-with test. The reason after the
    // colon is left open.
    EXPECT_EQ(headline().rfind("Tiny Town can't save a town's picture: ", 0), 0u) << headline();

    // With the folder gone the next wait can write the picture. PrintCamera is not called again,
    // so the file can come only from the capture that was kept.
    fs::remove(data.path() / "map_2.png");
    EXPECT_TRUE(TextureManager::Main().waitUntilWritten()) << "the kept capture is written";
    context.runFrame(1.0 / 60);
    EXPECT_EQ(notice->shown(), std::nullopt);
    EXPECT_TRUE(fs::is_regular_file(data.path() / "map_2.png"));
}

TEST(SaveNoticeText, EachReasonHasItsOwnWordsInBothLanguages) {
    struct Case {
        int error;
        SaveFault fault;
        const char* english;
        const char* chinese;
    };
    // Several error codes share one fault: no space, a file too large and a used-up quota all read
    // as a full disk. EFBIG has to be among them, as it is what exceeding a file size limit gives.
    const Case cases[] = {
        {ENOSPC, SaveFault::DiskFull, "the disk is full", "磁盘已满"},
        {EFBIG, SaveFault::DiskFull, "the disk is full", "磁盘已满"},
        {EDQUOT, SaveFault::DiskFull, "the disk is full", "磁盘已满"},
        {EROFS, SaveFault::ReadOnly, "its folder is read-only", "只读"},
        {EACCES, SaveFault::NoAccess, "it may not write to its folder", "权限"},
        {ENOTDIR, SaveFault::NoFolder, "its folder is missing or is a file", "找不到"},
        {ENOENT, SaveFault::NoFolder, "its folder is missing or is a file", "找不到"},
        {EIO, SaveFault::Other, "a file could not be written", "失败"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        EXPECT_EQ(saveFaultOf(c.error), c.fault);
        const SaveTrouble trouble{SaveTrouble::What::Towns, c.fault};
        // The flag picks the language: false for English, true for Chinese. The English headline
        // is compared in full, the Chinese one only for the words that name the reason.
        const NoticeLines english = noticeLines(trouble, false);
        EXPECT_EQ(english.headline, std::string("Tiny Town can't save: ") + c.english);
        EXPECT_NE(english.advice.find("by itself"), std::string::npos);
        const NoticeLines chinese = noticeLines(trouble, true);
        EXPECT_NE(chinese.headline.find(c.chinese), std::string::npos) << chinese.headline;
        EXPECT_NE(chinese.advice.find("自动保存"), std::string::npos);
    }
}

}  // namespace
}  // namespace town
