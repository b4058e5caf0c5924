#pragma once
// A UI canvas: the root of a tree of rectangles and the graphics on them.
//
// Screen-space canvases are drawn in screen pixels. An overlay canvas is
// drawn after every camera; a camera canvas (screenSpaceCamera with a
// worldCamera) is drawn right after that camera's world, into whatever the
// camera draws into, and without a camera it is an overlay. Among each
// group sortingOrder orders them, then scene order. Their root rectangle is
// fitted to the screen every frame: its size is the screen size divided by
// the scale factor (see CanvasScaler) and it is scaled by that factor, with
// its pivot at pivot * screen size. A root screen-space canvas that is a
// scene root therefore has world coordinates equal to screen pixels.
//
// A world-space canvas is a rectangle tree in world units, laid out and
// scaled as its template says, and drawn through the cameras like sprites;
// pointer positions reach it through its event camera (worldCamera, or the
// main camera when none is set).
//
// A canvas under another canvas is part of its parent canvas: only the
// topmost canvas of a tree is fitted, drawn as a root and sorted.
//
// The fit happens as soon as a screen-space canvas wakes. Code that adds a
// Canvas (an overlay by default) and then makes it world-space sets its
// rectangle after changing the mode; templates set the mode before waking.

#include <optional>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/math.h"
#include "engine/render/camera.h"

namespace engine {

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

template <>
struct EnumNames<RenderMode> {
    static const EnumInfo& info();
};

class Canvas : public Behaviour {
    ENGINE_COMPONENT(Canvas)
  public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    ComponentRef<Camera> worldCamera;
    int sortingOrder = 0;
    float planeDistance = 100;

    void visitFields(FieldVisitor& v) override;
    void awake() override;
    void onEnable() override;
    void onDisable() override;

    bool isScreenSpace() const { return renderMode != RenderMode::WorldSpace; }
    // True when no canvas sits above this one in the hierarchy.
    bool isRootCanvas() const;
    // The topmost canvas of this canvas's tree (this one when it is a root).
    Canvas& rootCanvas() const;

    // Fits a root screen-space canvas to the current screen and keeps its
    // screen-space root in step with the render mode. Runs when the canvas
    // wakes and at the start of the UI event and render stages.
    void refresh();

    // Canvas units to screen pixels, as last fitted (1 for world canvases).
    float scaleFactor() const { return scaleFactor_; }
    // Picture pixels per canvas unit for pictures of 100 pixels per unit.
    float referencePixelsPerUnit() const;

    // The camera a camera canvas is drawn by (none: it is an overlay).
    Camera* drawingCamera() const;
    // The camera that maps pointer positions onto a world-space canvas.
    Camera* eventCamera() const;
    // This canvas object's own space to screen pixels; none for a world
    // canvas without an event camera. A camera canvas drawn into a target of
    // another size than the screen is stretched onto it.
    std::optional<Affine2> canvasToScreen() const;

  private:
    void fitToScreen(Vec2 screen);
    void syncScreenRoot();

    float scaleFactor_ = 1;
    Vec2 fittedScreen_{};
};

}  // namespace engine
