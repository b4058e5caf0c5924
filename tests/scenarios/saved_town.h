#pragma once
// A data folder holding what a player leaves behind: one saved map with a
// house at 8_8, past the first open and the tutorial.

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/log.h"
#include "engine/prefs/preference_store.h"

namespace engine::testing {

inline void saveATown(const std::filesystem::path& data) {
    std::filesystem::create_directories(data);
    Log log;
    log.setEchoToStderr(false);
    PreferenceStore store(data / "prefs.dat", log);
    store.load();
    store.setInt("FirstOpenGame", 1);
    store.setInt("Teach", 1);
    store.setInt("mapnumber", 1);
    store.setString("Map_Number_1", "map_1");
    store.setString("map_1_8_8", "住房");
    ASSERT_TRUE(store.flushAndWait());
}

}  // namespace engine::testing
