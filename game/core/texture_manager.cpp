/*
 * Takes pictures of a camera's view, hands them to the thumbnail writer and gives them back for
 * display. PrintCamera() and ReadTexture() both get their path from thumbnailFile(), which turns
 * away bad names. ReadTexture() asks the writer for an unwritten capture before it opens the file,
 * so a new picture shows at once. The writer's failures reach the log through logFailures(), which
 * runs on the caller's thread during captures, waits, problem queries and reads.
 */
#include "game/core/texture_manager.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

#include "engine/core/context.h"
#include "engine/core/safe_files.h"
#include "engine/platform/app_info.h"
#include "engine/render/camera.h"
#include "engine/render/image_codec.h"
#include "engine/render/render_system.h"
#include "engine/render/render_target.h"
#include "game/base/map_name.h"

namespace town {

namespace {

constexpr int kPlaceholderSide = 8;
// Far beyond any thumbnail (a PNG at the shown size is tens of KB).
constexpr std::size_t kMaxFileBytes = 16 * 1024 * 1024;
constexpr std::uint8_t kPlaceholderGrey = 200;

// Falls back step by step: the render system, then the platform's screen once it has a width, then
// the camera's default frame.
engine::Vec2 screenSizeOf(engine::Context& context) {
    if (auto* render = context.findSingle<engine::RenderSystem>()) return render->screenSize();
    if (auto* info = context.findSingle<engine::AppInfo>(); info && info->screenWidth() > 0) {
        return info->screenSize();
    }
    return engine::Camera::kDefaultFrameSize;
}

}  // namespace

TextureManager::TextureManager(engine::Context& context) : context_(context) {}

TextureManager& TextureManager::Main() {
    auto& context = engine::Context::current();
    if (auto* existing = context.findSingle<TextureManager>()) return *existing;
    return context.setSingle(std::make_shared<TextureManager>(context));
}

std::shared_ptr<engine::Bitmap> TextureManager::Placeholder() {
    auto bitmap = std::make_shared<engine::Bitmap>();
    bitmap->width = kPlaceholderSide;
    bitmap->height = kPlaceholderSide;
    bitmap->pixels.assign(static_cast<std::size_t>(kPlaceholderSide) * kPlaceholderSide * 4,
                          kPlaceholderGrey);
    return bitmap;
}

std::optional<std::filesystem::path> TextureManager::thumbnailFile(const std::string& path) const {
    // Checked before the join, because an absolute name would replace the folder instead of being
    // put under it.
    if (!IsMapName(path)) {
        context_.log().error("Thumbnail name \"" + path + "\" is not a map name: refused");
        return std::nullopt;
    }
    const auto* info = context_.findSingle<engine::AppInfo>();
    if (!info || info->persistentDataPath().empty()) {
        context_.log().error("Thumbnail " + path + ": no persistent data folder");
        return std::nullopt;
    }
    return info->persistentDataPath() / (path + ".png");
}

// A 1920 x 1080 screen gives 400 x 225. The floor of 1 keeps a tiny screen from rounding to 0, a
// size the writer drops.
engine::Vec2 TextureManager::ThumbnailSize(engine::Vec2 screen) {
    return {std::max(1.0f, std::round(screen.x * kShownShare)),
            std::max(1.0f, std::round(screen.y * kShownShare))};
}

void TextureManager::PrintCamera(engine::Camera& camera, const std::string& path) {
    logFailures();
    // Queued ahead of the new capture, so an older kept picture of the same file is replaced by it
    // or written before it.
    writer_.retryFailed();
    const auto file = thumbnailFile(path);
    if (!file) return;
    const engine::Vec2 size = screenSizeOf(context_);
    engine::RenderTarget target(static_cast<int>(size.x), static_cast<int>(size.y));
    engine::renderCameraInto(camera, target);
    const auto& pixels = target.bitmap();
    if (!pixels || pixels->empty()) {
        context_.log().error("Thumbnail " + file->string() + " not written: nothing was rendered");
        return;
    }
    const engine::Vec2 shown = ThumbnailSize(size);
    writer_.write(*file, pixels, static_cast<int>(shown.x), static_cast<int>(shown.y));
}

bool TextureManager::waitUntilWritten() {
    // Put back in the queue first, so that the wait covers the kept pictures too. The result is
    // also false when a write failed since the last wait and its retry has now succeeded.
    writer_.retryFailed();
    const bool written = writer_.waitUntilWritten();
    logFailures();
    return written;
}

std::optional<engine::safe_files::Problem> TextureManager::saveProblem() {
    logFailures();
    return writer_.problem();
}

// A full disk fails every capture alike: the first failure of a run of them
// is logged, and the write that ends the run says so.
void TextureManager::logFailures() {
    // Taking empties the writer's list even when nothing is logged, so repeats within a run are
    // dropped.
    const std::vector<ThumbnailWriter::Failure> failures = writer_.takeFailures();
    if (!failures.empty() && !failureReported_) {
        failureReported_ = true;
        context_.log().error("Thumbnail " + failures.front().file.string() +
                             " could not be written: " + failures.front().problem.text +
                             "; the picture is kept and written again later");
    }
    // The run ends only when no picture is still kept; a retry in progress does not count as
    // success.
    if (failureReported_ && failures.empty() && !writer_.problem()) {
        failureReported_ = false;
        context_.log().info("Thumbnails written again");
    }
}

std::shared_ptr<engine::Bitmap> TextureManager::ReadTexture(const std::string& path) {
    logFailures();
    const auto file = thumbnailFile(path);
    if (!file) return Placeholder();
    // A copy, so the caller may change its bitmap while the writer's thread still reads the
    // captured one.
    if (auto captured = writer_.pending(*file)) return std::make_shared<engine::Bitmap>(*captured);
    using State = engine::safe_files::ReadResult::State;
    engine::safe_files::ReadResult read = engine::safe_files::readRegular(*file, kMaxFileBytes);
    if (read.state == State::Missing) {
        engine::safe_files::writeNew(*file, "", engine::safe_files::Durability::Unsynced);
        return Placeholder();
    }
    if (read.state == State::Refused) {
        context_.log().warning("Thumbnail " + file->string() + " is refused (" + read.problem +
                               "): a placeholder is shown");
        return Placeholder();
    }
    // The empty file created above is a normal state, so it is caught before decoding and gives no
    // warning.
    if (read.bytes.empty()) return Placeholder();
    auto decoded = engine::decodeImage(std::span(
        reinterpret_cast<const std::uint8_t*>(read.bytes.data()), read.bytes.size()));
    if (!decoded) {
        context_.log().warning("Thumbnail " + file->string() +
                               " is not a picture: a placeholder is shown");
        return Placeholder();
    }
    return std::make_shared<engine::Bitmap>(std::move(*decoded));
}

}  // namespace town
