#pragma once
// Facts about the running application that the game asks for: platform,
// device type, system language, application id, persistent data folder and
// screen size. One instance lives in the context (platform::install puts it
// there); the screen size follows the render backend.

#include <filesystem>
#include <string>

#include "engine/core/math.h"
#include "engine/platform/device_profile.h"
#include "engine/platform/system_language.h"

namespace engine {

class AppInfo {
  public:
    AppInfo() = default;
    AppInfo(DeviceProfile profile, SystemLanguage language, std::string applicationId,
            std::filesystem::path persistentDataPath);

    DeviceProfile profile() const { return profile_; }
    RuntimePlatform platform() const { return platformOf(profile_); }
    DeviceType deviceType() const { return deviceTypeOf(profile_); }
    bool isDesktop() const { return deviceType() == DeviceType::Desktop; }
    SystemLanguage systemLanguage() const { return language_; }
    // "English", "ChineseSimplified", ...: the game tests these names.
    std::string systemLanguageName() const;
    const std::string& applicationId() const { return applicationId_; }
    // Absolute; the folder exists once platform::install has run.
    const std::filesystem::path& persistentDataPath() const { return dataPath_; }

    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }
    Vec2 screenSize() const {
        return {static_cast<float>(screenWidth_), static_cast<float>(screenHeight_)};
    }
    void setScreenSize(int width, int height);

  private:
    DeviceProfile profile_ = DeviceProfile::Desktop;
    SystemLanguage language_ = SystemLanguage::English;
    std::string applicationId_;
    std::filesystem::path dataPath_;
    int screenWidth_ = 0;
    int screenHeight_ = 0;
};

}  // namespace engine
