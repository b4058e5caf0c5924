#pragma once
// Input state of the current frame, sampled once at the start of the frame
// (stage 1) from the events that arrived since the previous frame. Screen
// positions are pixels with the origin at the bottom-left.
//
// Events come from the platform layer (SDL) or from the automation runner,
// both through the feed*() calls; sample() turns them into this frame's state.

#include <string>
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

enum class Key { Escape, Home, Menu, Back, F11, Space, Enter, Left, Right, Up, Down, Other };

class Input {
public:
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
    // Whether touches are emulated from the mouse (device profiles) or real.
    bool touchSupported() const { return touchSupported_; }
    void setTouchSupported(bool supported) { touchSupported_ = supported; }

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

    // Stage 1 of the frame: applies the queued events.
    void sample();

private:
    struct Event {
        enum class Type { MouseMove, MouseButton, Wheel, Key, TouchDown, TouchMove, TouchUp, TouchCancel } type;
        int id = 0;
        bool down = false;
        Vec2 position;
        float amount = 0;
        Key key = Key::Other;
    };
    std::vector<Event> queue_;
    std::vector<Touch> touches_;
    Vec2 mousePosition_;
    bool mouseHeld_[3] = {false, false, false};
    bool mouseDown_[3] = {false, false, false};
    bool mouseUp_[3] = {false, false, false};
    float wheel_ = 0;
    std::vector<Key> keysHeld_, keysDown_, keysUp_;
    bool touchSupported_ = false;
};

}  // namespace engine
