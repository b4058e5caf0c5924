/*
 * Keeps the facts given at construction, plus a screen size that stays 0 by 0 until it is set.
 */
#include "engine/platform/app_info.h"

#include <utility>

namespace engine {

AppInfo::AppInfo(DeviceProfile profile, SystemLanguage language, std::string applicationId,
                 std::filesystem::path persistentDataPath)
    : profile_(profile),
      language_(language),
      applicationId_(std::move(applicationId)),
      dataPath_(std::move(persistentDataPath)) {}

// The engine:: prefix is needed because the member hides the free function of the same name.
std::string AppInfo::systemLanguageName() const { return engine::systemLanguageName(language_); }

void AppInfo::setScreenSize(int width, int height) {
    // Each side is clamped separately: -5 by 600 becomes 0 by 600.
    screenWidth_ = width > 0 ? width : 0;
    screenHeight_ = height > 0 ? height : 0;
}

}  // namespace engine
