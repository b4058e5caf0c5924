#pragma once
// Input state of the current frame, sampled once at the start of the frame
// (stage 1) from the events that arrived since the previous frame. Screen
// positions are pixels with the origin at the bottom-left.
//
// Events come from the platform layer (SDL) or from the automation runner,
// both through the feed*() calls; sample() turns them into this frame's state.
//
// Every press lasts at least one frame: a touch that begins and ends between
// two samples is reported Began in one frame and Ended in the next, and the
// same holds for a mouse button or a key pressed and released between two
// samples. Events that would end a press in the frame it began wait, with
// everything after them on the same finger (the same mouse, the same key),
// for the next sample, so a scripted tap always has a down frame and an up
// frame, and a double tap queued at once becomes two taps on later frames.
//
// Touches keep their finger id while they last; a touch that ended or was
// cancelled is listed for that one frame and gone the frame after. A touch
// that did not begin or end this frame is Moved when its position changed
// since the previous frame and Stationary otherwise.
//
// Device profiles that run phone code on the desktop emulate touch from the
// mouse: with emulateTouchFromMouse, the left button is finger 0.

#include <vector>

#include "engine/core/math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position;
    Vec2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
};

// Back is the keyboard's backspace; the phone's back key reads as Escape.
// Ctrl and Shift are either of the two keys (held while another is pressed
// for a shortcut: Ctrl+Z).
enum class Key {
    Escape,
    Home,
    Menu,
    Back,
    F11,
    Space,
    Enter,
    Left,
    Right,
    Up,
    Down,
    F12,
    Z,
    Y,
    Ctrl,
    Shift,
    Other
};

class Input {
  public:
    static constexpr int kMouseButtons = 3;  // left, right, middle
    static constexpr int kMouseFinger = 0;   // finger id of the touch emulated from the mouse

    // --- state of this frame ---
    const std::vector<Touch>& touches() const { return touches_; }
    int touchCount() const { return static_cast<int>(touches_.size()); }
    const Touch& touch(int index) const { return touches_.at(index); }
    Vec2 mousePosition() const { return mousePosition_; }
    bool mouseButton(int button) const;      // held
    bool mouseButtonDown(int button) const;  // went down this frame
    bool mouseButtonUp(int button) const;    // went up this frame
    float mouseWheel() const { return wheel_; }
    bool key(Key key) const;
    bool keyDown(Key key) const;
    bool keyUp(Key key) const;
    // Whether touches are available (device profiles and real touchscreens).
    bool touchSupported() const { return touchSupported_; }
    void setTouchSupported(bool supported) { touchSupported_ = supported; }
    bool emulatesTouchFromMouse() const { return emulateTouch_; }
    void setEmulateTouchFromMouse(bool emulate) { emulateTouch_ = emulate; }

    // --- event feed, between frames ---
    void feedMouseMove(Vec2 position);
    void feedMouseButton(int button, bool down, Vec2 position);
    void feedWheel(float amount);
    void feedKey(Key key, bool down);
    // Touches by finger id; position in screen pixels.
    void feedTouchDown(int fingerId, Vec2 position);
    void feedTouchMove(int fingerId, Vec2 position);
    void feedTouchUp(int fingerId, Vec2 position);
    void feedTouchCancel(int fingerId);
    // Focus loss and application pause: every touch is cancelled and every
    // held button and key released, so nothing stays pressed while away.
    void feedReleaseAll();

    // Stage 1 of the frame: applies the queued events.
    void sample();

  private:
    struct Event {
        enum class Type {
            MouseMove,
            MouseButton,
            Wheel,
            Key,
            TouchDown,
            TouchMove,
            TouchUp,
            TouchCancel,
            ReleaseAll
        } type = Type::MouseMove;
        int id = 0;  // finger id or mouse button
        bool down = false;
        Vec2 position{};
        float amount = 0;
        Key key = Key::Other;
    };
    // A finger as tracked between samples.
    struct Tracked {
        Touch touch;
        Vec2 previousPosition;  // at the previous sample
        bool beganThisSample = false;
    };
    // Channels that stop taking events for the rest of a sample.
    struct Closed {
        std::vector<int> fingers;
        std::vector<Key> keys;
        bool mouse = false;
    };

    void startSample();
    // What feedReleaseAll() amounts to, given the state at this point of the sample.
    std::vector<Event> releaseEvents() const;
    // Applies one event, or returns false when it must wait for the next sample.
    bool apply(const Event& event, Closed& closed);
    bool applyMouseButton(const Event& event, Closed& closed);
    bool applyKey(const Event& event, Closed& closed);
    bool applyTouch(const Event& event, Closed& closed);
    void settleTouchPhases();
    Tracked* findTracked(int fingerId);
    void queueEmulatedTouch(Event::Type type, Vec2 position);

    std::vector<Event> queue_;
    std::vector<Tracked> tracked_;
    std::vector<Touch> touches_;
    Vec2 mousePosition_;
    bool mouseHeld_[kMouseButtons] = {false, false, false};
    bool mouseDown_[kMouseButtons] = {false, false, false};
    bool mouseUp_[kMouseButtons] = {false, false, false};
    float wheel_ = 0;
    std::vector<Key> keysHeld_, keysDown_, keysUp_;
    bool touchSupported_ = false;
    bool emulateTouch_ = false;
    // Feed-side state: whether the emulated finger is down as of the last fed event.
    bool emulatedFingerDown_ = false;
};

}  // namespace engine
