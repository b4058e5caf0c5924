#pragma once
// What a component does with the pointer. A behaviour that wants pointer
// events implements PointerHandler next to Behaviour; every method has an
// empty default, so it overrides only what it needs.
//
// The event system sends a press to the first enabled handler found from
// the topmost object under the pointer up through its parents. A drag goes
// to the first handler up that chain that receives drags, which need not be
// the one that took the press (a button inside a scroll view): once the
// pointer has moved beyond the drag threshold, the press is over for the
// pressed handler (it gets onPointerUp and no click) and the drag handler
// gets onBeginDrag, onDrag for every move, and onEndDrag at release. A click
// follows a release over the same handler that took the press.

#include "engine/core/math.h"

namespace engine {

struct PointerEvent {
    Vec2 position;       // screen pixels, origin bottom-left
    Vec2 pressPosition;  // where the press began
    Vec2 delta;          // movement since the previous frame
};

class PointerHandler {
  public:
    virtual ~PointerHandler() = default;
    virtual void onPointerDown(const PointerEvent&) {}
    virtual void onPointerUp(const PointerEvent&) {}
    virtual void onPointerClick(const PointerEvent&) {}
    virtual void onBeginDrag(const PointerEvent&) {}
    virtual void onDrag(const PointerEvent&) {}
    virtual void onEndDrag(const PointerEvent&) {}
    // Whether drags that start on this object or below it come here.
    virtual bool receivesDrag() const { return false; }
};

}  // namespace engine
