/*
 * Maps between world units and the pixels of whatever the camera draws into, and finds a context's
 * enabled cameras. Every conversion goes through worldToScreenMatrix, which takes its scale and
 * centre from pixelSize, so results change with the current target. Cameras enter the context's
 * CameraList in onEnable and leave it in onDisable; allCameras and main read that list.
 */
#include "engine/render/camera.h"

#include <algorithm>

#include "engine/core/context.h"
#include "engine/core/object.h"
#include "engine/render/camera_list.h"
#include "engine/render/render_system.h"
#include "engine/render/render_target.h"

namespace engine {

const EnumInfo& EnumNames<CameraClearFlags>::info() {
    // The numbers must stay equal to the enumerators' values in the header.
    static const EnumInfo names{{{"Skybox", 1}, {"SolidColor", 2}, {"Depth", 3}, {"Nothing", 4}}};
    return names;
}

void Camera::visitFields(FieldVisitor& v) {
    v.visit("clearFlags", clearFlags);
    v.visit("backgroundColor", backgroundColor);
    v.visit("orthographicSize", orthographicSize);
    v.visit("depth", depth);
}

Vec2 Camera::pixelSize() const {
    // The target being drawn right now wins over the camera's own texture, so a capture is laid
    // out for its own size.
    if (drawingInto_) return {float(drawingInto_->width()), float(drawingInto_->height())};
    if (targetTexture_) return {float(targetTexture_->width()), float(targetTexture_->height())};
    if (auto* system = context().findSingle<RenderSystem>()) {
        const Vec2 size = system->screenSize();
        if (size.x > 0 && size.y > 0) return size;
    }
    return kDefaultFrameSize;
}

float Camera::aspect() const {
    const Vec2 size = pixelSize();
    return size.y > 0 ? size.x / size.y : 1.0f;
}

Affine2 Camera::worldToScreenMatrix() const {
    const Vec2 size = pixelSize();
    // The floor keeps a zero or negative size from dividing by zero or flipping the view. At 720
    // pixels high and size 5, a unit is 72 pixels.
    const float pixelsPerUnit = size.y / (2.0f * std::max(orthographicSize, 1e-4f));
    const Vec2 position = transform().position().xy();
    // Applied right to left: move the camera to the origin, undo its rotation, then scale and
    // shift to the frame's centre. In a 1280 x 720 frame, a point one unit right of an unrotated
    // camera lands at x = 712.
    return Affine2::trs(size * 0.5f, 0, {pixelsPerUnit, pixelsPerUnit}) *
           Affine2::trs({0, 0}, -transform().rotation(), {1, 1}) *
           Affine2::trs(-position, 0, {1, 1});
}

Vec3 Camera::worldToScreenPoint(Vec3 world) const {
    const Vec2 screen = worldToScreenMatrix().apply(world.xy());
    return {screen.x, screen.y, world.z - transform().position().z};
}

Vec3 Camera::screenToWorldPoint(Vec3 screen) const {
    const Vec2 world = worldToScreenMatrix().inverse().apply(screen.xy());
    return {world.x, world.y, transform().position().z + screen.z};
}

Rect Camera::worldBounds() const {
    const Vec2 size = pixelSize();
    const Affine2 toWorld = worldToScreenMatrix().inverse();
    // All four corners are needed, since under rotation any of them can be an extreme.
    const Vec2 corners[4] = {toWorld.apply({0, 0}), toWorld.apply({0, size.y}), toWorld.apply(size),
                             toWorld.apply({size.x, 0})};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vec2& c : corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

Camera* Camera::main(Context& context) {
    const auto cameras = allCameras(context);
    for (Camera* c : cameras) {
        // The first match in enabling order wins when several cameras carry the tag.
        if (c->object().compareTag("MainCamera")) return c;
    }
    return cameras.empty() ? nullptr : cameras.front();
}

Camera* Camera::main() { return main(Context::current()); }

std::vector<Camera*> Camera::allCameras(Context& context) {
    auto* list = context.findSingle<CameraList>();
    if (!list) return {};
    auto cameras = list->cameras();
    // Filters a copy, so the context's list keeps its entries.
    std::erase_if(cameras, [](Camera* c) { return !c->isActiveAndEnabled(); });
    return cameras;
}

std::vector<Camera*> Camera::allCameras() { return allCameras(Context::current()); }

void Camera::onEnable() { context().single<CameraList>().add(*this); }

void Camera::onDisable() {
    // Without a list there is nothing to leave, so none is asked for.
    if (auto* list = context().findSingle<CameraList>()) list->remove(*this);
}

}  // namespace engine
