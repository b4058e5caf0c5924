/*
 * Keeps one 32-bit surface in memory and a software renderer that draws straight into it. The
 * constructor and resize both go through create, which replaces the two together, and
 * presentedFrame copies the surface out into a Bitmap. The surface belongs to this class and has
 * to outlive the renderer.
 */
#include "engine/render/headless_backend.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/core/log.h"

namespace engine {

HeadlessBackend::HeadlessBackend(int width, int height, Log& log) : SdlRenderBackend(log) {
    create(width, height);
}

HeadlessBackend::~HeadlessBackend() {
    // The renderer goes before the surface, since it draws into the surface's pixels.
    releaseRenderer();
    if (surface_) SDL_FreeSurface(surface_);
}

void HeadlessBackend::create(int width, int height) {
    releaseRenderer();
    if (surface_) SDL_FreeSurface(surface_);
    // Sizes are raised to at least 1, so 0 x 600 becomes 1 x 600.
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, width), std::max(1, height), 32,
                                              SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr;
    if (!renderer) {
        log().error(std::string("Render: no software renderer for a ") + std::to_string(width) +
                    "x" + std::to_string(height) + " frame (" + SDL_GetError() +
                    "); nothing is drawn");
        // surface_ may still be set here when only the renderer failed, which is why
        // presentedFrame checks both.
        return;
    }
    // Pictures in the frame's own format blend through SDL's fastest path.
    attachRenderer(renderer, SDL_PIXELFORMAT_RGBA32, true, surface_);
}

void HeadlessBackend::resize(int width, int height) {
    if (surface_ && surface_->w == width && surface_->h == height) return;
    create(width, height);
}

Vec2 HeadlessBackend::screenSize() const {
    if (!surface_) return {0, 0};
    return {float(surface_->w), float(surface_->h)};
}

std::optional<Bitmap> HeadlessBackend::presentedFrame() {
    if (!renderer() || !surface_) return std::nullopt;
    // The software renderer queues its commands: make them land first.
    SDL_RenderFlush(renderer());
    Bitmap frame;
    frame.width = surface_->w;
    frame.height = surface_->h;
    const std::size_t rowBytes = static_cast<std::size_t>(frame.width) * 4;
    frame.pixels.resize(rowBytes * frame.height);
    const auto* source = static_cast<const std::uint8_t*>(surface_->pixels);
    // Rows are copied one at a time because pitch may be larger than width * 4.
    for (int row = 0; row < frame.height; ++row) {
        std::memcpy(frame.pixels.data() + row * rowBytes, source + row * surface_->pitch, rowBytes);
    }
    return frame;
}

}  // namespace engine
