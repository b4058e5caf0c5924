#pragma once
// Reading the generated asset folder in tests: files by resource path,
// decoded pictures, WAV headers, and running the generator itself.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tools/assetgen/image.h"
#include "tools/assetgen/tables.h"
#include "tools/assetgen/wav.h"

namespace assetgen::test {

std::filesystem::path assetDir();
std::filesystem::path sourceDir();
const Tables& sourceTables();

std::optional<std::vector<uint8_t>> readBytes(const std::filesystem::path& path);
// The picture at a resource path ("Sprite/水/单水"), decoded; nothing if missing or broken.
std::optional<Image> picture(const std::string& resourcePath);
std::optional<WavInfo> clip(const std::string& resourcePath);

struct RunResult {
    int status = -1;
    std::string errors;  // what the program wrote to stderr
};
// Runs assetgen with the arguments, without a shell.
RunResult runAssetgen(const std::vector<std::string>& args);

}  // namespace assetgen::test
