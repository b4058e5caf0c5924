#pragma once
// TownPhoto: the camera button of the game screen, and F12 there. A photo
// is the whole map framed to fit, drawn by a camera of its own (so without
// the tool bar and the other screen-space buttons) at twice the screen's
// size, saved as a PNG into the user's pictures folder under "Tiny Town/",
// named by the date and time it was taken. The frame that takes it only
// draws it; encoding and writing run on the PhotoWriter's thread, and their
// outcome is logged when it comes back ("Photo saved: FILE"). The screen
// flashes white and the shutter sounds.

#include <chrono>
#include <filesystem>
#include <optional>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace engine {
class Object;
}

namespace town {

class TownPhoto : public engine::Behaviour {
    ENGINE_COMPONENT(TownPhoto)
  public:
    static constexpr float kFlashSeconds = 0.4f;
    static constexpr const char* kFolderName = "Tiny Town";
    static constexpr const char* kShutterSound = "按钮音效/快门";

    // The white overlay that flashes; inactive between photos.
    engine::Handle<engine::Object> flash;

    void visitFields(engine::FieldVisitor& v) override;
    void awake() override;
    void update() override;

    // Takes a photo now; the file it is being written to, none (with an
    // error line) when there is no map or no pictures folder.
    std::optional<std::filesystem::path> TakePhoto();

    // The folder photos go to: <pictures folder>/Tiny Town.
    static std::optional<std::filesystem::path> PhotoFolder();
    // A free name in `folder` for a photo taken at `when`:
    // "2026-12-24 15-04-05.png", then "... (2).png" and on within a second.
    static std::filesystem::path PhotoFile(const std::filesystem::path& folder,
                                           std::chrono::system_clock::time_point when);
    // The world rectangle a photo shows: the map's cells with a margin, the
    // buildings standing on the far row included; none without cells.
    std::optional<engine::Rect> MapFrame() const;

  private:
    void startFlash();
    void logOutcomes();

    float flashLeft_ = 0;
};

}  // namespace town
