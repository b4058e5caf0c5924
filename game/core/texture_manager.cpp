#include "game/core/texture_manager.h"

#include <fstream>
#include <iterator>
#include <vector>

#include "engine/core/context.h"
#include "engine/core/safe_files.h"
#include "engine/platform/app_info.h"
#include "engine/render/camera.h"
#include "engine/render/image_codec.h"
#include "engine/render/render_system.h"
#include "engine/render/render_target.h"
#include "game/core/map_name.h"

namespace town {

namespace {

constexpr int kPlaceholderSide = 8;
constexpr std::uint8_t kPlaceholderGrey = 200;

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

void TextureManager::PrintCamera(engine::Camera& camera, const std::string& path) {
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
    const std::vector<std::uint8_t> png = engine::encodePng(*pixels);
    if (png.empty()) {
        context_.log().error("Thumbnail " + file->string() + " not written: the PNG encoder failed");
        return;
    }
    // Unsynced: a thumbnail lost to a power cut reads back as a placeholder.
    const std::string_view bytes(reinterpret_cast<const char*>(png.data()), png.size());
    if (auto problem = engine::safe_files::replace(*file, bytes, engine::safe_files::Durability::Unsynced)) {
        context_.log().error("Thumbnail " + file->string() + " could not be written: " + *problem);
    }
}

std::shared_ptr<engine::Bitmap> TextureManager::ReadTexture(const std::string& path) {
    const auto file = thumbnailFile(path);
    if (!file) return Placeholder();
    if (!std::filesystem::exists(*file)) std::ofstream(*file, std::ios::binary);
    std::ifstream in(*file, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    if (bytes.empty()) return Placeholder();
    auto decoded = engine::decodeImage(bytes);
    if (!decoded) {
        context_.log().warning("Thumbnail " + file->string() +
                               " is not a picture: a placeholder is shown");
        return Placeholder();
    }
    return std::make_shared<engine::Bitmap>(std::move(*decoded));
}

}  // namespace town
