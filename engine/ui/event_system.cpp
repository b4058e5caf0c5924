/*
 * Samples the pointer once per frame and turns the sample into a press, a move or a release, which
 * call handlers on components. processFrame follows the pointer that began a press while one is
 * going on, and otherwise looks for a new one. press chooses the press and drag handlers for the
 * gesture, move hands the gesture to the drag handler once the threshold is crossed, and release
 * clears both and sends the closing events.
 */
#include "engine/ui/event_system.h"

#include "engine/core/context.h"
#include "engine/core/object.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_raycast.h"

namespace engine {

namespace {

const Touch* findTouch(const Input& input, int fingerId) {
    for (const Touch& t : input.touches()) {
        if (t.fingerId == fingerId) return &t;
    }
    return nullptr;
}

// The first active, enabled pointer handler from `object` up (one that
// receives drags when `forDrag`).
Handle<Component> findHandler(Object* object, bool forDrag) {
    // All components of one object are tried in stored order before its parent is. A null object,
    // as when nothing was hit, gives an empty handle.
    for (Object* o = object; o; o = o->parent()) {
        for (const auto& c : o->components()) {
            auto* handler = dynamic_cast<PointerHandler*>(c.get());
            if (!handler || !c->isActiveAndEnabled()) continue;
            if (forDrag && !handler->receivesDrag()) continue;
            return Handle<Component>(c);
        }
    }
    return {};
}

template <class Fn>
void send(const Handle<Component>& target, Fn&& fn) {
    // Checked again at each send, because an earlier callback may have destroyed or disabled the
    // target.
    Component* c = target.get();
    if (!c || !c->isActiveAndEnabled()) return;
    if (auto* handler = dynamic_cast<PointerHandler*>(c)) fn(*handler);
}

}  // namespace

void EventSystem::raycastAll(Vec2 screenPoint, std::vector<RaycastResult>& out) const {
    engine::raycastAll(context_, screenPoint, out);
}

Object* EventSystem::pressedObject() const {
    Component* c = pressHandler_.get();
    return c ? &c->object() : nullptr;
}

PointerEvent EventSystem::event() const { return {position_, pressPosition_, delta_}; }

Object* EventSystem::topmostAt(Vec2 position) {
    raycastAll(position, scratch_);
    return scratch_.empty() ? nullptr : scratch_.front().gameObject();
}

bool EventSystem::isPointerOverUi() {
    const std::int64_t frame = context_.clock().frameCount();
    // A press or release stores its answer under the same frame number, so asking later in that
    // frame does not raycast again.
    if (hoverFrame_ != frame) {
        hoverFrame_ = frame;
        overUi_ = pointer_.present && topmostAt(pointer_.position);
    }
    return overUi_;
}

// Only presses and releases raycast; a press or release also settles
// whether the pointer is over the UI for the frame.
void EventSystem::processFrame() {
    const Input& input = context_.single<Input>();
    const Vec2 lastPosition = pointer_.position;
    pointer_ = pressing_ ? samplePress(input) : sample(input);
    if (!pointer_.present) pointer_.position = lastPosition;
    if (!pointer_.down && !pointer_.up) {
        if (pressing_) move(pointer_.position);
        return;
    }
    Object* hit = topmostAt(pointer_.position);
    hoverFrame_ = context_.clock().frameCount();
    overUi_ = hit != nullptr;
    if (pointer_.down) {
        press(pointer_, hit);
        return;
    }
    // The last movement is applied before the release, so a press that crosses the threshold only
    // on its final frame still begins its drag and then ends it.
    move(pointer_.position);
    release(hit, pointer_.canceled);
}

// With no press going on: a new press, or just where the pointer hovers.
EventSystem::PointerSample EventSystem::sample(const Input& input) const {
    PointerSample s;
    if (input.touchCount() > 0) {
        s.present = true;
        s.position = input.touch(0).position;
        // The first touch in its Began phase starts the press, whatever its index. Fingers already
        // down only supply the hover position.
        for (const Touch& t : input.touches()) {
            if (t.phase != TouchPhase::Began) continue;
            s.down = true;
            s.position = t.position;
            s.fingerId = t.fingerId;
            break;
        }
        return s;
    }
    s.present = true;
    s.position = input.mousePosition();
    s.down = input.mouseButtonDown(0);
    return s;
}

// During a press: follow the finger (or the mouse) that began it.
EventSystem::PointerSample EventSystem::samplePress(const Input& input) const {
    PointerSample s;
    s.present = true;
    s.fingerId = fingerId_;
    if (fingerId_ >= 0) {
        const Touch* t = findTouch(input, fingerId_);
        // The finger is gone without having reported an end: the press closes as canceled at its
        // last position, so no click follows.
        if (!t) {
            s.position = position_;
            s.up = s.canceled = true;
            return s;
        }
        s.position = t->position;
        s.up = t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled;
        s.canceled = t->phase == TouchPhase::Canceled;
        s.held = !s.up;
        return s;
    }
    s.position = input.mousePosition();
    s.held = input.mouseButton(0);
    // The release is read from the button no longer being held rather than from an up event, so a
    // press cannot outlast a missed one.
    s.up = !s.held;
    return s;
}

void EventSystem::press(const PointerSample& pointer, Object* hit) {
    pressing_ = true;
    eligibleForClick_ = true;
    movedBeyondThreshold_ = false;
    dragStarted_ = false;
    fingerId_ = pointer.fingerId;
    pressPosition_ = position_ = pointer.position;
    delta_ = {};
    // Both searches start at the hit object and may end on different components: for a button
    // inside a scroll view, the button takes the press and the scroll view waits for a drag.
    pressHandler_ = findHandler(hit, false);
    dragHandler_ = findHandler(hit, true);
    Component* pressed = pressHandler_.get();
    // Each press also sets the selection: a button becomes selected, and a press on anything else
    // clears it.
    selected_ = Handle<Object>(dynamic_cast<Button*>(pressed) ? &pressed->object() : nullptr);
    send(pressHandler_, [&](PointerHandler& h) { h.onPointerDown(event()); });
}

void EventSystem::move(Vec2 position) {
    delta_ = position - position_;
    position_ = position;
    // With the default threshold of 10, moving from (0, 0) to (6, 8) is a distance of exactly 10
    // and counts. The flag stays set until the next press, even if the pointer comes back.
    if (!movedBeyondThreshold_ && Vec2::distance(position, pressPosition_) >= dragThreshold)
        movedBeyondThreshold_ = true;
    if (!dragStarted_ && movedBeyondThreshold_ && dragHandler_) {
        dragStarted_ = true;
        if (!(pressHandler_ == dragHandler_)) {
            send(pressHandler_, [&](PointerHandler& h) { h.onPointerUp(event()); });
            // Cleared after its onPointerUp, so release() cannot send that handler a second one.
            // When one component is both handlers this block is skipped, and it can still be
            // clicked after dragging.
            pressHandler_.reset();
            eligibleForClick_ = false;
        }
        send(dragHandler_, [&](PointerHandler& h) { h.onBeginDrag(event()); });
    }
    if (dragStarted_ && delta_ != Vec2{})
        send(dragHandler_, [&](PointerHandler& h) { h.onDrag(event()); });
}

// What is under the pointer is taken at the start of the frame, before a
// drag handler moves anything.
void EventSystem::release(Object* hovered, bool canceled) {
    // The handlers are copied out and the press cleared before any callback runs, so a callback
    // that asks isPointerDown() or pressedObject() already sees no press.
    const Handle<Component> pressed = pressHandler_;
    const Handle<Component> dragged = dragStarted_ ? dragHandler_ : Handle<Component>();
    const bool click =
        eligibleForClick_ && !canceled && pressed && findHandler(hovered, false) == pressed;
    pressing_ = false;
    pressHandler_.reset();
    dragHandler_.reset();
    send(pressed, [&](PointerHandler& h) { h.onPointerUp(event()); });
    if (click) send(pressed, [&](PointerHandler& h) { h.onPointerClick(event()); });
    send(dragged, [&](PointerHandler& h) { h.onEndDrag(event()); });
}

}  // namespace engine
