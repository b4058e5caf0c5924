#pragma once
// PointerQueries: the game's input queries and UI hit tests, the part of the
// game state that reads the pointer (GameManager derives from it, so the
// scenes ask GameManager::Of(context()).GetClick() and the like).
//
// Input queries look at the current frame only. A desktop is a mouse device;
// every other device type is a touch device, where touch 0 and touch 1 are
// the first and second current touches.

#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/ui/pointer_handler.h"
#include "engine/ui/raycast_result.h"

namespace engine {
class Context;
class GraphicRaycaster;
class Object;
}  // namespace engine

namespace town {

class PointerQueries {
  public:
    explicit PointerQueries(engine::Context& context);

    // The last position GetMousePos or GetHandPos worked out.
    engine::Vec3 pos;
    // Scratch state of the UI hit tests: made afresh (the event) or cleared
    // (the results) by every test; one result list serves them all.
    engine::PointerEvent pointerEventData;
    engine::Handle<engine::GraphicRaycaster> gr;
    std::vector<engine::RaycastResult> results;

    // The device type is desktop.
    bool ispc() const;

    // --- input queries ---
    bool GetClick() const;
    bool GetClickAlways() const;
    bool GetClickUp() const;
    // "Double" means two fingers at once; always false on a desktop.
    bool GetDoubleClick() const;
    bool GetDoubleClickAlways() const;
    bool GetDoubleClickUp() const;
    // Screen pixels: the mouse, or touch 0 (zero without a touch).
    engine::Vec3 GetNumPos() const;
    engine::Vec3 GetPos();
    // In the 1080 x 1920 portrait reference frame; also stored in `pos`.
    engine::Vec3 GetMousePos();
    engine::Vec3 GetHandPos();

    // --- UI hit tests (at GetNumPos() unless a position is given) ---
    // The topmost object under the point on the canvas object's raycaster, or none.
    engine::Object* GetCanvasTouch(engine::Object& canvas);
    engine::Object* GetCanvasTouch(engine::Object& canvas, engine::Vec2 position);
    // Whether `object` (compared by name) is hit, on the raycaster of its
    // hierarchy's root. With getAll any result counts; without, the topmost
    // one decides, except that objects named "miss" are see-through.
    bool GetTouch(engine::Object& object, bool getAll);
    bool GetTouch(engine::Object& object, bool getAll, engine::Vec2 position);
    // Whether anything at all is hit on that raycaster.
    bool GetTouchAnything(engine::Object& object);
    bool GetTouchAnything(engine::Object& object, engine::Vec2 position);

  private:
    engine::Vec3 toReferenceFrame(engine::Vec2 screen);
    // Raycasts at `position` on the raycaster of `holder` into `results`;
    // false when `holder` has none.
    bool raycastOn(engine::Object& holder, engine::Vec2 position);

    engine::Context& context_;
};

}  // namespace town
