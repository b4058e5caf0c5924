#pragma once
// Turns the pointer into UI events, once per frame in the UI event stage.
//
// The pointer is touch 0 while there are touches (the finger that began a
// press is followed until it lifts) and mouse button 0 otherwise. A press
// goes to the topmost raycast target under the pointer: the first enabled
// PointerHandler (a Button, a ScrollRect, a game behaviour) found from that
// object up through its parents takes it. A target with no handler above it
// still takes the press, so nothing beneath it reacts. Releasing over the
// same handler clicks it; a cancelled touch never clicks.
//
// Once the press has moved dragThreshold pixels from where it began it is
// dragging. If a handler that receives drags sits above the pressed object
// (a scroll view around a button), the drag goes there: the pressed handler
// gets onPointerUp and no click. Without one, the press stays a press and a
// release over the same handler still clicks.

#include <cstdint>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/ui/pointer_handler.h"
#include "engine/ui/raycast_result.h"

namespace engine {

class Component;
class Context;
class Input;
class Object;

class EventSystem {
  public:
    explicit EventSystem(Context& context) : context_(context) {}

    float dragThreshold = 10;

    // One frame of pointer events.
    void processFrame();

    // Every raycast target under the screen point, topmost first.
    void raycastAll(Vec2 screenPoint, std::vector<RaycastResult>& out) const;

    Object* currentSelected() const { return selected_.get(); }
    void setSelected(Object* object) { selected_ = Handle<Object>(object); }
    // Whether the pointer is over a raycast target (raycast when first asked
    // in a frame, so frames that do not ask cost nothing).
    bool isPointerOverUi();
    bool isPointerDown() const { return pressing_; }
    // Whether the current press has moved beyond the drag threshold.
    bool isDragging() const { return pressing_ && movedBeyondThreshold_; }
    // The object of the handler holding the press (none after a drag took it).
    Object* pressedObject() const;
    // Where the pointer is (the last position seen when there is none now).
    Vec2 pointerPosition() const { return pointer_.position; }

  private:
    struct PointerSample {
        bool present = false;
        bool down = false;
        bool held = false;
        bool up = false;
        bool canceled = false;
        Vec2 position;
        int fingerId = -1;  // -1: the mouse
    };

    PointerSample sample(const Input& input) const;
    PointerSample samplePress(const Input& input) const;
    void press(const PointerSample& pointer, Object* hit);
    void move(Vec2 position);
    void release(Object* hovered, bool canceled);
    Object* topmostAt(Vec2 position);
    PointerEvent event() const;

    Context& context_;
    std::vector<RaycastResult> scratch_;
    Handle<Component> pressHandler_;
    Handle<Component> dragHandler_;
    Handle<Object> selected_;
    bool pressing_ = false;
    bool eligibleForClick_ = false;
    bool movedBeyondThreshold_ = false;
    bool dragStarted_ = false;
    PointerSample pointer_;  // this frame's
    std::int64_t hoverFrame_ = -1;
    bool overUi_ = false;
    int fingerId_ = -1;
    Vec2 pressPosition_;
    Vec2 position_;
    Vec2 delta_;
};

}  // namespace engine
