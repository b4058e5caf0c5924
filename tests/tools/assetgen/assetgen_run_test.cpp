// Runs the generator itself: the same tables give the same bytes, a broken
// table stops the run with a message naming it and writes nothing, and files
// under assets/override replace the generated ones.

#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "generated_files.h"

namespace assetgen::test {
namespace {

namespace fs = std::filesystem;

// Each test works in a folder of its own under the system's temporary directory, and root_ is
// valid only between SetUp and TearDown. The sources a test edits and the output it asks for both
// go below root_, so one remove_all clears everything even when an ASSERT ends the test early.
class AssetgenRun : public ::testing::Test {
  protected:
    void SetUp() override {
        // The test name keeps the tests of one run apart. With seed 7 the last test here gets
        // "assetgen_test_7_bad_arguments_are_refused".
        root_ =
            fs::temp_directory_path() /
            ("assetgen_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that was killed never reaches TearDown. Its leftovers would be counted as output
        // or make copySources fail, so the folder starts empty.
        fs::remove_all(root_);
        fs::create_directories(root_);
    }
    void TearDown() override { fs::remove_all(root_); }

    // A copy of the source tables that a test may break.
    fs::path copySources() {
        // Takes only the .json files directly in the source folder, because directory_iterator
        // does not descend. Subfolders such as override stay behind. copy_file throws when the
        // target exists, so a second call in one test needs the first copy removed.
        const fs::path copy = root_ / "assets";
        fs::create_directories(copy);
        for (const auto& entry : fs::directory_iterator(sourceDir()))
            if (entry.path().extension() == ".json")
                fs::copy_file(entry.path(), copy / entry.path().filename());
        return copy;
    }

    // Maps each file's path relative to dir to its content, which lets two output folders be
    // compared by key. Paths that begin with ".cache" are left out of the comparison.
    static std::map<std::string, std::vector<uint8_t>> filesUnder(const fs::path& dir) {
        std::map<std::string, std::vector<uint8_t>> files;
        for (const auto& entry : fs::recursive_directory_iterator(dir)) {
            if (!entry.is_regular_file()) continue;
            const std::string relative = fs::relative(entry.path(), dir).string();
            if (relative.rfind(".cache", 0) == 0) continue;
            files[relative] = *readBytes(entry.path());
        }
        return files;
    }

    fs::path root_;
};

TEST_F(AssetgenRun, two_runs_of_the_same_tables_write_the_same_bytes) {
    const std::vector<std::string> only = {"--only", "Sprite/水/",
                                           "--only", "Buildings/1x1/住房",
                                           "--only", "Tiles/Road/行道树/四岔路",
                                           "--only", "Audio/游戏音效/合成",
                                           "--only", "Animals/羊/",
                                           "--only", "Audio/背景音乐/下雪"};
    for (const char* out : {"first", "second"}) {
        // Both runs differ only in the --out folder. ASSERT_EQ below stops at the first failed
        // run, since filesUnder would throw on a folder that was not created.
        std::vector<std::string> args = {
            "--source", sourceDir().string(), "--out", (root_ / out).string(), "--jobs", "3"};
        args.insert(args.end(), only.begin(), only.end());
        const RunResult run = runAssetgen(args);
        ASSERT_EQ(run.status, 0) << run.errors;
    }
    const auto first = filesUnder(root_ / "first"), second = filesUnder(root_ / "second");
    EXPECT_GT(first.size(), 47u + 2u);
    EXPECT_TRUE(first.count("Sprite/水/单水.png"));
    EXPECT_TRUE(first.count("Audio/背景音乐/下雪.wav"));
    // No --only prefix above covers this picture, so its absence shows that the filter works.
    EXPECT_FALSE(first.count("Buildings/1x1/学校.png"));
    // The loop below walks the first run's paths only. Equal sizes rule out extra files in the
    // second run, and at() throws if a path is missing there.
    ASSERT_EQ(first.size(), second.size());
    for (const auto& [path, bytes] : first) EXPECT_TRUE(second.at(path) == bytes) << path;
}

TEST_F(AssetgenRun, a_broken_table_is_named_and_nothing_is_written) {
    struct Breakage {
        std::string file, text, message;
    };
    // Each case replaces one table and leaves the others intact. message is a fragment that must
    // occur in stderr: the file for text that does not parse, otherwise the kind or field at
    // fault.
    const std::vector<Breakage> cases = {
        {
            .file = "water.json",
            .text = "{\"shapes\": [",
            .message = "water.json",
        },
        {
            .file = "buildings.json",
            .text = "{\"kinds\": [{\"kind\": \"住房\", \"value\": 2, \"gloss\": \"house\"}]}",
            .message = "住房",
        },
        {
            .file = "elements.json",
            .text =
                "[{\"name\": \"水元素\", \"gloss\": \"w\", \"emoji\": \"💧\", \"colour\": \"blue\", "
                "\"light\": \"#FFFFFF\"}]",
            .message = "colour",
        },
        {
            .file = "fusion.json",
            .text = "[{\"small\": \"住房\", \"big\": \"没有这种\"}]",
            .message = "没有这种",
        },
    };
    for (const Breakage& breakage : cases) {
        const fs::path sources = copySources();
        // The unnamed stream closes at the end of this statement, so the text is on disk before
        // the generator starts.
        std::ofstream(sources / breakage.file, std::ios::trunc) << breakage.text;
        const fs::path out = root_ / ("out_" + breakage.file);
        const RunResult run = runAssetgen({"--source", sources.string(), "--out", out.string()});
        EXPECT_EQ(run.status, 1) << breakage.file;
        EXPECT_NE(run.errors.find(breakage.message), std::string::npos)
            << breakage.file << ": " << run.errors;
        // Not even the output folder may exist, so the tables have to be checked before anything
        // is created.
        EXPECT_FALSE(fs::exists(out)) << breakage.file;
        // Makes room for copySources in the next round and keeps one breakage from reaching the
        // next case.
        fs::remove_all(sources);
    }
}

TEST_F(AssetgenRun, override_files_replace_generated_ones) {
    const fs::path sources = copySources();
    fs::create_directories(sources / "override" / "Sprite" / "水");
    // This text is no PNG, so finding it unchanged in the output shows that an override is taken
    // over byte for byte, without being decoded or encoded again.
    const std::string artist = "an artist's picture";
    std::ofstream(sources / "override" / "Sprite" / "水" / "单水.png", std::ios::binary) << artist;
    const fs::path out = root_ / "out";
    const RunResult run =
        runAssetgen({"--source", sources.string(), "--out", out.string(), "--only", "Sprite/水/"});
    ASSERT_EQ(run.status, 0) << run.errors;
    const auto replaced = readBytes(out / "Sprite" / "水" / "单水.png");
    ASSERT_TRUE(replaced);
    EXPECT_EQ(std::string(replaced->begin(), replaced->end()), artist);
    // A neighbour in the same folder has no override and must still be a real generated picture.
    const auto other = readBytes(out / "Sprite" / "水" / "中心水.png");
    ASSERT_TRUE(other);
    EXPECT_TRUE(Image::decodePng(*other, nullptr));
}

// Status 2 stands for wrong arguments, here a --source without its value and an --out without
// --source. It differs from the 1 that a broken table gives.
TEST_F(AssetgenRun, bad_arguments_are_refused) {
    EXPECT_EQ(runAssetgen({"--source"}).status, 2);
    EXPECT_EQ(runAssetgen({"--out", (root_ / "x").string()}).status, 2);
    EXPECT_EQ(runAssetgen({"--help"}).status, 0);
}

}  // namespace
}  // namespace assetgen::test
