#pragma once
// What kind of device the process presents itself as. The default is the
// Linux desktop; the phone profiles run the phone code paths on the desktop
// (touch emulated from the mouse).

#include <optional>
#include <string_view>

namespace engine {

enum class DeviceProfile { Desktop, Android, Ios };
// Platforms by the names the framework gives them.
enum class RuntimePlatform { LinuxPlayer, Android, IPhonePlayer };
enum class DeviceType { Desktop, Handheld };

// "desktop", "android", "ios" (letter case ignored).
std::optional<DeviceProfile> deviceProfileFromName(std::string_view name);
const char* deviceProfileName(DeviceProfile profile);
const char* runtimePlatformName(RuntimePlatform platform);
const char* deviceTypeName(DeviceType type);

RuntimePlatform platformOf(DeviceProfile profile);
DeviceType deviceTypeOf(DeviceProfile profile);

}  // namespace engine
