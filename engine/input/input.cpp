/*
 * Turns queued device events into one steady snapshot per frame. The feed methods only append to
 * the queue; sample clears the last frame's edges, applies the events in order and then settles
 * the touch phases. A release that arrives in the same sample as its press is put back for the
 * next one, so a quick click or tap is still seen as held for a frame. The Closed record passed
 * along marks each source that has released, and its later events wait as well, which keeps them
 * in order.
 */
#include "engine/input/input.h"

#include <algorithm>
#include <utility>

namespace engine {

namespace {

bool contains(const std::vector<Key>& keys, Key key) {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

// Guards the fixed-size button arrays against indices from callers and from events.
bool validButton(int button) { return button >= 0 && button < Input::kMouseButtons; }

bool isFinished(TouchPhase phase) {
    return phase == TouchPhase::Ended || phase == TouchPhase::Canceled;
}

}  // namespace

bool Input::mouseButton(int button) const { return validButton(button) && mouseHeld_[button]; }
bool Input::mouseButtonDown(int button) const { return validButton(button) && mouseDown_[button]; }
bool Input::mouseButtonUp(int button) const { return validButton(button) && mouseUp_[button]; }
bool Input::key(Key key) const { return contains(keysHeld_, key); }
bool Input::keyDown(Key key) const { return contains(keysDown_, key); }
bool Input::keyUp(Key key) const { return contains(keysUp_, key); }

void Input::feedMouseMove(Vec2 position) {
    queue_.push_back({.type = Event::Type::MouseMove, .position = position});
    if (emulateTouch_ && emulatedFingerDown_) queueEmulatedTouch(Event::Type::TouchMove, position);
}

void Input::feedMouseButton(int button, bool down, Vec2 position) {
    queue_.push_back(
        {.type = Event::Type::MouseButton, .id = button, .down = down, .position = position});
    // Only button 0 acts as a finger, and a repeated press or release changes nothing, so the
    // emulated touches strictly alternate between down and up.
    if (!emulateTouch_ || button != 0 || down == emulatedFingerDown_) return;
    emulatedFingerDown_ = down;
    queueEmulatedTouch(down ? Event::Type::TouchDown : Event::Type::TouchUp, position);
}

void Input::feedWheel(float amount) {
    queue_.push_back({.type = Event::Type::Wheel, .amount = amount});
}

void Input::feedKey(Key key, bool down) {
    queue_.push_back({.type = Event::Type::Key, .down = down, .key = key});
}

void Input::feedTouchDown(int fingerId, Vec2 position) {
    queue_.push_back({.type = Event::Type::TouchDown, .id = fingerId, .position = position});
}

void Input::feedTouchMove(int fingerId, Vec2 position) {
    queue_.push_back({.type = Event::Type::TouchMove, .id = fingerId, .position = position});
}

void Input::feedTouchUp(int fingerId, Vec2 position) {
    queue_.push_back({.type = Event::Type::TouchUp, .id = fingerId, .position = position});
}

void Input::feedTouchCancel(int fingerId) {
    queue_.push_back({.type = Event::Type::TouchCancel, .id = fingerId});
}

void Input::feedReleaseAll() {
    queue_.push_back({.type = Event::Type::ReleaseAll});
    // The release of the emulated finger comes from the ReleaseAll event itself. Resetting the
    // flag here keeps a later button-up from queueing a second touch end and lets the next press
    // start a new touch.
    emulatedFingerDown_ = false;
}

void Input::queueEmulatedTouch(Event::Type type, Vec2 position) {
    queue_.push_back({.type = type, .id = kMouseFinger, .position = position});
}

void Input::sample() {
    startSample();
    Closed closed;
    std::vector<Event> waiting;
    // Taking the queue out first leaves it empty, so the events that have to wait can be stored
    // back after the loop.
    for (const Event& event : std::exchange(queue_, {})) {
        if (event.type == Event::Type::ReleaseAll) {
            // Expanded only when reached, so presses applied earlier in this same sample are
            // released too; those releases then wait for the next sample.
            for (const Event& release : releaseEvents()) {
                if (!apply(release, closed)) waiting.push_back(release);
            }
            continue;
        }
        if (!apply(event, closed)) waiting.push_back(event);
    }
    // Waiting events keep their order and stand ahead of whatever is fed before the next sample.
    queue_ = std::move(waiting);
    settleTouchPhases();
}

void Input::startSample() {
    // An ended or cancelled touch has been reported for one sample by now. Removing it also lets
    // the same finger id begin again.
    std::erase_if(tracked_, [](const Tracked& t) { return isFinished(t.touch.phase); });
    for (Tracked& t : tracked_) {
        // The baseline for this sample's movement, taken before any event moves the touch.
        t.previousPosition = t.touch.position;
        t.beganThisSample = false;
    }
    std::fill(std::begin(mouseDown_), std::end(mouseDown_), false);
    std::fill(std::begin(mouseUp_), std::end(mouseUp_), false);
    keysDown_.clear();
    keysUp_.clear();
    wheel_ = 0;
}

// Lists the releases instead of making them, because applying them changes the very containers
// walked here.
std::vector<Input::Event> Input::releaseEvents() const {
    std::vector<Event> events;
    for (const Tracked& t : tracked_) {
        if (!isFinished(t.touch.phase))
            events.push_back({.type = Event::Type::TouchCancel, .id = t.touch.fingerId});
    }
    for (int b = 0; b < kMouseButtons; ++b) {
        if (mouseHeld_[b])
            events.push_back({.type = Event::Type::MouseButton,
                              .id = b,
                              .down = false,
                              .position = mousePosition_});
    }
    for (Key k : keysHeld_) events.push_back({.type = Event::Type::Key, .down = false, .key = k});
    return events;
}

// Returns false when the event has to wait for the next sample; an event that is ignored still
// counts as applied.
bool Input::apply(const Event& event, Closed& closed) {
    switch (event.type) {
        case Event::Type::MouseMove:
            // Moves after a release wait too, so the pointer stays where the button was let go for
            // the frame that reports it.
            if (closed.mouse) return false;
            mousePosition_ = event.position;
            return true;
        case Event::Type::MouseButton:
            return applyMouseButton(event, closed);
        case Event::Type::Wheel:
            // Wheel steps add up over the sample and are never held back.
            wheel_ += event.amount;
            return true;
        case Event::Type::Key:
            return applyKey(event, closed);
        case Event::Type::TouchDown:
        case Event::Type::TouchMove:
        case Event::Type::TouchUp:
        case Event::Type::TouchCancel:
            return applyTouch(event, closed);
        case Event::Type::ReleaseAll:
            return true;
    }
    return true;
}

// One transition per button and frame: a release of a button that went down
// in this sample waits, and so does everything the mouse does after it.
bool Input::applyMouseButton(const Event& event, Closed& closed) {
    if (closed.mouse) return false;
    if (!validButton(event.id)) return true;
    const int b = event.id;
    if (event.down) {
        mousePosition_ = event.position;
        // A repeated press updates the position but raises no second down edge.
        if (mouseHeld_[b]) return true;
        mouseHeld_[b] = mouseDown_[b] = true;
        return true;
    }
    if (!mouseHeld_[b]) return true;
    // Set whether the release is applied now or waits. Down, up, down, up fed in one frame thus
    // takes four samples, one transition in each.
    closed.mouse = true;
    if (mouseDown_[b]) return false;
    mousePosition_ = event.position;
    mouseHeld_[b] = false;
    mouseUp_[b] = true;
    return true;
}

bool Input::applyKey(const Event& event, Closed& closed) {
    // Keys close one by one, so a release of one key does not delay the others, unlike the buttons
    // of the mouse.
    if (contains(closed.keys, event.key)) return false;
    if (event.down) {
        // Key repeat sends more presses while a key is held; they are swallowed here and raise no
        // new down edge.
        if (contains(keysHeld_, event.key)) return true;
        keysHeld_.push_back(event.key);
        keysDown_.push_back(event.key);
        return true;
    }
    if (!contains(keysHeld_, event.key)) return true;
    closed.keys.push_back(event.key);
    if (contains(keysDown_, event.key)) return false;
    std::erase(keysHeld_, event.key);
    keysUp_.push_back(event.key);
    return true;
}

bool Input::applyTouch(const Event& event, Closed& closed) {
    const int id = event.id;
    if (std::find(closed.fingers.begin(), closed.fingers.end(), id) != closed.fingers.end())
        return false;
    Tracked* tracked = findTracked(id);
    if (event.type == Event::Type::TouchDown) {
        // A second down for a finger that is still tracked is ignored, so an id has at most one
        // live touch.
        if (tracked) return true;
        tracked_.push_back({.touch = {.fingerId = id,
                                      .position = event.position,
                                      .deltaPosition = {},
                                      .phase = TouchPhase::Began},
                            .previousPosition = event.position,
                            .beganThisSample = true});
        return true;
    }
    // Moves and ends of a finger that is not down are used up without effect.
    if (!tracked) return true;
    if (event.type == Event::Type::TouchMove) {
        // Only the position changes here; several moves in one sample merge, so steps of 3 and 4
        // units show as a single delta of 7.
        tracked->touch.position = event.position;
        return true;
    }
    // Later events of this finger wait, so a new touch with the same id starts only after the
    // finished one has been reported and removed.
    closed.fingers.push_back(id);
    if (tracked->beganThisSample) return false;
    if (event.type == Event::Type::TouchUp) {
        tracked->touch.position = event.position;
        tracked->touch.phase = TouchPhase::Ended;
    } else {
        // A cancel event carries no position, so the touch keeps its last one.
        tracked->touch.phase = TouchPhase::Canceled;
    }
    return true;
}

void Input::settleTouchPhases() {
    touches_.clear();
    for (Tracked& t : tracked_) {
        Touch& touch = t.touch;
        if (t.beganThisSample) {
            touch.phase = TouchPhase::Began;
            // A touch that began and moved in one sample reports its latest position with no
            // delta. The next sample measures from there, so that first movement never appears as
            // a delta.
            touch.deltaPosition = {};
        } else {
            touch.deltaPosition = touch.position - t.previousPosition;
            // Ended and cancelled phases must survive for this one report; their delta still
            // includes the final movement.
            if (!isFinished(touch.phase)) {
                touch.phase =
                    touch.deltaPosition == Vec2{} ? TouchPhase::Stationary : TouchPhase::Moved;
            }
        }
        touches_.push_back(touch);
    }
}

// The pointer refers into tracked_ and holds only until that vector grows or shrinks. Finished
// touches are skipped, as they can no longer change.
Input::Tracked* Input::findTracked(int fingerId) {
    for (Tracked& t : tracked_) {
        if (t.touch.fingerId == fingerId && !isFinished(t.touch.phase)) return &t;
    }
    return nullptr;
}

}  // namespace engine
