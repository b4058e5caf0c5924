#pragma once
// An orthographic camera. It looks down the z axis at the xy plane from its
// object's position (its object's rotation turns the view); orthographicSize
// is half the height of the view in world units, and the width follows from
// the aspect of what it draws into: its targetTexture when it has one, else
// the screen. Screen points are pixels with the origin at the bottom-left.
//
// Every frame the render step draws the enabled cameras in order of depth
// (lower first): each clears according to clearFlags and draws the world.
// Cameras with a target texture draw into it before the screen cameras.

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class RenderTarget;
class RenderSystem;

enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

template <>
struct EnumNames<CameraClearFlags> {
    static const EnumInfo& info();
};

class Camera : public Behaviour {
    ENGINE_COMPONENT(Camera)
  public:
    // Frame size assumed when no render backend is installed.
    static constexpr Vec2 kDefaultFrameSize{1280, 720};

    float orthographicSize = 5;
    float depth = 0;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
    // SolidColor and Skybox (there are no skyboxes) clear to the background
    // colour; Depth and Nothing draw over what is there.
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;

    void visitFields(FieldVisitor& v) override;

    // None: the camera draws to the screen.
    const std::shared_ptr<RenderTarget>& targetTexture() const { return targetTexture_; }
    void setTargetTexture(std::shared_ptr<RenderTarget> target) {
        targetTexture_ = std::move(target);
    }

    // Size in pixels of what the camera draws into.
    Vec2 pixelSize() const;
    float aspect() const;

    Affine2 worldToScreenMatrix() const;
    // z of the result is the world point's distance in front of the camera.
    Vec3 worldToScreenPoint(Vec3 world) const;
    // z of the argument is the distance in front of the camera; the world
    // point lies at the camera's z plus that distance.
    Vec3 screenToWorldPoint(Vec3 screen) const;
    // The world rectangle the camera sees (its bounding box when rotated).
    Rect worldBounds() const;

    // The first enabled camera tagged "MainCamera", else the first enabled
    // camera; null when there is none.
    static Camera* main(Context& context);
    static Camera* main();
    // Enabled cameras, in the order they were enabled.
    static std::vector<Camera*> allCameras(Context& context);
    static std::vector<Camera*> allCameras();

    void onEnable() override;
    void onDisable() override;

  private:
    friend class RenderSystem;

    std::shared_ptr<RenderTarget> targetTexture_;
    // Set while the render step draws this camera into a target (captures).
    const RenderTarget* drawingInto_ = nullptr;
};

}  // namespace engine
