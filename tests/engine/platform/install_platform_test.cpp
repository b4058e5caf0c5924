// platform::install: the data folder, the application facts and the log file.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/core/context.h"
#include "engine/platform/app_info.h"
#include "engine/platform/install.h"
#include "engine/platform/log_file.h"
#include "engine/platform/url_opener.h"
#include "tests/support/scratch_folder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Installs the platform into fresh contexts and checks what it leaves behind: application facts, a
// URL opener, a data folder and log files. The fixture prepares options with a scratch folder and
// a fake environment, and each test alters one setting before installing. The log tests read the
// files back from disk, and need one context to end before the next starts on the same folder. The
// last test gives folders that cannot exist and expects the install to succeed all the same.
std::string readAll(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

EnvLookup environmentWithLang(std::string lang) {
    return [lang](const char* name) -> std::optional<std::string> {
        // Compares the text; comparing the pointers directly would not. Other variables read as
        // unset, so LANG alone sets the language.
        if (std::string_view(name) == "LANG") return lang;
        return std::nullopt;
    };
}

class InstallPlatformTest : public ::testing::Test {
  protected:
    testing::ScratchFolder scratch;
    PlatformOptions options;
    void SetUp() override {
        // Neither level exists yet, so install has to create the parent as well as the folder.
        options.dataFolder = scratch.path() / "nested" / "data";
        options.env = environmentWithLang("zh_TW.UTF-8");
        options.applicationId = "com.example.test";
    }
};

TEST_F(InstallPlatformTest, DeviceProfileLanguageAndDataFolder) {
    Context context;
    options.device = DeviceProfile::Android;
    AppInfo* info = platform::install(context, options);
    ASSERT_NE(info, nullptr);
    // The returned pointer is the context's own instance, so later lookups see the same facts.
    EXPECT_EQ(context.findSingle<AppInfo>(), info);
    EXPECT_EQ(info->platform(), RuntimePlatform::Android);
    EXPECT_EQ(info->deviceType(), DeviceType::Handheld);
    EXPECT_EQ(info->systemLanguageName(), "ChineseTraditional");
    EXPECT_EQ(info->applicationId(), "com.example.test");
    EXPECT_TRUE(std::filesystem::is_directory(*options.dataFolder));
    EXPECT_EQ(info->persistentDataPath(), *options.dataFolder);
}

TEST_F(InstallPlatformTest, LanguageOptionOverridesTheEnvironment) {
    Context context;
    // The fixture's environment says zh_TW, so Japanese can only come from this option.
    options.language = SystemLanguage::Japanese;
    EXPECT_EQ(platform::install(context, options)->systemLanguage(), SystemLanguage::Japanese);
    EXPECT_EQ(context.findSingle<AppInfo>()->platform(), RuntimePlatform::LinuxPlayer);
}

TEST_F(InstallPlatformTest, HeadlessRunsRecordUrls) {
    Context context;
    options.headless = true;
    platform::install(context, options);
    EXPECT_EQ(context.findSingle<UrlOpener>()->mode(), UrlOpener::Mode::RecordOnly);
}

TEST_F(InstallPlatformTest, LogGoesToTheFileAndOnlyWarningsAndErrorsToStderr) {
    {
        // The inner scope ends the first run. While it lived, a second install on the same folder
        // would be refused.
        Context context;
        platform::install(context, options);
        ::testing::internal::CaptureStderr();
        context.log().info("info line");
        context.log().warning("warning line");
        context.log().error("error line");
        const std::string stderrText = ::testing::internal::GetCapturedStderr();
        // An exact match, so an info line on stderr would fail here.
        EXPECT_EQ(stderrText, "[warning] warning line\n[error] error line\n");
        // Read while the context is still alive, so lines must reach the file without waiting for
        // it to close.
        const std::string fileText = readAll(*options.dataFolder / LogFile::kFileName);
        EXPECT_NE(fileText.find("[info] info line\n[warning] warning line\n[error] error line\n"),
                  std::string::npos);
    }
    // The next run starts a fresh file and keeps the previous one beside it.
    Context second;
    platform::install(second, options);
    second.log().info("second run");
    EXPECT_EQ(readAll(*options.dataFolder / LogFile::kFileName).find("info line"),
              std::string::npos);
    // The first run's line is gone from the current file and found in the previous one, so it was
    // moved rather than lost.
    EXPECT_NE(readAll(*options.dataFolder / LogFile::kPreviousFileName).find("info line"),
              std::string::npos);
}

// A data folder that is a file, or under one, cannot hold anything: the run
// goes on (saving fails, and the game says so), with one error line.
TEST_F(InstallPlatformTest, ADataFolderThatCannotBeMadeIsLoggedAndTheRunGoesOn) {
    // A regular file takes the place where the folder, or its parent, should go.
    std::ofstream(scratch.path() / "file") << "x";
    for (const fs::path& folder : {scratch.path() / "file", scratch.path() / "file" / "data"}) {
        SCOPED_TRACE(folder);
        options.dataFolder = folder;
        Context context;
        // Set before install, so the expected error stays out of the test output.
        context.log().setEchoToStderr(false);
        AppInfo* info = platform::install(context, options);
        // Null is the answer for a folder already in use; one that cannot be made still yields the
        // facts, with the requested path unchanged.
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->persistentDataPath(), folder);
        const auto& lines = context.log().recent();
        const auto errors = std::count_if(lines.begin(), lines.end(), [](const LogLine& line) {
            return line.level == LogLevel::Error;
        });
        EXPECT_EQ(errors, 1);
        // Both phrases must stand in the same line, so the path and the consequence are told
        // together.
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const LogLine& line) {
            return line.text.find("Persistent data folder could not be created: " +
                                  folder.string()) != std::string::npos &&
                   line.text.find("this run can save nothing") != std::string::npos;
        }));
        // The file in the way must still be there, neither deleted nor replaced by a folder.
        EXPECT_TRUE(fs::is_regular_file(scratch.path() / "file"));
    }
}

}  // namespace
}  // namespace engine
