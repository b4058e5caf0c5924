#pragma once
// TextureManager: writes and reads the map thumbnails, PNG files in the
// persistent data folder named after their map (map_3 -> <folder>/map_3.png).
// A plain object of the engine context, created on first use of Main().
//
// Only map names ("map_" and digits) become file names: any other name is
// refused with an error line, so stored text can never point a file path
// elsewhere. A capture is written to a temporary file and renamed over the
// old thumbnail, so a crash mid-write never leaves half a picture.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/assets.h"

namespace engine {
class Camera;
class Context;
}  // namespace engine

namespace town {

class TextureManager {
  public:
    explicit TextureManager(engine::Context& context);

    static TextureManager& Main();

    // Renders the camera once at the screen's size and writes it as the
    // thumbnail of the map named `path`.
    void PrintCamera(engine::Camera& camera, const std::string& path);
    // The thumbnail of the map named `path`. A missing file is created empty;
    // an empty or undecodable file (or a refused name) gives a placeholder.
    std::shared_ptr<engine::Bitmap> ReadTexture(const std::string& path);

    // The picture shown for a thumbnail that cannot be read.
    static std::shared_ptr<engine::Bitmap> Placeholder();

  private:
    std::optional<std::filesystem::path> thumbnailFile(const std::string& path) const;

    engine::Context& context_;
};

}  // namespace town
