#pragma once
// The runtime asset folder being written. A resource path such as
// "Sprite/水/单水" becomes the file <root>/Sprite/水/单水.png; pictures may get a
// sidecar <path>.sprite.json with their pivot and pixels per world unit. Every
// file is written to a temporary name and renamed into place, and recorded for
// the manifest. Safe to use from several painter threads.

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "tools/assetgen/image.h"

namespace assetgen {

struct SpriteInfo {
    double pivotX = 0.5, pivotY = 0.5;  // 0..1 of the picture, origin bottom-left
    double ppu = 100;                   // pixels per world unit
};

class OutputFolder {
  public:
    explicit OutputFolder(std::filesystem::path root);

    const std::filesystem::path& root() const { return root_; }
    std::filesystem::path pathOf(const std::string& resourcePath, const std::string& ext) const;

    // Writes bytes to <root>/<relative>; false (and a log line) on failure.
    bool writeFile(const std::string& relative, const std::vector<uint8_t>& bytes);
    bool writePicture(const std::string& resourcePath, const Image& image,
                      const SpriteInfo& info = {});
    bool writeText(const std::string& relative, const std::string& text);

    // Every file written so far, sorted.
    std::vector<std::string> written() const;
    int failures() const;

  private:
    std::filesystem::path root_;
    mutable std::mutex mutex_;
    std::vector<std::string> written_;
    int failures_ = 0;
};

}  // namespace assetgen
