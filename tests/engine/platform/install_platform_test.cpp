// platform::install: the data folder, the application facts and the log file.

#include <gtest/gtest.h>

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

std::string readAll(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

EnvLookup environmentWithLang(std::string lang) {
    return [lang](const char* name) -> std::optional<std::string> {
        if (std::string_view(name) == "LANG") return lang;
        return std::nullopt;
    };
}

class InstallPlatformTest : public ::testing::Test {
  protected:
    testing::ScratchFolder scratch;
    PlatformOptions options;
    void SetUp() override {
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
        Context context;
        platform::install(context, options);
        ::testing::internal::CaptureStderr();
        context.log().info("info line");
        context.log().warning("warning line");
        context.log().error("error line");
        const std::string stderrText = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(stderrText, "[warning] warning line\n[error] error line\n");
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
    EXPECT_NE(readAll(*options.dataFolder / LogFile::kPreviousFileName).find("info line"),
              std::string::npos);
}

TEST_F(InstallPlatformTest, DataFolderThatCannotBeCreatedFailsWithALogLine) {
    std::ofstream(scratch.path() / "file") << "x";
    options.dataFolder = scratch.path() / "file" / "data";
    Context context;
    context.log().setEchoToStderr(false);
    EXPECT_EQ(platform::install(context, options), nullptr);
    ASSERT_FALSE(context.log().recent().empty());
    EXPECT_EQ(context.log().recent().back().level, LogLevel::Error);
    EXPECT_NE(
        context.log().recent().back().text.find("Persistent data folder could not be created"),
        std::string::npos);
}

}  // namespace
}  // namespace engine
