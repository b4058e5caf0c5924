#include "engine/ui/canvas.h"

#include "engine/core/context.h"
#include "engine/core/object.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/canvas_screen_root.h"
#include "engine/ui/live_canvases.h"
#include "engine/ui/screen_info.h"

namespace engine {

const EnumInfo& EnumNames<RenderMode>::info() {
    static const EnumInfo names{
        {{"screenSpaceOverlay", 0}, {"screenSpaceCamera", 1}, {"worldSpace", 2}}};
    return names;
}

void Canvas::visitFields(FieldVisitor& v) {
    v.visit("renderMode", renderMode);
    v.visit("worldCamera", worldCamera);
    v.visit("sortingOrder", sortingOrder);
    v.visit("planeDistance", planeDistance);
}

void Canvas::awake() { refresh(); }

void Canvas::onEnable() {
    context().single<LiveCanvases>().add(*this);
    syncScreenRoot();
}

void Canvas::onDisable() {
    context().single<LiveCanvases>().remove(*this);
    syncScreenRoot();
}

bool Canvas::isRootCanvas() const {
    for (const Object* o = object().parent(); o; o = o->parent()) {
        if (o->getComponent<Canvas>()) return false;
    }
    return true;
}

Canvas& Canvas::rootCanvas() const {
    Canvas* root = object().getComponent<Canvas>();
    for (Object* o = object().parent(); o; o = o->parent()) {
        if (Canvas* c = o->getComponent<Canvas>()) root = c;
    }
    return *root;
}

void Canvas::refresh() {
    if (isDestroyed()) return;
    if (!transform().isRect()) {
        // A canvas is a rectangle; one built without one stays where it was put.
        const Vec3 position = transform().localPosition();
        transform().makeRect();
        transform().setLocalPosition(position);
    }
    if (!isScreenSpace()) scaleFactor_ = 1;
    if (isScreenSpace() && isRootCanvas()) fitToScreen(ScreenInfo::current(context()));
    syncScreenRoot();
}

// The root rectangle is driven: whatever a template put there, the canvas
// covers the screen, with the pivot where the rectangle's pivot says.
void Canvas::fitToScreen(Vec2 screen) {
    const CanvasScaler* scaler = object().getComponent<CanvasScaler>();
    scaleFactor_ = scaler ? scaler->scaleFor(screen) : 1;
    fittedScreen_ = screen;
    Transform& t = transform();
    t.setAnchorMin({0, 0});
    t.setAnchorMax({0, 0});
    t.setSizeDelta(screen / scaleFactor_);
    t.setAnchoredPosition(Vec2::scale(t.layout().pivot, screen));
    t.setLocalRotation(0);
    t.setLocalScale({scaleFactor_, scaleFactor_, 1});
}

// Only a root canvas in a screen mode is a screen-space root; a nested or
// world-space canvas is drawn with the tree it belongs to, so its root goes
// (at the end of the frame) rather than staying switched off: the render
// step keeps the cameras out of any subtree that carries a root.
void Canvas::syncScreenRoot() {
    CanvasScreenRoot* root = object().getComponent<CanvasScreenRoot>();
    if (!isScreenSpace() || !isRootCanvas()) {
        if (root) root->destroy();
        return;
    }
    const bool drawn = isActiveAndEnabled();
    if (!root && drawn) root = &object().addComponent<CanvasScreenRoot>();
    if (root) root->setEnabled(drawn);
}

float Canvas::referencePixelsPerUnit() const {
    const CanvasScaler* scaler = rootCanvas().object().getComponent<CanvasScaler>();
    return scaler && scaler->referencePixelsPerUnit > 0 ? scaler->referencePixelsPerUnit : 100;
}

Camera* Canvas::drawingCamera() const {
    if (renderMode != RenderMode::ScreenSpaceCamera) return nullptr;
    Camera* camera = worldCamera.get();
    return camera && camera->isActiveAndEnabled() ? camera : nullptr;
}

Camera* Canvas::eventCamera() const {
    Camera* camera = worldCamera.get();
    if (camera && camera->isActiveAndEnabled()) return camera;
    return Camera::main(context());
}

std::optional<Affine2> Canvas::canvasToScreen() const {
    if (!isScreenSpace()) {
        const Camera* camera = eventCamera();
        if (!camera) return std::nullopt;
        return camera->worldToScreenMatrix() * transform().localToWorld();
    }
    Vec2 frame = fittedScreen_;
    if (const Camera* camera = drawingCamera()) frame = camera->pixelSize();
    const Vec2 stretch{fittedScreen_.x > 0 ? frame.x / fittedScreen_.x : 1,
                       fittedScreen_.y > 0 ? frame.y / fittedScreen_.y : 1};
    return Affine2::trs(Vec2::scale(transform().layout().pivot, frame), 0,
                        Vec2::scale(stretch, {scaleFactor_, scaleFactor_}));
}

}  // namespace engine
