/*
 * Keeps the Java names as compile-time strings, so that the code defining a class and the code
 * looking it up by name share one spelling.
 */
#pragma once
// The Java names of the Android host's classes and interfaces the game uses.

namespace town::host {

inline constexpr const char* kPlayerClass = "com.tinytown.player.GamePlayer";
inline constexpr const char* kZunoUtilsClass = "com.zunoland.plexa.android.ZunoUtils";
// Java's binary name of a nested type: `$`, not a dot, divides it from its outer class.
inline constexpr const char* kAlertListenerInterface =
    "com.zunoland.plexa.android.ZunoAlert$OnCloseListener";
inline constexpr const char* kAppManagerClass = "com.vornlabs.qmod.VornAppManager";
inline constexpr const char* kRemoteClientInterface = "com.vornlabs.qmod.IRemoteClient";
inline constexpr const char* kAnalyticsClass = "com.vornlabs.analytics.VornAnalyticsManager";
inline constexpr const char* kAdmobExtClass = "com.zunoland.plexa.admobext.AdmobExt";
inline constexpr const char* kAdsClientInterface =
    "com.zunoland.plexa.admobext.AdmobExt$IAdsClient";

}  // namespace town::host
