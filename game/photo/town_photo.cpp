/*
 * Turns a click or F12 into a queued photo and works the queue off over later frames. TakePhoto()
 * fixes the file name and the view at once and adds them to pending_; update() then draws one band
 * per frame for the oldest entry. A whole picture goes to the PhotoWriter, and its outcome is
 * picked up by a later update(). The flash runs on its own timer and does not wait for the
 * drawing.
 */
#include "game/photo/town_photo.h"

#include <algorithm>
#include <ctime>
#include <limits>
#include <string>

#include "engine/core/context.h"
#include "engine/core/object.h"
#include "engine/core/scene_manager.h"
#include "engine/input/input.h"
#include "engine/platform/data_folder.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "game/audio/audio_manager.h"
#include "game/photo/photo_writer.h"

namespace town {

namespace {

constexpr const char* kCellsPath = "Map/MoveMap/Cells";
// Around the cells' centres: half a cell and a little air at the sides and
// below, the height of a building above the far row.
constexpr float kSideMargin = 2.0f;
constexpr float kBottomMargin = 1.2f;
constexpr float kTopMargin = 3.0f;
constexpr int kPhotoScale = 2;

// Without a render system the camera's default frame size stands in, so a photo still gets
// dimensions.
engine::Vec2 screenSize(engine::Context& context) {
    if (auto* render = context.findSingle<engine::RenderSystem>()) return render->screenSize();
    return engine::Camera::kDefaultFrameSize;
}

}  // namespace

void TownPhoto::visitFields(engine::FieldVisitor& v) { v.visit("flash", flash); }

void TownPhoto::awake() {
    if (auto* button = object().getComponent<engine::Button>())
        button->onClick.addListener([this] { TakePhoto(); });
}

// The flash code returns early in several places, so the work that must happen each frame comes
// before it. A photo taken with F12 gets its first band in the same frame, as TakePhoto() runs
// before drawPendingBand().
void TownPhoto::update() {
    logOutcomes();
    if (context().single<engine::Input>().keyDown(engine::Key::F12)) TakePhoto();
    drawPendingBand();
    if (flashLeft_ <= 0) return;
    // Unscaled time lets the flash fade at the same speed whatever the game's time scale.
    flashLeft_ -= static_cast<float>(context().clock().unscaledDeltaTime());
    engine::Object* overlay = flash.get();
    if (!overlay) return;
    if (flashLeft_ <= 0) {
        overlay->setActive(false);
        return;
    }
    if (auto* graphic = overlay->getComponent<engine::Graphic>())
        graphic->color.a = flashLeft_ / kFlashSeconds;
}

std::optional<engine::Rect> TownPhoto::MapFrame() const {
    engine::Object* cells = context().scenes().find(kCellsPath);
    if (!cells || cells->children().empty()) return std::nullopt;
    // The limits start reversed, so the first cell sets all four.
    float minX = std::numeric_limits<float>::max(), minY = minX;
    float maxX = std::numeric_limits<float>::lowest(), maxY = maxX;
    for (const auto& cell : cells->children()) {
        const engine::Vec3 at = cell->transform().position();
        minX = std::min(minX, at.x);
        maxX = std::max(maxX, at.x);
        minY = std::min(minY, at.y);
        maxY = std::max(maxY, at.y);
    }
    // Cells with centres from (0, 0) to (10, 6) give a rectangle starting at (-2, -1.2), 14 wide
    // and 10.2 high.
    return engine::Rect{minX - kSideMargin, minY - kBottomMargin,
                        maxX - minX + 2 * kSideMargin, maxY - minY + kBottomMargin + kTopMargin};
}

CaptureView TownPhoto::PhotoView(const engine::Rect& frame, int width, int height) const {
    // The main camera's colours, none of its pan and zoom.
    CaptureView view;
    // The depth of -10 holds only when there is no main camera; otherwise that camera's own depth
    // replaces it below.
    view.center = {frame.center().x, frame.center().y, -10};
    if (engine::Camera* main = engine::Camera::main(context())) {
        view.backgroundColor = main->backgroundColor;
        view.clearFlags = main->clearFlags;
        view.center.z = main->object().transform().position().z;
    }
    const float aspect = static_cast<float>(width) / static_cast<float>(std::max(1, height));
    // Takes the larger of the half height and the half height needed to fit the width, so nothing
    // is cut off. At an aspect of 2, a 14 x 10.2 frame gives max(5.1, 3.5) = 5.1, while one 30
    // wide gives 7.5.
    view.orthographicSize = std::max(frame.height / 2, frame.width / 2 / aspect);
    return view;
}

// Both checks come before anything is queued, so a refused photo causes no flash or sound. The
// returned path is a promise only: the file appears after the last band is drawn and the writer
// has finished.
std::optional<std::filesystem::path> TownPhoto::TakePhoto() {
    const auto frame = MapFrame();
    if (!frame) {
        context().log().error("Photo not taken: there is no map on the screen");
        return std::nullopt;
    }
    const auto folder = PhotoFolder();
    if (!folder) {
        context().log().error("Photo not taken: no pictures folder (no home folder)");
        return std::nullopt;
    }
    const engine::Vec2 screen = screenSize(context());
    const int width = static_cast<int>(screen.x) * kPhotoScale;
    const int height = static_cast<int>(screen.y) * kPhotoScale;
    const CaptureView view = PhotoView(*frame, width, height);
    // At a width of 2560 pixels, 262144 / 2560 gives bands of 102 rows. A picture wider than the
    // budget still gets one row per frame.
    const int bandRows = std::max(1, kBandPixels / width);

    // Photos still being drawn have nothing on disk, so their names are passed along; otherwise
    // two photos within one second would get the same file.
    std::vector<std::filesystem::path> reserved;
    for (const Pending& photo : pending_) reserved.push_back(photo.file);
    const auto file = PhotoFile(*folder, std::chrono::system_clock::now(), reserved);
    pending_.push_back({file, BandedCapture(view, width, height, bandRows)});
    context().log().info("Photo taken: " + file.string());
    startFlash();
    if (AudioManager* audio = AudioManager::Main()) audio->AddPlay(kShutterSound, 0);
    return file;
}

std::optional<std::filesystem::path> TownPhoto::PhotoFolder() {
    auto pictures = engine::userPicturesFolder(engine::processEnvironment());
    if (!pictures) return std::nullopt;
    return *pictures / kFolderName;
}

std::filesystem::path TownPhoto::PhotoFile(const std::filesystem::path& folder,
                                           std::chrono::system_clock::time_point when,
                                           const std::vector<std::filesystem::path>& reserved) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    std::tm local{};
    // localtime_r fills the caller's own struct instead of a buffer shared with other calls.
    localtime_r(&seconds, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H-%M-%S", &local);
    std::filesystem::path file = folder / (std::string(stamp) + ".png");
    // Given to exists() so that a failed check does not throw.
    std::error_code error;
    const auto taken = [&](const std::filesystem::path& name) {
        return std::filesystem::exists(name, error) ||
               std::filesystem::exists(name.string() + ".part", error) ||
               std::find(reserved.begin(), reserved.end(), name) != reserved.end();
    };
    for (int n = 2; taken(file); ++n) {
        file = folder / (std::string(stamp) + " (" + std::to_string(n) + ").png");
    }
    return file;
}

// Only photos still in pending_ are lost; those already handed to the PhotoWriter have left the
// queue.
void TownPhoto::onDestroy() {
    for (const Pending& photo : pending_) {
        context().log().warning("Photo " + photo.file.string() +
                                " not saved: the map was closed before it was drawn");
    }
    pending_.clear();
}

void TownPhoto::drawPendingBand() {
    if (pending_.empty()) return;
    Pending& photo = pending_.front();
    if (!photo.capture.drawNextBand(context())) return;
    // A capture that failed arrives here as an empty picture; the writer answers it with "nothing
    // was drawn", which logOutcomes() reports. The entry is removed last because photo refers into
    // the queue.
    context().single<PhotoWriter>().write(photo.file, photo.capture.take());
    pending_.pop_front();
}

// A second photo during a flash starts it again at full length and full white.
void TownPhoto::startFlash() {
    flashLeft_ = kFlashSeconds;
    if (engine::Object* overlay = flash.get()) {
        overlay->setActive(true);
        if (auto* graphic = overlay->getComponent<engine::Graphic>()) graphic->color.a = 1;
    }
}

void TownPhoto::logOutcomes() {
    // There may be no writer yet, and then there is nothing to report.
    auto* writer = context().findSingle<PhotoWriter>();
    if (!writer) return;
    for (const PhotoWriter::Outcome& outcome : writer->takeOutcomes()) {
        if (outcome.saved) {
            context().log().info("Photo saved: " + outcome.file.string());
        } else {
            context().log().error("Photo " + outcome.file.string() +
                                  " could not be saved: " + outcome.problem);
        }
    }
}

}  // namespace town
