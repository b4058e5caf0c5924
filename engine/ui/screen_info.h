#pragma once
// The size of the screen the UI lays out against, in pixels. With a render
// step installed it is the render backend's screen (the window, or the
// headless frame); without one (tests, tools) it is the size kept here,
// 1280 x 720 unless set. Canvases read it every frame, so a resize keeps
// every screen-space canvas fitted from the next frame on.

#include "engine/core/math.h"

namespace engine {

class Context;

struct ScreenInfo {
    Vec2 size{1280, 720};

    // The current screen size of the context (see above).
    static Vec2 current(Context& context);
};

}  // namespace engine
