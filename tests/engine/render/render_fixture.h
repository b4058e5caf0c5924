/*
 * Builds a complete context around an in-memory frame and lets tests compare that frame exactly. A
 * test adds cameras and sprites through the fixture, calls frame(), and inspects the returned
 * bitmap with pixelAt, boundsOf or countOf. Bitmaps hold four bytes per pixel with the top row
 * first, while the helpers take y from the bottom; pixelAt and setPixel do that flip, and boundsOf
 * and countOf read through pixelAt.
 */
#pragma once
// The smallest rendering world: a context with the headless backend
// installed, and helpers to make pictures and to read the frame back by
// pixel (coordinates from the bottom-left, like the painter's).

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "engine/core/context.h"
#include "engine/core/object.h"
#include "engine/render/camera.h"
#include "engine/render/headless_backend.h"
#include "engine/render/install.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_renderer.h"

namespace engine::testing {

// Channels are ints so that a failed comparison prints numbers; a std::uint8_t would be streamed
// as a character.
struct Rgba {
    int r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Rgba&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Rgba& c) {
    return out << "(" << c.r << "," << c.g << "," << c.b << "," << c.a << ")";
}

// Channels are narrowed to bytes, so they must lie in 0..255.
inline std::shared_ptr<Bitmap> solidBitmap(int width, int height, Rgba color) {
    auto bitmap = std::make_shared<Bitmap>();
    bitmap->width = width;
    bitmap->height = height;
    // The cast comes first so that the whole product is computed in std::size_t rather than int.
    bitmap->pixels.resize(static_cast<std::size_t>(width) * height * 4);
    for (std::size_t i = 0; i < bitmap->pixels.size(); i += 4) {
        bitmap->pixels[i] = std::uint8_t(color.r);
        bitmap->pixels[i + 1] = std::uint8_t(color.g);
        bitmap->pixels[i + 2] = std::uint8_t(color.b);
        bitmap->pixels[i + 3] = std::uint8_t(color.a);
    }
    return bitmap;
}

// Pixel (x, y) of a bitmap, y counted from the bottom row.
inline Rgba pixelAt(const Bitmap& bitmap, int x, int yFromBottom) {
    // In a 200-row frame y 0 is row 199 and y 199 is row 0. Nothing is range-checked, so x and y
    // must lie inside the bitmap.
    const int row = bitmap.height - 1 - yFromBottom;
    const std::uint8_t* p = &bitmap.pixels[(static_cast<std::size_t>(row) * bitmap.width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

inline void setPixel(Bitmap& bitmap, int x, int yFromBottom, Rgba c) {
    const int row = bitmap.height - 1 - yFromBottom;
    std::uint8_t* p = &bitmap.pixels[(static_cast<std::size_t>(row) * bitmap.width + x) * 4];
    p[0] = std::uint8_t(c.r);
    p[1] = std::uint8_t(c.g);
    p[2] = std::uint8_t(c.b);
    p[3] = std::uint8_t(c.a);
}

// Pixel bounds (x0, y0 from the bottom, exclusive x1, y1) of the pixels
// whose colour matches `color` within `tolerance` per channel.
struct PixelBounds {
    // The exclusive ends make sizes plain differences: x0 140 and x1 180 is 40 pixels wide.
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    int width() const { return x1 - x0; }
    int height() const { return y1 - y0; }
    bool operator==(const PixelBounds&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const PixelBounds& b) {
    return out << "[" << b.x0 << "," << b.y0 << " .. " << b.x1 << "," << b.y1 << ")";
}

inline bool near(Rgba a, Rgba b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance && std::abs(a.a - b.a) <= tolerance;
}

// Empty when no pixel matches. The box spans all matches, however scattered, so it does not show
// holes; compare countOf with the box's area for that.
inline std::optional<PixelBounds> boundsOf(const Bitmap& frame, Rgba color, int tolerance = 0) {
    std::optional<PixelBounds> bounds;
    for (int y = 0; y < frame.height; ++y) {
        for (int x = 0; x < frame.width; ++x) {
            if (!near(pixelAt(frame, x, y), color, tolerance)) continue;
            if (!bounds) {
                // The first match seeds the box, because starting from zeros would pull x0 and y0
                // to the corner.
                bounds = PixelBounds{x, y, x + 1, y + 1};
                continue;
            }
            bounds->x0 = std::min(bounds->x0, x);
            bounds->y0 = std::min(bounds->y0, y);
            bounds->x1 = std::max(bounds->x1, x + 1);
            bounds->y1 = std::max(bounds->y1, y + 1);
        }
    }
    return bounds;
}

inline int countOf(const Bitmap& frame, Rgba color, int tolerance = 0) {
    int count = 0;
    for (int y = 0; y < frame.height; ++y) {
        // near() yields a bool, which adds 0 or 1.
        for (int x = 0; x < frame.width; ++x) count += near(pixelAt(frame, x, y), color, tolerance);
    }
    return count;
}

inline SpriteRef spriteOf(std::shared_ptr<Bitmap> bitmap, Vec2 pivot = {0.5f, 0.5f},
                          float pixelsPerUnit = 100) {
    auto sprite = std::make_shared<Sprite>();
    // The size must be read before the next line moves the bitmap pointer away.
    sprite->region = {0, 0, float(bitmap->width), float(bitmap->height)};
    sprite->bitmap = std::move(bitmap);
    sprite->pivot = pivot;
    sprite->pixelsPerUnit = pixelsPerUnit;
    return sprite;
}

constexpr double kFrame = 1.0 / 60.0;

constexpr Rgba kBlack{0, 0, 0, 255};
constexpr Rgba kRed{255, 0, 0, 255};
constexpr Rgba kGreen{0, 255, 0, 255};
constexpr Rgba kBlue{0, 0, 255, 255};
constexpr Rgba kWhite{255, 255, 255, 255};

// A context drawing into a width x height headless frame. A camera of
// orthographic size height / 200 maps one world unit to 100 pixels.
class RenderFixture : public ::testing::Test {
  protected:
    // Passing context.log() to the backend relies on context being declared, and so constructed,
    // before it.
    explicit RenderFixture(int width = 320, int height = 200)
        : backend(width, height, context.log()) {
        context.log().setEchoToStderr(false);
        render::install(context);
        system = &attachRenderBackend(context, backend);
    }

    Camera& addCamera(const char* name = "Main Camera", Vec2 position = {0, 0}) {
        Object& object = Object::createRoot(context, name);
        object.transform().setLocalPosition({position.x, position.y, -10});
        Camera& camera = object.addComponent<Camera>();
        // The orthographic size is half the visible height: 200 rows give 1, so 2 world units span
        // 200 pixels.
        camera.orthographicSize = backend.screenSize().y / 200.0f;
        camera.backgroundColor = {0, 0, 0, 1};
        return camera;
    }

    SpriteRenderer& addSprite(Object& parent, const char* name, SpriteRef sprite,
                              Vec2 position = {0, 0}) {
        Object& object = parent.createChild(name);
        object.transform().setLocalPosition({position.x, position.y, 0});
        SpriteRenderer& renderer = object.addComponent<SpriteRenderer>();
        renderer.sprite = std::move(sprite);
        return renderer;
    }

    // Each call renders again and returns its own copy, so an earlier shot keeps its pixels, and
    // draw counters rise with every call.
    Bitmap frame() {
        system->renderFrame();
        return system->readPixels();
    }

    // Declared before the backend, which uses its log; destruction runs in reverse, so the context
    // outlives the backend.
    Context context;
    HeadlessBackend backend;
    RenderSystem* system = nullptr;
};

}  // namespace engine::testing
