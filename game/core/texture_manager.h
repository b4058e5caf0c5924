#pragma once
// TextureManager: writes and reads the map thumbnails, PNG files in the
// persistent data folder named after their map (map_3 -> <folder>/map_3.png).
// A plain object of the engine context, created on first use of Main().
//
// Only map names ("map_" and digits) become file names: any other name is
// refused with an error line, so stored text can never point a file path
// elsewhere.
//
// A capture renders the camera at the screen's size (with the pictures the
// screen's frames already use) and hands it to a ThumbnailWriter: its
// thread shrinks it to the size the map list shows it at (the list's frame
// is 400 of the 1920 units of a canvas that scales with the screen's
// width), encodes it and writes it durably. The frame that captures waits
// for none of that. Until the file is written, ReadTexture gives the
// captured picture itself. A pause waits until every capture is on disk
// (see waitUntilWritten), as it waits for the preference store.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/assets.h"
#include "engine/core/math.h"
#include "game/core/thumbnail_writer.h"

namespace engine {
class Camera;
class Context;
}  // namespace engine

namespace town {

class TextureManager {
  public:
    explicit TextureManager(engine::Context& context);

    static TextureManager& Main();

    // The share of the screen's width the map list shows a thumbnail at.
    static constexpr float kShownShare = 400.0f / 1920.0f;
    // The size of the thumbnail of a screen of `screen` pixels.
    static engine::Vec2 ThumbnailSize(engine::Vec2 screen);

    // Renders the camera once at the screen's size and hands it over to be
    // written as the thumbnail of the map named `path`.
    void PrintCamera(engine::Camera& camera, const std::string& path);
    // Blocks until every capture so far is on disk or has failed (and its
    // failure is logged). False when one failed. A capture whose write
    // failed is kept and tried again here and at the next capture, so it
    // reaches the disk once there is room.
    bool waitUntilWritten();
    // What the last failed thumbnail write failed on, while a capture is
    // still unwritten; for a notice to the player. Logs the failures that
    // came in since the last look, as every call here does.
    std::optional<engine::safe_files::Problem> saveProblem();
    // The thumbnail of the map named `path`. A missing file is created empty;
    // an empty or undecodable file (or a refused name) gives a placeholder.
    std::shared_ptr<engine::Bitmap> ReadTexture(const std::string& path);

    // The picture shown for a thumbnail that cannot be read.
    static std::shared_ptr<engine::Bitmap> Placeholder();
    // The thumbnail file of the map named `path`; none (with an error line)
    // for a name that is no map name or without a persistent data folder.
    std::optional<std::filesystem::path> thumbnailFile(const std::string& path) const;

  private:
    void logFailures();

    engine::Context& context_;
    ThumbnailWriter writer_;
    bool failureReported_ = false;
};

}  // namespace town
