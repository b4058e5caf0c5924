#pragma once
// A small runtime asset folder for runs of the whole app: the scene
// "Scenario" with a main camera, a world sprite, and an overlay canvas with
// a button (image and label) and an inactive panel.
//   Canvas/Play Button   200 x 100, centred at (740, 310) on a 1280 x 720 screen
//   Ball                 world (2, 1): on screen at (784, 432) through the camera
//   Sprite/Test/dot      a 4 x 4 picture

#include <filesystem>

namespace engine::testing {

constexpr const char* kFixtureScene = "Scenario";

void writeFixtureAssets(const std::filesystem::path& folder);

}  // namespace engine::testing
