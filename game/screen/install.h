#pragma once
// The game screen in a context: its behaviours by the names scenes and
// templates use — the controller of the tool bar, the camera's pan, zoom and
// animal taps, the canvas fit, Escape as back, and the motion helper.

namespace engine {
class Context;
}

namespace town::screen {

void install(engine::Context& context);

}  // namespace town::screen
