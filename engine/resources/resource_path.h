#pragma once
// Resource paths name assets relative to the runtime asset folder, without
// extension: "Prefab/Game/1x1/住房", "Sprite/水/单水", "Audio/游戏音效/创建".
// A path that could leave the folder (absolute, "..", backslashes, control
// characters) is refused: paths are built from stored and downloaded text.

#include <string_view>

namespace engine {

bool isSafeResourcePath(std::string_view path);

}  // namespace engine
