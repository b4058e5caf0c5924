/*
 * Routes each SDL event to the mouse, key or finger handler, which translates it and calls a feed
 * method of Input. The result tells input events from others, not whether something was fed:
 * unknown keys, extra buttons and key repeats also return true. A touch is followed through
 * fingers_, where the down adds an entry, moves look it up and the up removes it. The window size
 * starts as 1 by 1, so setWindowSize() has to come before events whose positions matter.
 */
#include "engine/input/sdl_input.h"

#include <SDL.h>

#include <algorithm>
#include <optional>

#include "engine/input/input.h"

namespace engine {

namespace {

// SDL numbers buttons left 1, middle 2, right 3; Input: left 0, right 1, middle 2.
std::optional<int> buttonIndex(Uint8 sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return std::nullopt;
    }
}

std::optional<Key> keyOf(SDL_Keycode code) {
    switch (code) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return Key::Escape;
        case SDLK_HOME:
        case SDLK_AC_HOME:
            return Key::Home;
        case SDLK_MENU:
        case SDLK_APPLICATION:
            return Key::Menu;
        case SDLK_BACKSPACE:
            return Key::Back;
        case SDLK_F11:
            return Key::F11;
        case SDLK_F12:
            return Key::F12;
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Enter;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_z:
            return Key::Z;
        case SDLK_y:
            return Key::Y;
        case SDLK_LCTRL:
        case SDLK_RCTRL:
            return Key::Ctrl;
        case SDLK_LSHIFT:
        case SDLK_RSHIFT:
            return Key::Shift;
        default:
            // Unlisted keys give none rather than Key::Other, so handleKey() feeds nothing for
            // them.
            return std::nullopt;
    }
}

}  // namespace

void SdlInput::setWindowSize(int width, int height) {
    // A size of zero or less becomes 1, which keeps the finger scale positive.
    width_ = width > 0 ? width : 1;
    height_ = height > 0 ? height : 1;
}

bool SdlInput::handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEWHEEL:
            return handleMouse(event);
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            return handleKey(event);
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            return handleFinger(event);
        default:
            return false;
    }
}

bool SdlInput::handleMouse(const SDL_Event& event) {
    auto flip = [this](int x, int y) {
        // Mouse rows run from 0 to height - 1, hence the extra 1: in a window 600 high, y 0
        // becomes 599 and y 599 becomes 0.
        return Vec2{static_cast<float>(x), static_cast<float>(height_ - 1 - y)};
    };
    switch (event.type) {
        case SDL_MOUSEMOTION:
            // Without emulation, the mouse motion SDL derives from a finger is fed like that of a
            // real mouse.
            if (event.motion.which == SDL_TOUCH_MOUSEID && input_.emulatesTouchFromMouse())
                return true;
            input_.feedMouseMove(flip(event.motion.x, event.motion.y));
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (event.button.which == SDL_TOUCH_MOUSEID && input_.emulatesTouchFromMouse())
                return true;
            const auto button = buttonIndex(event.button.button);
            if (!button) return true;
            input_.feedMouseButton(*button, event.type == SDL_MOUSEBUTTONDOWN,
                                   flip(event.button.x, event.button.y));
            return true;
        }
        case SDL_MOUSEWHEEL: {
            if (event.wheel.which == SDL_TOUCH_MOUSEID) return true;
            float amount = event.wheel.preciseY;
            // SDL reports flipped scrolling with the opposite sign; negating it gives the same
            // direction for both settings.
            if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) amount = -amount;
            input_.feedWheel(amount);
            return true;
        }
        default:
            return false;
    }
}

bool SdlInput::handleKey(const SDL_Event& event) {
    // The first press already marked the key as held, so auto-repeat must not feed further downs.
    if (event.key.repeat) return true;
    const auto key = keyOf(event.key.keysym.sym);
    if (!key) return true;
    input_.feedKey(*key, event.type == SDL_KEYDOWN);
    return true;
}

bool SdlInput::handleFinger(const SDL_Event& event) {
    // In an 800 by 600 window, a finger at (0.25, 0.25) lands at (200, 450). The range is
    // continuous, so no pixel is subtracted as for the mouse.
    const Vec2 position{event.tfinger.x * static_cast<float>(width_),
                        (1.0f - event.tfinger.y) * static_cast<float>(height_)};
    const std::int64_t sdlFinger = event.tfinger.fingerId;
    if (event.type == SDL_FINGERDOWN) {
        input_.feedTouchDown(fingerIdFor(sdlFinger), position);
        return true;
    }
    auto it = fingers_.find(sdlFinger);
    // A move or up without a recorded down has no small id to report under, so it is swallowed.
    if (it == fingers_.end()) return true;
    if (event.type == SDL_FINGERMOTION) {
        input_.feedTouchMove(it->second, position);
        return true;
    }
    input_.feedTouchUp(it->second, position);
    // Erased only after the feed has read the id; from here the next finger may take it.
    fingers_.erase(it);
    return true;
}

int SdlInput::fingerIdFor(std::int64_t sdlFinger) {
    // A repeated down for a finger still listed keeps its id.
    if (auto it = fingers_.find(sdlFinger); it != fingers_.end()) return it->second;
    auto taken = [this](int id) {
        return std::any_of(fingers_.begin(), fingers_.end(),
                           [id](const auto& entry) { return entry.second == id; });
    };
    // With ids 0 and 1 in use and no emulation, a third finger gets 2; if finger 0 lifts first,
    // the next one gets 0.
    int id = input_.emulatesTouchFromMouse() ? Input::kMouseFinger + 1 : 0;
    while (taken(id)) ++id;
    fingers_[sdlFinger] = id;
    return id;
}

}  // namespace engine
