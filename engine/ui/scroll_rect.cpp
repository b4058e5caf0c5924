/*
 * Moves the content in response to drags and, after release, by its remaining velocity. Both paths
 * go through moveContentTo(), which clamps the wanted position and holds the disabled axes.
 * onBeginDrag() records where pointer and content started, onDrag() offsets from there, and
 * onEndDrag() only clears the flag that lateUpdate() uses to choose between measuring the velocity
 * and gliding.
 */
#include "engine/ui/scroll_rect.h"

#include <cmath>

#include "engine/core/context.h"
#include "engine/core/object.h"
#include "engine/ui/ui_geometry.h"

namespace engine {

namespace {

constexpr float kStopSpeed = 1;  // content units per second

// Content smaller than the view along an axis counts as view-sized, placed
// at the side its pivot names, so clamping pins it there.
void expandToView(float& lo, float& hi, float viewSize, float pivot) {
    const float size = hi - lo;
    if (size >= viewSize) return;
    // The added room goes on the side away from the pivot. Content 0..40 in a view of 100 becomes
    // 0..100 for pivot 0 and -60..40 for pivot 1.
    const float centre = (lo + hi) / 2 - (viewSize - size) * (pivot - 0.5f);
    lo = centre - viewSize / 2;
    hi = centre + viewSize / 2;
}

// Returns the shift that closes a gap between the range and a view edge. For a view 0..100, a
// range 20..150 gives -20 and -80..90 gives 10. The range must be at least as long as the view,
// which expandToView() ensures; the tolerance stops rounding errors from nudging content at rest.
float offsetInto(float lo, float hi, float viewLo, float viewHi) {
    if (viewLo - lo < -0.001f) return viewLo - lo;
    if (viewHi - hi > 0.001f) return viewHi - hi;
    return 0;
}

}  // namespace

const EnumInfo& EnumNames<MovementType>::info() {
    static const EnumInfo names{{{"unrestricted", 0}, {"clamped", 1}}};
    return names;
}

void ScrollRect::visitFields(FieldVisitor& v) {
    v.visit("content", content);
    v.visit("viewport", viewport);
    v.visit("horizontal", horizontal);
    v.visit("vertical", vertical);
    v.visit("movementType", movementType);
    v.visit("inertia", inertia);
    v.visit("decelerationRate", decelerationRate);
}

Object* ScrollRect::viewObject() {
    Object* view = viewport.get();
    return view ? view : &object();
}

Vec2 ScrollRect::clamped(Vec2 wanted) {
    Object* c = content.get();
    if (!c || movementType == MovementType::Unrestricted) return wanted;
    Object* view = viewObject();
    const Affine2 contentToView = view->transform().worldToLocal() * c->transform().localToWorld();
    Rect bounds = screenBounds(contentToView, c->transform().localRect());
    // The bounds are those of the present position, so they are moved by the step still to be
    // made. The step is added unscaled, which is right when the view is the content's parent.
    const Vec2 shift = wanted - c->transform().anchoredPosition();
    bounds.x += shift.x;
    bounds.y += shift.y;
    const Rect viewRect = view->transform().localRect();
    const Vec2 pivot = c->transform().layout().pivot;
    float xLo = bounds.x, xHi = bounds.xMax(), yLo = bounds.y, yHi = bounds.yMax();
    expandToView(xLo, xHi, viewRect.width, pivot.x);
    expandToView(yLo, yHi, viewRect.height, pivot.y);
    return wanted + Vec2{offsetInto(xLo, xHi, viewRect.x, viewRect.xMax()),
                         offsetInto(yLo, yHi, viewRect.y, viewRect.yMax())};
}

void ScrollRect::moveContentTo(Vec2 anchoredPosition) {
    Object* c = content.get();
    if (!c) return;
    const Vec2 current = c->transform().anchoredPosition();
    Vec2 next = clamped(anchoredPosition);
    // Restored after clamping, so a disabled axis is not even pulled back to the edge.
    if (!horizontal) next.x = current.x;
    if (!vertical) next.y = current.y;
    c->transform().setAnchoredPosition(next);
}

void ScrollRect::onBeginDrag(const PointerEvent& event) {
    Object* c = content.get();
    // Starts from the press, not the current position, so the distance covered within the drag
    // threshold is not lost. If the conversion fails, dragging_ stays as it was.
    const auto start = screenPointToLocalPoint(*viewObject(), event.pressPosition);
    if (!c || !start) return;
    dragging_ = true;
    pointerStart_ = *start;
    contentStart_ = c->transform().anchoredPosition();
    previousPosition_ = contentStart_;
    velocity_ = {};
}

void ScrollRect::onDrag(const PointerEvent& event) {
    if (!dragging_) return;
    const auto pointer = screenPointToLocalPoint(*viewObject(), event.position);
    if (!pointer) return;
    // Measured from the start of the drag instead of summed per event: after the pointer
    // overshoots an edge, the content moves again only once the pointer has come back.
    moveContentTo(contentStart_ + (*pointer - pointerStart_));
}

void ScrollRect::onEndDrag(const PointerEvent&) { dragging_ = false; }

// While dragging, the velocity follows the content's recent movement; after
// release it decays and moves the content on. Clamping runs every frame, so
// content that shrank or moved by code comes back inside the view.
void ScrollRect::lateUpdate() {
    Object* c = content.get();
    const float dt = static_cast<float>(context().clock().unscaledDeltaTime());
    if (!c || dt <= 0) return;
    const Vec2 position = c->transform().anchoredPosition();
    if (dragging_) {
        if (inertia) {
            const Vec2 recent = (position - previousPosition_) / dt;
            // Blends a fifth of the way to the recent speed at dt 0.02, and all the way from 0.1
            // seconds up, which evens out jumpy frames.
            velocity_ = Vec2::lerp(velocity_, recent, std::min(1.0f, dt * 10));
        }
        previousPosition_ = position;
        return;
    }
    Vec2 next = position;
    if (inertia && velocity_ != Vec2{}) {
        // The rate is the fraction of speed left after one second, whatever the frame rate: at
        // 0.135, 1000 units per second drop to 135.
        velocity_ = velocity_ * std::pow(decelerationRate, dt);
        if (std::fabs(velocity_.x) < kStopSpeed) velocity_.x = 0;
        if (std::fabs(velocity_.y) < kStopSpeed) velocity_.y = 0;
        next += velocity_ * dt;
    } else {
        velocity_ = {};
    }
    moveContentTo(next);
    const Vec2 moved = c->transform().anchoredPosition();
    // A difference means the axis was clamped or is disabled, so its glide ends while the other
    // axis may go on.
    if (moved.x != next.x) velocity_.x = 0;
    if (moved.y != next.y) velocity_.y = 0;
    previousPosition_ = moved;
}

}  // namespace engine
