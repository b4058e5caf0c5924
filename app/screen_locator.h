#pragma once
// Where a scene object is on the screen, in pixels from the bottom-left: a
// UI rectangle through its canvas (its screen rectangle and that
// rectangle's centre), any other object through the main camera (the
// projection of its world position).

#include <optional>
#include <string>

#include "engine/core/math.h"

namespace engine {
class Object;
}

namespace app {

// The screen rectangle of a UI object under a canvas; none for other objects.
std::optional<engine::Rect> uiScreenRect(const engine::Object& object);

struct ScreenPoint {
    std::optional<engine::Vec2> point;
    std::string error;  // why there is no point
};

ScreenPoint objectCentreOnScreen(engine::Object& object);

}  // namespace app
