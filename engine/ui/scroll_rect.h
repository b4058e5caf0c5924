#pragma once
// A scroll view: dragging anywhere on it (on its buttons too) moves the
// content inside the viewport along the enabled axes. The content follows
// the pointer from where the press began. Clamped movement keeps the content
// covering the viewport: it cannot be pulled past its edges, and content
// smaller than the viewport stays at the side its pivot names. With inertia
// the content glides on after release, slowing by decelerationRate per
// second, and stops at an edge.
//
// The content is expected directly inside the viewport (the usual
// "Scroll View/Viewport/Content" layout); without a viewport the scroll
// view's own rectangle is the view.

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/pointer_handler.h"

namespace engine {

class Object;

enum class MovementType { Unrestricted, Clamped };

template <>
struct EnumNames<MovementType> {
    static const EnumInfo& info();
};

class ScrollRect : public Behaviour, public PointerHandler {
    ENGINE_COMPONENT(ScrollRect)
  public:
    Handle<Object> content;
    Handle<Object> viewport;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Clamped;
    bool inertia = true;
    float decelerationRate = 0.135f;

    void visitFields(FieldVisitor& v) override;
    void lateUpdate() override;

    bool receivesDrag() const override { return true; }
    void onBeginDrag(const PointerEvent& event) override;
    void onDrag(const PointerEvent& event) override;
    void onEndDrag(const PointerEvent& event) override;

    bool isDragging() const { return dragging_; }
    // Content units per second (of the view), while gliding.
    Vec2 velocity() const { return velocity_; }

  private:
    Object* viewObject();
    // The anchored position the content takes for `wanted`, after clamping.
    Vec2 clamped(Vec2 wanted);
    void moveContentTo(Vec2 anchoredPosition);

    bool dragging_ = false;
    Vec2 pointerStart_;
    Vec2 contentStart_;
    Vec2 previousPosition_;
    Vec2 velocity_;
};

}  // namespace engine
