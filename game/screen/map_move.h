#pragma once
// MapMove: pans the map camera with one finger (or the mouse) and zooms it
// with a two-finger pinch, on the camera's own object. The map follows the
// finger at 108 screen pixels per world unit whatever the zoom, with no
// inertia; a pan never moves the camera further out once its view passes
// the bounds x ±25, y ±20 (the orthographic size bounds both axes). A pinch
// zooms by one world unit of orthographic size per 100 pixels of finger
// distance, closing only below size 10 and spreading only above size 2.
//
// A press in the lower band of the UI canvas (canvas-local y below −270,
// where the tool bar sits) never starts a pan. Once a press has moved more
// than one pixel it is a drag: GameManager::canchange is cleared so that the
// release does not edit a cell, and set again on release.

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/math.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"

namespace town {

class MapMove : public engine::Behaviour {
    ENGINE_COMPONENT(MapMove)
  public:
    static constexpr float kPixelsPerUnit = 108;
    static constexpr float kPinchPixelsPerUnit = 100;
    static constexpr float kMinSize = 2;
    static constexpr float kMaxSize = 10;
    static constexpr float kBoundX = 25;
    static constexpr float kBoundY = 20;
    static constexpr float kLowerBand = -270;
    static constexpr float kDragPixels = 1;

    // Set in the scene; else the scene's first screen-space root canvas.
    engine::ComponentRef<engine::Canvas> canvas;
    engine::ComponentRef<engine::Camera> camera;
    engine::Vec3 lastclickpos;
    engine::Vec3 lastmappos;
    engine::Vec3 nextpos;
    engine::Vec3 v;
    engine::Vec2 lastLeftHandPos;
    engine::Vec2 lastRightHandPos;
    float handDistancke = 0;
    float lastHandDistance = 0;
    engine::Vec2 pos;
    bool mapmove = false;

    void start() override;
    void update() override;
    void visitFields(engine::FieldVisitor& v) override;

  private:
    // pinch() and press() return false when the frame's processing ends there.
    void beginPinch();
    void endPinch(engine::Camera& lens);
    bool pinch(engine::Camera& lens);
    bool press(engine::Camera& lens);
    void pan(engine::Camera& lens);
};

}  // namespace town
