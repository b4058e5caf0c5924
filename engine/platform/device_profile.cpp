/*
 * Maps a device profile to the names and categories a run reports, and parses a profile back from
 * text. Parsing compares against the naming function's own output, so the two directions cannot
 * drift apart. Each switch has no default case and is followed by the desktop value, so an
 * out-of-range enum value still gets a usable answer.
 */
#include "engine/platform/device_profile.h"

#include "engine/core/ascii_case.h"

namespace engine {

// Tries the profiles in turn: "ANDROID" fails against "desktop", then matches "android". A new
// profile must be added to this list as well as to the switches, or its name will not parse.
std::optional<DeviceProfile> deviceProfileFromName(std::string_view name) {
    for (DeviceProfile p : {DeviceProfile::Desktop, DeviceProfile::Android, DeviceProfile::Ios}) {
        if (equalsIgnoringAsciiCase(name, deviceProfileName(p))) return p;
    }
    return std::nullopt;
}

const char* deviceProfileName(DeviceProfile profile) {
    switch (profile) {
        case DeviceProfile::Desktop:
            return "desktop";
        case DeviceProfile::Android:
            return "android";
        case DeviceProfile::Ios:
            return "ios";
    }
    return "desktop";
}

const char* runtimePlatformName(RuntimePlatform platform) {
    switch (platform) {
        case RuntimePlatform::LinuxPlayer:
            return "LinuxPlayer";
        case RuntimePlatform::Android:
            return "Android";
        case RuntimePlatform::IPhonePlayer:
            return "IPhonePlayer";
    }
    return "LinuxPlayer";
}

const char* deviceTypeName(DeviceType type) {
    return type == DeviceType::Desktop ? "Desktop" : "Handheld";
}

RuntimePlatform platformOf(DeviceProfile profile) {
    switch (profile) {
        case DeviceProfile::Desktop:
            return RuntimePlatform::LinuxPlayer;
        case DeviceProfile::Android:
            return RuntimePlatform::Android;
        case DeviceProfile::Ios:
            return RuntimePlatform::IPhonePlayer;
    }
    return RuntimePlatform::LinuxPlayer;
}

DeviceType deviceTypeOf(DeviceProfile profile) {
    return profile == DeviceProfile::Desktop ? DeviceType::Desktop : DeviceType::Handheld;
}

}  // namespace engine
