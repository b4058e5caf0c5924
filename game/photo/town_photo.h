#pragma once
// TownPhoto: the camera button of the game screen, and F12 there. A photo
// is the whole map framed to fit, drawn by a camera of its own (so without
// the tool bar and the other screen-space buttons) at twice the screen's
// size, saved as a PNG into the user's pictures folder under "Tiny Town/",
// named by the date and time it was taken. The screen flashes white and the
// shutter sounds at once; the photo is then drawn a band of rows per frame
// (BandedCapture), so that taking it never holds up a frame, and encoding
// and writing run on the PhotoWriter's thread, whose outcome is logged when
// it comes back ("Photo saved: FILE"). Photos taken in quick succession are
// drawn one after the other.

#include <chrono>
#include <deque>
#include <filesystem>
#include <optional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "game/photo/banded_capture.h"

namespace engine {
class Object;
}

namespace town {

class TownPhoto : public engine::Behaviour {
    ENGINE_COMPONENT(TownPhoto)
  public:
    static constexpr float kFlashSeconds = 0.4f;
    // Pixels drawn per frame while a photo is being taken (a band of rows):
    // a band costs a few milliseconds, where the whole photo at once holds up
    // its frame for two frames' time or more (bench_photo).
    static constexpr int kBandPixels = 256 * 1024;
    static constexpr const char* kFolderName = "Tiny Town";
    static constexpr const char* kShutterSound = "按钮音效/快门";

    // The white overlay that flashes; inactive between photos.
    engine::Handle<engine::Object> flash;

    void visitFields(engine::FieldVisitor& v) override;
    void awake() override;
    void update() override;
    // Photos not drawn yet when the game screen closes are not saved (logged).
    void onDestroy() override;

    // Takes a photo now: the map as it is in this and the next few frames.
    // The file it will be written to; none (with an error line) when there
    // is no map or no pictures folder.
    std::optional<std::filesystem::path> TakePhoto();

    // The folder photos go to: <pictures folder>/Tiny Town.
    static std::optional<std::filesystem::path> PhotoFolder();
    // A free name in `folder` for a photo taken at `when`:
    // "2026-12-24 15-04-05.png", then "... (2).png" and on within a second;
    // free means no file or temporary of that name and not in `reserved`
    // (the photos still being drawn).
    static std::filesystem::path PhotoFile(const std::filesystem::path& folder,
                                           std::chrono::system_clock::time_point when,
                                           const std::vector<std::filesystem::path>& reserved = {});
    // The world rectangle a photo shows: the map's cells with a margin, the
    // buildings standing on the far row included; none without cells.
    std::optional<engine::Rect> MapFrame() const;
    // How a width x height photo looks at `frame`: all of it, centred.
    CaptureView PhotoView(const engine::Rect& frame, int width, int height) const;
    // Photos taken and not yet whole (being drawn band by band).
    std::size_t PhotosBeingDrawn() const { return pending_.size(); }

  private:
    struct Pending {
        std::filesystem::path file;
        BandedCapture capture;
    };

    // One band of the oldest photo being drawn; handed to the writer when whole.
    void drawPendingBand();
    void startFlash();
    void logOutcomes();

    float flashLeft_ = 0;
    std::deque<Pending> pending_;
};

}  // namespace town
